// Hands a short text to the device for the player to pass on: a browser's share sheet where it
// has one, else the clipboard. SdlShare is the real one (platform/sdl), FakeShare the one
// tests and the headless program use.
#pragma once

#include <string>

namespace ilavi {

enum class ShareOutcome {
    Waiting,    // the device has not answered yet (a share sheet is open)
    Shared,     // a share sheet took the text
    Copied,     // the text is on the clipboard
    Cancelled,  // the player closed the share sheet: no fault
    Failed,     // neither a share sheet nor the clipboard took it
};

class ShareService {
public:
    virtual ~ShareService() = default;

    // Starts handing `text` over. Called while the player's tap is being handled: a browser
    // opens its share sheet, or writes the clipboard, only within a gesture of the player's.
    virtual void share(const std::string& text) = 0;
    // What became of the last share; the same until the next one.
    virtual ShareOutcome outcome() = 0;
    // The address to give a friend with the text: the page's own in a browser (without its
    // query or fragment, which may carry what is no one else's), none on a desktop.
    virtual std::string pageAddress() const { return {}; }
};

}  // namespace ilavi
