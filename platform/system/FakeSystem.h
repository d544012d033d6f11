// System services for tests: records what the game asked for and answers what the test says.
#pragma once

#include "platform/system/SystemServices.h"

#include <string>
#include <vector>

namespace ilavi {

class FakeSystem : public SystemServices {
public:
    bool openUrl(const std::string& url) override {
        openedUrls.push_back(url);
        return true;
    }
    bool canQuit() const override { return quittable; }
    void requestQuit() override { quit = true; }
    bool quitRequested() const override { return quit; }
    bool networkReachable() override { return reachable; }
    void askToKeepStores() override { ++keepStoresAsked; }
    // A fixed day unless the test sets the clock: 2026-06-15 12:00 UTC.
    std::int64_t deviceUnixMillis() override { return 1'781'524'800'000; }

    std::vector<std::string> openedUrls;  // every address passed to openUrl, in order
    bool quit = false;
    int keepStoresAsked = 0;  // calls of askToKeepStores
    bool quittable = true;
    bool reachable = true;
};

}  // namespace ilavi
