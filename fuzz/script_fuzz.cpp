// Feeds arbitrary text to the reader of --script files, with the commands the game's scene
// adds to the language.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/Script.h"
#include "map/MapAsset.h"
#include "scene/ScriptCommands.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ilavi::MapAsset asset;  // the commands keep it for running, not for reading
    static const ilavi::ScriptCommands commands = [] {
        ilavi::ScriptCommands c;
        ilavi::addScriptCommands(c, asset);
        return c;
    }();
    const std::string_view source(reinterpret_cast<const char*>(data), size);
    const auto parsed = ilavi::parseScript(source, &commands);
    for (const auto& line : parsed.lines)
        for (const auto& arg : line.args) (void)ilavi::parseScriptNumber(arg);
    (void)ilavi::unescapeScriptText(source);
    return 0;
}
