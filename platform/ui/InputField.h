// A one-line text field: UTF-8 text with a caret, focused by a press on it (it then is the
// UI's selection and has the keyboard), edited by typed text and keys from Input, or given its
// whole text and caret by a platform that edits text itself (Input::textEdit: a browser's input
// element with its input methods), cleaned and cut as setText does. Backspace and Delete remove
// one whole character (one code point, however many bytes). An optional limit counts
// characters as UTF-16 code units, as the name counter does: "Çağrı" is 5, an emoji 2.
// It paints its text (or the placeholder when empty) and the caret inside its rectangle; a
// background is an Image on the same object.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Math.h"
#include "platform/ui/Event.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace ilavi {

class Input;

class InputField : public Selectable, public CanvasElement {
public:
    std::string placeholder;
    float fontSize = 34;
    Color textColor = colors::white;
    Color placeholderColor{1, 1, 1, 0.5f};
    Color caretColor = colors::white;
    float padding = 16;           // canvas units between the edge and the text
    int characterLimit = 0;       // UTF-16 code units; 0: no limit
    bool showKeyboardOnFocus = true;

    Event<const std::string&> onValueChanged;  // after every change of the text
    Event<const std::string&> onEndEdit;       // Enter, or the focus went elsewhere

    const std::string& text() const { return text_; }
    // Replaces the text (cleaned of control characters, cut to the limit), caret at the end.
    void setText(std::string_view text);
    void setTextWithoutNotify(std::string_view text);
    std::size_t caretPosition() const { return caret_; }  // a byte index on a character boundary
    void setCaretPosition(std::size_t bytes);

    bool isFocused() const { return focused_; }
    // The on-screen keyboard should be up (phones).
    bool keyboardShown() const { return focused_ && showKeyboardOnFocus; }
    // Takes or gives up the focus (through the EventSystem's selection).
    void activate();
    void deactivate();

    // Editing at the caret, as the keys do.
    void insert(std::string_view typed);
    void backspace();
    void deleteForward();

    // This frame's typed text and keys; the EventSystem calls it while the field has the focus.
    void processInput(const Input& input);

    void paint(const PaintContext& ctx) const override;
    void onDisable() override;

protected:
    void selected() override;
    void deselected() override;

private:
    void changed();

    std::string text_;
    std::size_t caret_ = 0;
    bool focused_ = false;
    double focusedAt_ = 0;
};

}  // namespace ilavi
