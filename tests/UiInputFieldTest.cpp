// The name field: focus by a press, typing, whole-character deletion, the UTF-16 limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/InputField.h"
#include "platform/ui/Utf8.h"
#include "tests/UiTestKit.h"

using namespace ilavi;
using namespace ilavi::uitest;

namespace {

struct Field {
    UiRig ui;
    InputField& field;
    std::vector<std::string> changes, ends;

    Field() : field(ui.element("input", {100, 100, 600, 100}).addComponent<InputField>()) {
        field.placeholder = "Kullanıcı Adı";
        field.onValueChanged.addListener([this](const std::string& t) { changes.push_back(t); });
        field.onEndEdit.addListener([this](const std::string& t) { ends.push_back(t); });
        ui.tap(field.gameObject());
    }
    void type(const std::string& s) { ui.backend.type(s), ui.step(); }
    void key(Key k) { ui.backend.key(k), ui.step(); }
    // The platform's own editor hands over the whole text, as a browser's input element does.
    void edit(std::string text, std::size_t caret) {
        ui.backend.queue([e = TextEdit{std::move(text), caret}](Input& in) { in.editText(e); });
        ui.step();
    }
};

TEST(UiInputField, APressFocusesItAndAPressElsewhereLetsGo) {
    Field f;
    EXPECT_TRUE(f.field.isFocused());
    EXPECT_TRUE(f.field.keyboardShown());
    EXPECT_TRUE(f.ui.scene.input().textInputWanted()) << "the backend opens the keyboard";
    f.type("Çağrı");
    EXPECT_EQ(f.field.text(), "Çağrı");
    f.ui.tap({1500, 900});
    EXPECT_FALSE(f.field.isFocused());
    EXPECT_FALSE(f.ui.scene.input().textInputWanted());
    EXPECT_EQ(f.ends, (std::vector<std::string>{"Çağrı"}));
    f.type("x");
    EXPECT_EQ(f.field.text(), "Çağrı") << "typing without focus changes nothing";

    f.ui.tap(f.field.gameObject());
    f.key(Key::Enter);
    EXPECT_FALSE(f.field.isFocused()) << "Enter ends the edit";
    // The second edit changed nothing, yet its end is reported too, with the same text.
    EXPECT_EQ(f.ends, (std::vector<std::string>{"Çağrı", "Çağrı"}));
}

TEST(UiInputField, BackspaceAndDeleteRemoveOneWholeCharacter) {
    const struct {
        const char* typed;
        std::vector<Key> keys;
        const char* left;
    } cases[] = {
        {"Çağrı", {Key::Backspace}, "Çağr"},
        {"İĞÜŞÖÇığüşöç", {Key::Backspace, Key::Backspace}, "İĞÜŞÖÇığüş"},
        {"a😀", {Key::Backspace}, "a"},
        {"😀👍", {Key::Left, Key::Backspace}, "👍"},
        {"ağ", {Key::Home, Key::Delete}, "ğ"},
        {"ağ", {Key::Left, Key::Delete}, "a"},
        {"ğ", {Key::Backspace, Key::Backspace}, ""},
        {"aş", {Key::Home, Key::Right, Key::Right, Key::Right, Key::Backspace}, "a"},
    };
    // The caret stands at the end after typing, and each key moves or deletes a whole code point.
    // Left steps over the four bytes of the last emoji, so Backspace removes the one before it.
    // Surplus keys do nothing: a third Right in a two-letter text stays at the end, and Backspace
    // in an empty text changes nothing.
    for (auto& c : cases) {
        Field f;
        f.type(c.typed);
        for (Key k : c.keys) f.key(k);
        EXPECT_EQ(f.field.text(), c.left) << c.typed;
    }
}

TEST(UiInputField, TellsEveryChangeAndOnlyChanges) {
    Field f;
    f.type("ab");
    f.key(Key::Backspace);
    f.key(Key::Delete);  // at the end: nothing to delete
    f.type("\x01\n\t");   // control characters are not text
    f.type("\xC3");       // half a character
    // Five inputs give only two reports, because the last three leave the text as it was.
    EXPECT_EQ(f.changes, (std::vector<std::string>{"ab", "a"}));
    EXPECT_EQ(f.field.text(), "a");
}

TEST(UiInputField, LimitCountsUtf16CodeUnits) {
    const struct {
        int limit;
        const char* typed;
        const char* kept;
    } cases[] = {
        {5, "Çağrıx", "Çağrı"},
        {3, "ab😀", "ab"},  // the emoji needs two units and only one is left
        {4, "ab😀c", "ab😀"},
        {0, "İl Avı 😀", "İl Avı 😀"},
    };
    // A character that does not fit is dropped whole: with a limit of 3, two letters leave one
    // unit and the emoji needs two. A limit of 0 means no limit.
    for (auto& c : cases) {
        Field f;
        f.field.characterLimit = c.limit;
        f.type(c.typed);
        EXPECT_EQ(f.field.text(), c.kept) << c.typed;
        // Text set from code has to pass through the same limit as typed text.
        f.field.setText(c.typed);
        EXPECT_EQ(f.field.text(), c.kept) << "set from code: " << c.typed;
    }
}

TEST(UiInputField, ThePlatformsEditorReplacesTheWholeTextAndTheRequestShowsWhatTheFieldKept) {
    // Each row is one frame's edit; an input method's composition replaces its own text as it
    // goes, a backspace is a shorter text, and what the field refuses shows in the request,
    // which a backend then gives back to its editor.
    const struct {
        const char* edited;
        std::size_t caret;  // bytes, as the editor reports it
        const char* kept;
        std::size_t keptCaret;
    } steps[] = {
        {"Ç", 2, "Ç", 2},
        {"Ça", 3, "Ça", 3},
        {"Çağ", 5, "Çağ", 5},  // the composition's update, not "ÇaÇağ"
        {"Ça", 3, "Ça", 3},    // backspace
        {"Ça\nlı", 7, "Çalı", 6},  // a pasted line break is no text
        {"ÇaXlı", 4, "ÇaXlı", 4},  // typed in the middle, the caret after it
        {"ÇaXlı", 1, "ÇaXlı", 0},  // a caret inside "Ç" moves to its start
        {"Çağrı Şahinler12", 19, "Çağrı Şahin", 15},  // the limit, in UTF-16 units
    };
    Field f;
    f.field.characterLimit = 11;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.edited);
        f.edit(s.edited, s.caret);
        EXPECT_EQ(f.field.text(), s.kept);
        EXPECT_EQ(f.field.caretPosition(), s.keptCaret);
        const TextInputRequest& asked = f.ui.scene.input().textInput();
        EXPECT_TRUE(asked.wanted);
        EXPECT_EQ(asked.text, s.kept);
        EXPECT_EQ(asked.caret, s.keptCaret);
        EXPECT_EQ(asked.limit, 11);
        EXPECT_EQ(asked.rect, uiScreenRect(f.field.gameObject()));
    }
    EXPECT_EQ(f.changes.size(), 7u) << "a caret's move alone is no change of the text";

    f.ui.tap({1500, 900});
    EXPECT_EQ(f.ui.scene.input().textInput(), TextInputRequest{}) << "nothing asked without a focused field";
    f.edit("sonra", 5);
    EXPECT_EQ(f.field.text(), "Çağrı Şahin") << "an edit without the focus changes nothing";
}

