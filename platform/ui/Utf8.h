// UTF-8 text as the player types and edits it: code point boundaries, lengths, clean-up.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ilavi::utf8 {

// Length in bytes of the well-formed code point starting at s[pos], or 0 if there is none.
std::size_t sequenceLength(std::string_view s, std::size_t pos);
// Index just after the code point starting at pos (pos + 1 for a stray byte).
std::size_t next(std::string_view s, std::size_t pos);
// Index where the code point ending just before pos starts (pos - 1 for a stray byte).
std::size_t previous(std::string_view s, std::size_t pos);
// Length in UTF-16 code units: a code point above U+FFFF (most emoji) counts two.
std::size_t utf16Length(std::string_view s);
// The text without malformed bytes and control characters (line breaks and tabs included).
std::string sanitizeLine(std::string_view s);
// Whether the text has a character that shows: one that is not a space of any width, a
// zero-width or formatting mark, a filler drawn blank, or a control character.
bool hasVisibleCharacter(std::string_view s);

}  // namespace ilavi::utf8
