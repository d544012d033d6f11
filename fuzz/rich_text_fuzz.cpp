// Feeds arbitrary markup to the rich-text reader that the game's labels use.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/ui/RichTextParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view markup(reinterpret_cast<const char*>(data), size);
    (void)ilavi::parseRichText(markup, ilavi::TextStyle{});
    (void)ilavi::richTextPlain(markup);
    return 0;
}