TEST(UiInputField, Utf16LengthOfTurkishNamesAndEmoji) {
    const struct {
        const char* text;
        std::size_t units;
    } cases[] = {{"", 0}, {"Çağrı", 5}, {"İSTANBUL", 8}, {"😀", 2}, {"a😀b", 4}, {"\xFF" "a", 2}};
    // Units are neither bytes nor characters: İ takes two bytes but one unit, and an emoji takes
    // two units. The invalid byte counts as one. Its literal is split because the a would
    // otherwise be read as part of the hex escape.
    for (auto& c : cases) EXPECT_EQ(utf8::utf16Length(c.text), c.units) << c.text;
}

TEST(UiInputField, ShowsThePlaceholderWhenEmptyAndTheTextOtherwise) {
    Field f;
    auto texts = [&] {
        std::vector<std::string> out;
        for (auto& c : f.ui.draw().commands)
            if (c.kind == DrawCommand::Kind::Text) out.push_back(c.text);
        return out;
    };
    // The field already has focus here, so the placeholder gives way to text and not to focus.
    EXPECT_EQ(texts(), (std::vector<std::string>{"Kullanıcı Adı"}));
    f.type("Ece");
    EXPECT_EQ(texts(), (std::vector<std::string>{"Ece"}));
}

}  // namespace
