// The key names input scripts use, and the key each stands for.
#pragma once

#include <optional>
#include <string_view>

#include "platform/input/Input.h"

namespace ilavi {

struct ScriptKey {
    bool back = false;  // the back key, which Input keeps apart from the editing keys
    Key key = Key::Enter;
};

inline constexpr std::string_view kScriptKeyNames =
    "escape, back, enter, return, backspace, delete, left, right, home, end, tab";

inline std::optional<ScriptKey> scriptKey(std::string_view name) {
    if (name == "escape" || name == "back") return ScriptKey{true};
    if (name == "enter" || name == "return") return ScriptKey{false, Key::Enter};
    if (name == "backspace") return ScriptKey{false, Key::Backspace};
    if (name == "delete") return ScriptKey{false, Key::Delete};
    if (name == "left") return ScriptKey{false, Key::Left};
    if (name == "right") return ScriptKey{false, Key::Right};
    if (name == "home") return ScriptKey{false, Key::Home};
    if (name == "end") return ScriptKey{false, Key::End};
    if (name == "tab") return ScriptKey{false, Key::Tab};
    return std::nullopt;
}

}  // namespace ilavi
