/*
 * Breaks styled runs into positioned pieces, line by line. layoutText first cuts the runs into
 * measured atoms: words, stretches of spaces, breaks and sprites. Builder then gathers atoms into
 * a line, holding spaces back until it is known what follows them, and finishLine turns the
 * gathered line into pieces with alignment and height. The atoms point at the styles in the
 * caller's runs, which must stay in place until the layout is taken.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>

#include "platform/render/TextMetrics.h"
#include "platform/ui/Utf8.h"

namespace ilavi {

namespace {

struct Atom {
    enum Kind { Word, Space, Break, Sprite } kind;
    std::string text;
    const TextStyle* style;
    int sprite = -1;
    float width = 0;
};

class Builder {
public:
    // Without a positive box width there is nothing to wrap against, so wrapping is off and the
    // text breaks only at newlines.
    Builder(float boxWidth, bool wrap, const TextMetrics& m, const std::function<float(int)>& aspect)
        : boxWidth_(boxWidth), wrap_(wrap && boxWidth > 0), m_(m), aspect_(aspect) {}

    float measure(const std::string& s, const TextStyle& st) const { return m_.width(s, st.size, st.bold); }
    float spriteWidth(int index, const TextStyle& st) const {
        // Without an aspect function sprites are square; an aspect of 0 or less gives no width.
        float a = aspect_ ? aspect_(index) : 1.0f;
        return st.size * std::max(0.0f, a);
    }

    void run(const std::vector<Atom>& atoms) {
        for (std::size_t i = 0; i < atoms.size();) {
            const Atom& a = atoms[i];
            if (a.kind == Atom::Break) {
                // An empty line has no atoms to take its height from, so it borrows the style of
                // the break that ends it.
                if (line_.empty()) emptyStyle_ = a.style;
                finishLine();
                // Spaces before a newline are dropped, so they do not shift centred or
                // right-aligned lines.
                pending_.clear();
                ++i;
                continue;
            }
            if (a.kind == Atom::Space) {
                // Spaces wait here until a word or sprite follows, and join the line only if that
                // still fits on it.
                pending_.push_back(a);
                ++i;
                continue;
            }
            // A word: consecutive word pieces of any style, kept together on one line.
            std::size_t end = i;
            float w = 0;
            if (a.kind == Atom::Sprite) {
                w = a.width;
                end = i + 1;
            } else {
                while (end < atoms.size() && atoms[end].kind == Atom::Word) w += atoms[end++].width;
            }
            float spaces = 0;
            for (auto& p : pending_) spaces += p.width;
            // In a box of 100 with 60 used, a space of 5 and a word of 40 make 105: the word
            // starts the next line and the space vanishes. On an empty line the word stays, since
            // a new line would give it no more room.
            if (wrap_ && !line_.empty() && width_ + spaces + w > boxWidth_) {
                finishLine();
            } else {
                for (auto& p : pending_) push(p);
            }
            pending_.clear();
            for (std::size_t k = i; k < end; ++k) {
                // Splits only when the whole word, across all its styles, is wider than the box; a
                // word that fits a line of its own is kept in one piece.
                if (wrap_ && atoms[k].kind == Atom::Word && width_ + atoms[k].width > boxWidth_ && w > boxWidth_)
                    splitWord(atoms[k]);
                else
                    push(atoms[k]);
            }
            i = end;
        }
        // Empty input still gives one line, and a newline at the very end opens one more, so "a\n"
        // has two.
        if (!line_.empty() || out_.lineWidths.empty() || lastWasBreak_) finishLine();
    }

    // Moves the result out, so it is for one call, after run().
    TextLayout take() { return std::move(out_); }
    const TextStyle* emptyStyle_ = nullptr;
    bool lastWasBreak_ = false;

private:
    // A word wider than the box goes on lines of its own, broken between characters.
    void splitWord(const Atom& a) {
        std::string chunk;
        float chunkWidth = 0;
        for (std::size_t i = 0; i < a.text.size();) {
            std::size_t j = utf8::next(a.text, i);
            std::string ch = a.text.substr(i, j - i);
            float cw = measure(ch, *a.style);
            // The second condition lets a line take at least one character even in a box narrower
            // than it; otherwise the loop would add empty lines. With characters 20 wide in a box
            // of 50, "abcde" becomes "ab", "cd", "e".
            if (width_ + chunkWidth + cw > boxWidth_ && (!line_.empty() || !chunk.empty())) {
                // The chunk is pushed before the line is finished, so that it lands on the line it
                // was measured for.
                if (!chunk.empty()) push({Atom::Word, chunk, a.style, -1, chunkWidth});
                finishLine();
                chunk.clear();
                chunkWidth = 0;
            }
            chunk += ch;
            chunkWidth += cw;
            i = j;
        }
        if (!chunk.empty()) push({Atom::Word, chunk, a.style, -1, chunkWidth});
    }

    void push(const Atom& a) {
        line_.push_back(a);
        width_ += a.width;
    }

    void finishLine() {
        float maxSize = 0;
        // The largest style on the line sets its height and the level its smaller pieces are
        // lowered to.
        for (auto& a : line_) maxSize = std::max(maxSize, a.style->size);
        const TextStyle* first = line_.empty() ? emptyStyle_ : line_.front().style;
        if (maxSize == 0) maxSize = first ? first->size : 0;
        float lineH = m_.lineHeight(maxSize);
        float offset = 0;
        // The first atom's style aligns the whole line. A line of 120 centred in 200 starts at 40;
        // one wider than the box gets a negative offset and sticks out.
        if (boxWidth_ > 0 && first) {
            if (first->align == HAlign::Center) offset = (boxWidth_ - width_) / 2;
            if (first->align == HAlign::Right) offset = boxWidth_ - width_;
        }
        float x = offset;
        // The lowering is 0.8 of the size difference: on a line of size 40, a piece of size 20
        // starts 16 below the top.
        for (auto& a : line_) {
            // Smaller pieces sit lower so that the baselines of a line roughly agree.
            float y = y_ + (maxSize - a.style->size) * 0.8f;
            TextPiece* last = out_.pieces.empty() ? nullptr : &out_.pieces.back();
            // Joins neighbouring text of one style into a single piece. The lineStartPiece_ test
            // keeps the first atom of a line from joining the last piece of the line above.
            bool merge = last && lineStartPiece_ < out_.pieces.size() && a.sprite < 0 && last->sprite < 0 &&
                         last->style == *a.style;
            if (merge) {
                last->text += a.text;
                last->width += a.width;
            } else {
                // The line index is the number of lines finished so far, so lineWidths must grow
                // only after this loop.
                out_.pieces.push_back({a.text, *a.style, a.sprite, x, y, a.width,
                                       a.sprite >= 0 ? a.style->size : m_.lineHeight(a.style->size),
                                       static_cast<int>(out_.lineWidths.size())});
            }
            x += a.width;
        }
        out_.lineWidths.push_back(width_);
        y_ += lineH;
        out_.height = y_;
        line_.clear();
        width_ = 0;
        lineStartPiece_ = out_.pieces.size();
    }

    float boxWidth_;
    bool wrap_;
    const TextMetrics& m_;
    // Held by reference, like the metrics: a Builder must not outlive the call it is made in.
    const std::function<float(int)>& aspect_;
    std::vector<Atom> line_, pending_;
    float width_ = 0, y_ = 0;
    std::size_t lineStartPiece_ = 0;
    TextLayout out_;
};

}  // namespace

TextLayout layoutText(const std::vector<TextRun>& runs, float boxWidth, bool wrap, const TextMetrics& metrics,
                      const std::function<float(int)>& spriteAspect) {
    Builder b(boxWidth, wrap, metrics, spriteAspect);
    std::vector<Atom> atoms;
    // Runs are taken by reference because the atoms keep the address of each style.
    for (const auto& r : runs) {
        if (r.sprite >= 0) {
            atoms.push_back({Atom::Sprite, {}, &r.style, r.sprite, b.spriteWidth(r.sprite, r.style)});
            continue;
        }
        const std::string& s = r.text;
        for (std::size_t i = 0; i < s.size();) {
            if (s[i] == '\n') {
                atoms.push_back({Atom::Break, {}, &r.style});
                ++i;
                continue;
            }
            // Only ' ' separates words; a tab or other blank stays part of the word around it.
            bool space = s[i] == ' ';
            std::size_t j = i;
            while (j < s.size() && s[j] != '\n' && (s[j] == ' ') == space) ++j;
            std::string piece = s.substr(i, j - i);
            float w = b.measure(piece, r.style);
            atoms.push_back({space ? Atom::Space : Atom::Word, std::move(piece), &r.style, -1, w});
            i = j;
        }
    }
    // Both fields must be set before run(): this one asks for the empty last line, the next gives
    // a height to text that has no atoms.
    if (!atoms.empty() && atoms.back().kind == Atom::Break) b.lastWasBreak_ = true;
    if (!runs.empty()) b.emptyStyle_ = &runs.front().style;
    b.run(atoms);
    return b.take();
}

}  // namespace ilavi
