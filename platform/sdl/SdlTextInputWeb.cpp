// In a browser the page's input element edits the text (platform/web/page/keyboard.js): SDL's
// text input stays off, so no key reaches the field twice.
#include <string>

#include "platform/sdl/SdlTextInput.h"

extern "C" {
void ilavi_keyboard_open(float x, float y, float w, float h, const char* text, int caretBytes, int limit);
void ilavi_keyboard_place(float x, float y, float w, float h);
void ilavi_keyboard_fill(const char* text, int caretBytes);
void ilavi_keyboard_close();
int ilavi_keyboard_changed();
int ilavi_keyboard_take(char* buffer, int size);
int ilavi_keyboard_enter();
}

namespace ilavi {

void SdlTextInput::collect(Input& in) {
    if (!shown_.wanted) return;
    if (const int size = ilavi_keyboard_changed(); size > 0) {
        std::string text(static_cast<std::size_t>(size), '\0');
        const int caret = ilavi_keyboard_take(text.data(), size);
        text.resize(static_cast<std::size_t>(size - 1));
        shown_.text = text;
        shown_.caret = static_cast<std::size_t>(caret);
        in.editText({std::move(text), static_cast<std::size_t>(caret)});
    }
    if (ilavi_keyboard_enter()) in.pressKey(Key::Enter);
}

void SdlTextInput::follow(const TextInputRequest& request) {
    const Rect& r = request.rect;
    if (!request.wanted) {
        if (shown_.wanted) ilavi_keyboard_close();
    } else if (!shown_.wanted) {
        ilavi_keyboard_open(r.x, r.y, r.w, r.h, request.text.c_str(), static_cast<int>(request.caret), request.limit);
    } else {
        if (r != shown_.rect) ilavi_keyboard_place(r.x, r.y, r.w, r.h);
        // The game cleaned or cut what was typed, or changed the text itself.
        if (request.text != shown_.text || request.caret != shown_.caret)
            ilavi_keyboard_fill(request.text.c_str(), static_cast<int>(request.caret));
    }
    shown_ = request;
}

}  // namespace ilavi
