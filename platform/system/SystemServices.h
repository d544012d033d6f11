// What the game asks of the device beyond the scene: open a web page, quit, keep the stores,
// whether the network is reachable, and the wall clock. DesktopSystem is the real one, FakeSystem the one tests
// use.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ilavi {

class SystemServices {
public:
    virtual ~SystemServices() = default;

    // Hands an http://, https:// or file:// address to the system's default handler without
    // waiting for it. False when the address is refused or the handler could not be started.
    virtual bool openUrl(const std::string& url) = 0;

    // Whether the game may end itself: a browser's page cannot (its tab is the player's).
    virtual bool canQuit() const { return true; }
    // Asks the main loop to end after the current frame.
    virtual void requestQuit() = 0;
    virtual bool quitRequested() const = 0;

    // A finished game leaves the player records and a history to lose: asks, once, that the
    // stores be kept when the device runs short of space (a browser may clear a page's storage
    // unless the page asked for it to be persistent). Plain files on a disk are kept anyway.
    virtual void askToKeepStores() {}

    // Whether the device has any network it could reach the leaderboard through right now.
    virtual bool networkReachable() = 0;

    // The wall clock: milliseconds since 1970-01-01 00:00 UTC. What day it is comes from here
    // (the frame clock counts from the start of the run, not the calendar).
    std::int64_t unixMillis() { return setClock_ ? *setClock_ : deviceUnixMillis(); }
    // A time a script or a test gives: unixMillis() reads it until it is set again; nullopt
    // gives back the device's clock.
    void setClock(std::optional<std::int64_t> unixMillis) { setClock_ = unixMillis; }

protected:
    virtual std::int64_t deviceUnixMillis() = 0;

private:
    std::optional<std::int64_t> setClock_;
};

}  // namespace ilavi
