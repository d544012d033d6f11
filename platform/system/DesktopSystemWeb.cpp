// The device's system services in a browser: a web page opens in a new tab (a page the game
// ships, a file:// address of the desktop build, is served beside the game), reachability is
// the browser's own idea of being online, the stores are asked to be persistent, and nothing
// is ever spawned.
#include <emscripten.h>

#include <cstdio>

#include "platform/system/DesktopSystem.h"

namespace ilavi {

DesktopSystem::DesktopSystem() = default;

DesktopSystem::DesktopSystem(Spawner spawn) : spawn_(std::move(spawn)) {}

DesktopSystem::~DesktopSystem() = default;

bool DesktopSystem::openUrl(const std::string& url) {
    if (!isOpenableUrl(url)) {
        std::fprintf(stderr, "ilavi: not opening an address that is not a web page or file\n");
        return false;
    }
    // The shipped pages lie in the page's own file system at the same path as on the server.
    std::string address = url;
    if (address.rfind("file:///", 0) == 0) address = address.substr(8);
    // A pop-up the browser blocks is its choice, not a failure of ours to report.
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, address.c_str());
    return true;
}

// Ending the game would leave the page showing its last picture, frozen.
bool DesktopSystem::canQuit() const { return false; }

// Once a page: the browser decides by itself, or asks the player, and remembers the answer.
void DesktopSystem::askToKeepStores() {
    static bool asked = false;
    if (asked) return;
    asked = true;
    EM_ASM({
        const storage = navigator.storage;
        if (storage && storage.persist)
            storage.persisted().then(function (kept) { return kept || storage.persist(); }).catch(function () {});
    });
}

bool DesktopSystem::spawnAndTrack(const std::vector<std::string>&) { return false; }

void DesktopSystem::reapFinished() {}

bool DesktopSystem::networkReachable() {
    if (override_) return *override_;
    return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
}

bool DesktopSystem::hasUsableInterface(const ifaddrs*) { return false; }

}  // namespace ilavi
