/*
 * Edits and draws one line of UTF-8 text. processInput() turns a frame's input into changes of
 * text_ and caret_, through insert(), backspace() and deleteForward() or, for a platform's own
 * edit, setText(). Focus goes through the EventSystem's selection, and losing it reports the final
 * text. caret_ is a byte index that must stay on a character boundary, since the next edit cuts
 * the text there.
 */
#include "platform/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/input/Input.h"
#include "platform/render/DrawList.h"
#include "platform/render/TextMetrics.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Utf8.h"

namespace ilavi {

namespace {
// Full blink period of the caret, seconds (on for the first half).
constexpr double kBlinkPeriod = 1.06;
}  // namespace

void InputField::setText(std::string_view text) {
    std::string before = text_;
    setTextWithoutNotify(text);
    // Compared after cleaning and cutting: with a limit of 3, setting "abcd" over "abc" stores
    // "abc" again and notifies nobody.
    if (text_ != before) onValueChanged.invoke(text_);
}

void InputField::setTextWithoutNotify(std::string_view text) {
    text_.clear();
    caret_ = 0;
    std::string clean = utf8::sanitizeLine(text);
    if (characterLimit <= 0) {
        text_ = std::move(clean);
    } else {
        // Keeps the longest run of whole characters within the limit. With a limit of 3, "ab" and
        // an emoji count 1, 2, then 4 units, so the emoji is dropped whole and "ab" stays.
        std::size_t units = 0, keep = 0;
        for (std::size_t i = 0; i < clean.size(); i = keep) {
            std::size_t j = utf8::next(clean, i);
            units += utf8::utf16Length(std::string_view(clean).substr(i, j - i));
            if (units > static_cast<std::size_t>(characterLimit)) break;
            keep = j;
        }
        text_ = clean.substr(0, keep);
    }
    caret_ = text_.size();
}

void InputField::setCaretPosition(std::size_t bytes) {
    bytes = std::min(bytes, text_.size());
    // Never inside a character: move back to its start.
    while (bytes > 0 && bytes < text_.size() && (static_cast<unsigned char>(text_[bytes]) & 0xC0) == 0x80) --bytes;
    // A two-byte character at the start, asked for position 1, gives 0; a position past the end
    // gives the end.
    caret_ = bytes;
}

void InputField::activate() {
    if (EventSystem* es = EventSystem::of(scene())) es->setSelectedGameObject(&gameObject());
}

void InputField::deactivate() {
    EventSystem* es = EventSystem::of(scene());
    if (es && es->currentSelectedGameObject() == &gameObject()) {
        es->setSelectedGameObject(nullptr);
    } else if (focused_) {
        // Focused without being the selection, or with no EventSystem at all: nobody else would
        // end the edit, so it is ended here.
        deselected();
    }
}

void InputField::insert(std::string_view typed) {
    std::string clean = utf8::sanitizeLine(typed);
    if (clean.empty()) return;
    if (characterLimit > 0) {
        std::size_t room = static_cast<std::size_t>(characterLimit);
        std::size_t used = utf8::utf16Length(text_);
        // A full field returns before changed(), so typing into it raises no event.
        if (used >= room) return;
        std::size_t keep = 0;
        for (std::size_t i = 0; i < clean.size();) {
            std::size_t j = utf8::next(clean, i);
            used += utf8::utf16Length(std::string_view(clean).substr(i, j - i));
            if (used > room) break;
            // Advances past a character only once it fits. With a limit of 5 and "abcd" in the
            // field, typing "xy" inserts just "x".
            keep = i = j;
        }
        clean.resize(keep);
        if (clean.empty()) return;
    }
    text_.insert(caret_, clean);
    caret_ += clean.size();
    changed();
}

void InputField::backspace() {
    if (caret_ == 0) return;
    std::size_t start = utf8::previous(text_, caret_);
    text_.erase(start, caret_ - start);
    caret_ = start;
    changed();
}

void InputField::deleteForward() {
    if (caret_ >= text_.size()) return;
    std::size_t end = utf8::next(text_, caret_);
    text_.erase(caret_, end - caret_);
    changed();
}

void InputField::processInput(const Input& input) {
    if (!focused_) return;
    if (const auto& edit = input.textEdit()) {
        setText(edit->text);
        // After setText(), which leaves the caret at the end.
        setCaretPosition(edit->caret);
        focusedAt_ = scene().time().timeAsDouble();  // a moved caret shows at once too
    }
    if (!input.typedText().empty()) insert(input.typedText());
    if (input.keyDown(Key::Backspace)) backspace();
    if (input.keyDown(Key::Delete)) deleteForward();
    if (input.keyDown(Key::Left)) caret_ = utf8::previous(text_, caret_);
    if (input.keyDown(Key::Right)) caret_ = utf8::next(text_, caret_);
    if (input.keyDown(Key::Home)) caret_ = 0;
    if (input.keyDown(Key::End)) caret_ = text_.size();
    // Handled last, so that text typed in the same frame is already in text_ when the edit ends.
    if (input.keyDown(Key::Enter)) deactivate();
}

void InputField::changed() {
    focusedAt_ = scene().time().timeAsDouble();  // the caret shows at once after an edit
    onValueChanged.invoke(text_);
}

void InputField::selected() {
    if (focused_) return;
    focused_ = true;
    caret_ = text_.size();
    focusedAt_ = scene().time().timeAsDouble();
}

void InputField::deselected() {
    if (!focused_) return;
    // Cleared before the event, so a handler that gives up the focus again meets the guard above
    // and onEndEdit is not raised twice.
    focused_ = false;
    onEndEdit.invoke(text_);
}

void InputField::onDisable() {
    Selectable::onDisable();
    if (focused_) deactivate();
}

void InputField::paint(const PaintContext& ctx) const {
    if (!enabled()) return;
    float size = fontSize * ctx.unit;
    float pad = padding * ctx.unit;
    Rect box{ctx.rect.x + pad, ctx.rect.y, std::max(0.0f, ctx.rect.w - 2 * pad), ctx.rect.h};
    float lineH = ctx.metrics.lineHeight(size);
    float top = box.y + (box.h - lineH) / 2;
    const std::string& shown = text_.empty() ? placeholder : text_;
    float caretX = ctx.metrics.width(text_.substr(0, caret_), size, false);
    // Keep the caret in view when the text is wider than the box.
    float shift = std::max(0.0f, caretX - box.w);
    // The clip is the text box cut by the clip passed in, so long text stays out of the padding
    // and inside a surrounding scroll view. It needs the matching popClip() below.
    ctx.out.pushClip(intersectRects(box, ctx.clip));
    Color col = ctx.tint(text_.empty() ? placeholderColor : textColor);
    if (!shown.empty() && col.a > 0) ctx.out.text(shown, {box.x - shift, top}, size, col);
    double since = ctx.time - focusedAt_;
    // Counted from the last edit or focus: 0.3 s after it the caret shows, at 0.7 s it is hidden,
    // and at 1.2 s (0.14 s into the next period) it shows again.
    if (focused_ && std::fmod(since, kBlinkPeriod) < kBlinkPeriod / 2) {
        float w = std::max(1.0f, 3 * ctx.unit);
        ctx.out.rect({box.x - shift + caretX, top, w, lineH}, ctx.tint(caretColor));
    }
    ctx.out.popClip();
}

}  // namespace ilavi
