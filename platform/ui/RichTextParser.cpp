/*
 * Turns marked-up text into runs, each carrying its final style. One pass looks for bracketed tags
 * and tries each on a copy of the open-tag state. A tag that is understood closes off the text
 * before it and makes the copy current; a refused one simply stays in the text. The plain text
 * comes from the same pass, so both readings agree on what counts as a tag.
 */
#include "platform/ui/RichTextParser.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <string>

#include "platform/engine/Decimal.h"

namespace ilavi {

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Quotes come off only as a matching pair; the length check keeps a lone quote mark from serving
// as both ends.
std::string_view unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

std::optional<float> number(std::string_view s) {
    std::optional<double> v = parseDecimal(s);
    if (!v) return std::nullopt;
    const float f = static_cast<float>(*v);
    // A number that fits a double may be too large for a float, and an infinite size must not
    // reach the layout.
    if (!std::isfinite(f)) return std::nullopt;
    return f;
}

std::optional<Color> parseColor(std::string_view v) {
    static const std::pair<const char*, unsigned> named[] = {
        {"white", 0xFFFFFF}, {"black", 0x000000}, {"red", 0xFF0000}, {"green", 0x00FF00}, {"blue", 0x0000FF},
        {"yellow", 0xFFFF00}, {"orange", 0xFF8000}, {"purple", 0xA020F0}};
    std::string name = lower(v);
    for (auto& [n, hex] : named)
        if (name == n) return Color::rgb(hex);
    // Checking the length first also makes v[0] and the pointer past the '#' valid for an empty
    // value.
    if (v.size() != 7 && v.size() != 9) return std::nullopt;
    if (v[0] != '#') return std::nullopt;
    unsigned value = 0;
    auto [p, ec] = std::from_chars(v.data() + 1, v.data() + v.size(), value, 16);
    // from_chars stops at the first character that is no hex digit, so the end check is what
    // refuses #12345G.
    if (ec != std::errc() || p != v.data() + v.size()) return std::nullopt;
    if (v.size() == 7) return Color::rgb(value);
    // The last two digits are alpha: #FF000080 shifts down to FF0000 and leaves 0x80, and 128 /
    // 255 is about 0.5.
    return Color::rgb(value >> 8, static_cast<float>(value & 0xFF) / 255.0f);
}

std::optional<HAlign> parseAlign(std::string_view v) {
    std::string s = lower(v);
    if (s == "left") return HAlign::Left;
    if (s == "center") return HAlign::Center;
    if (s == "right") return HAlign::Right;
    return std::nullopt;
}

// The tags open at one point of the markup. Values that replace each other are stacks whose last
// entry is in force; bold and underline are only on or off, so a depth count is enough. `base`
// must outlive the state.
struct State {
    const TextStyle* base;
    std::vector<HAlign> aligns;
    std::vector<float> sizes;
    std::vector<Color> colors;
    int bold = 0, underline = 0;

