// System services of a desktop: web pages open in the user's browser through xdg-open (open on
// macOS), reachability comes from the network interfaces.
#pragma once

#include "platform/system/SystemServices.h"

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ifaddrs;

namespace ilavi {

class DesktopSystem : public SystemServices {
public:
    // Starts a program from an argument vector, argv[0] searched in PATH, without waiting for
    // it; returns whether it started. Tests pass their own to launch nothing.
    using Spawner = std::function<bool(const std::vector<std::string>& argv)>;

    DesktopSystem();
    explicit DesktopSystem(Spawner spawn);
    ~DesktopSystem() override;
    DesktopSystem(const DesktopSystem&) = delete;
    DesktopSystem& operator=(const DesktopSystem&) = delete;

    // Refuses anything but http://, https:// and file:// addresses; never goes through a shell.
    bool openUrl(const std::string& url) override;
    bool canQuit() const override;
    void requestQuit() override { quit_ = true; }
    bool quitRequested() const override { return quit_; }
    void askToKeepStores() override;

    // With no override: reachable when some interface other than loopback is up and running
    // and has an IPv4 or IPv6 address that is not link-local.
    bool networkReachable() override;
    void setNetworkOverride(std::optional<bool> reachable) { override_ = reachable; }

    // The address check openUrl applies: a known scheme (any letter case), something after it,
    // and no spaces or control characters.
    static bool isOpenableUrl(std::string_view url);
    // The interface test networkReachable applies to a getifaddrs list.
    static bool hasUsableInterface(const ifaddrs* list);

private:
    // The system's calendar clock (in a browser, the page's Date.now()).
    std::int64_t deviceUnixMillis() override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    }
    bool spawnAndTrack(const std::vector<std::string>& argv);
    void reapFinished();

    Spawner spawn_;
    std::vector<pid_t> children_;  // launched handlers not yet reaped
    std::optional<bool> override_;
    bool quit_ = false;
};

}  // namespace ilavi
