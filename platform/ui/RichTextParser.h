// Reads the markup of rich-text labels into styled runs. Tags: <align=left|center|right>,
// <size=+N> <size=-N> <size=N> <size=N%>, <color=#RRGGBB> (#RRGGBBAA, a few names), <b>, <u>,
// <sprite=N>, each (but sprite) closed by its </name>. Tags nest; a closing tag ends the latest
// open tag of its name. Anything else in angle brackets (unknown names, bad values, a closing
// tag with nothing open, a '<' without '>') is kept as text, exactly as written.
#pragma once

#include <string_view>
#include <vector>

#include "platform/ui/TextLayout.h"

namespace ilavi {

std::vector<TextRun> parseRichText(std::string_view markup, const TextStyle& base);
// The text a player reads: the markup without the tags it understands (sprites left out).
std::string richTextPlain(std::string_view markup);

}  // namespace ilavi