    TextStyle style() const {
        TextStyle s = *base;
        if (!aligns.empty()) s.align = aligns.back();
        if (!sizes.empty()) s.size = sizes.back();
        if (!colors.empty()) s.color = colors.back();
        // Tags can add bold or underline but not remove what the base style has.
        s.bold = base->bold || bold > 0;
        s.underline = base->underline || underline > 0;
        return s;
    }
    // Relative sizes start from here, so they compound: at base 34, <size=50%> gives 17 and a
    // <size=+3> inside it gives 20.
    float currentSize() const { return sizes.empty() ? base->size : sizes.back(); }
};

void appendText(std::vector<TextRun>& runs, std::string_view text, const TextStyle& style) {
    if (text.empty()) return;
    // Joins text to the previous run when the style is unchanged, so a<b></b>c becomes one run,
    // "ac". A sprite run is never extended.
    if (!runs.empty() && runs.back().sprite < 0 && runs.back().style == style)
        runs.back().text.append(text);
    else
        runs.push_back({std::string(text), style, -1});
}

// Applies one tag's contents (between the brackets); false if the tag is not understood.
bool applyTag(std::string_view tag, State& st, std::vector<TextRun>& runs) {
    if (tag.empty()) return false;
    if (tag.front() == '/') {
        std::string name = lower(tag.substr(1));
        // Closing with nothing open returns false, which leaves the closing tag visible as text.
        auto pop = [](auto& stack) {
            if (stack.empty()) return false;
            stack.pop_back();
            return true;
        };
        auto dec = [](int& depth) {
            if (depth == 0) return false;
            --depth;
            return true;
        };
        if (name == "align") return pop(st.aligns);
        if (name == "size") return pop(st.sizes);
        if (name == "color") return pop(st.colors);
        if (name == "b") return dec(st.bold);
        if (name == "u") return dec(st.underline);
        return false;
    }
    auto eq = tag.find('=');
    std::string name = lower(tag.substr(0, eq));
    if (eq == std::string_view::npos) {
        if (name == "b") return ++st.bold, true;
        if (name == "u") return ++st.underline, true;
        return false;
    }
    // Only the first '=' separates name and value; later ones belong to the value.
    std::string_view value = unquote(tag.substr(eq + 1));
    if (name == "align") {
        auto a = parseAlign(value);
        if (a) st.aligns.push_back(*a);
        return a.has_value();
    }
    if (name == "color") {
        auto c = parseColor(value);
        if (c) st.colors.push_back(*c);
        return c.has_value();
    }
    if (name == "size") {
        if (value.empty()) return false;
        float size;
        if (value.back() == '%') {
            auto n = number(value.substr(0, value.size() - 1));
            if (!n || *n < 0) return false;
            size = st.currentSize() * *n / 100;
        } else if (value.front() == '+' || value.front() == '-') {
            auto n = number(value.substr(1));
            if (!n) return false;
            size = st.currentSize() + (value.front() == '+' ? *n : -*n);
        } else {
            auto n = number(value);
            if (!n) return false;
            size = *n;
        }
        // The floor of 1 keeps large reductions positive: <size=-50> at size 34 would be -16 and
        // becomes 1.
        st.sizes.push_back(std::max(1.0f, size));
        return true;
    }
    if (name == "sprite") {
        int index = -1;
        auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), index);
        if (ec != std::errc() || p != value.data() + value.size() || index < 0) return false;
        // A sprite is a run with no text; its style matters for the size it is drawn at.
        runs.push_back({{}, st.style(), index});
        return true;
    }
    return false;
}

}  // namespace

std::vector<TextRun> parseRichText(std::string_view markup, const TextStyle& base) {
    std::vector<TextRun> runs;
    State st{&base, {}, {}, {}, 0, 0};
    std::size_t textStart = 0;
    for (std::size_t i = 0; i < markup.size(); ++i) {
        if (markup[i] != '<') continue;
        // If another '<' comes before any '>', this one is plain text and the later one gets its
        // own try.
        std::size_t close = markup.find_first_of("<>", i + 1);
        if (close == std::string_view::npos || markup[close] == '<') continue;  // stays text
        // The tag works on copies, because the text before it must still be flushed with the old
        // style, and ahead of a sprite the tag may add.
        State next = st;
        std::vector<TextRun> sprite;
        if (!applyTag(markup.substr(i + 1, close - i - 1), next, sprite)) continue;
        // The text before the tag keeps the style in force before it.
        appendText(runs, markup.substr(textStart, i - textStart), st.style());
        runs.insert(runs.end(), sprite.begin(), sprite.end());
        st = std::move(next);
        // textStart moves only past accepted tags, so a refused tag is flushed together with the
        // text around it.
        textStart = close + 1;
        i = close;
    }
    appendText(runs, markup.substr(textStart), st.style());
    return runs;
}

std::string richTextPlain(std::string_view markup) {
    std::string out;
    // The default style is enough, since no style decides whether a tag is accepted; sprite runs
    // add an empty string.
    for (const auto& r : parseRichText(markup, TextStyle{})) out += r.text;
    return out;
}

}  // namespace ilavi
