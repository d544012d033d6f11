// The end panel's Paylaş: the running mode's finished game as a short text (rules/ShareText),
// with the page's address in a browser, handed to the device's share sheet or clipboard
// (ShareService), and a short word on what became of it: "Kopyalandı" for a copy, nothing when
// a share sheet took it or the player closed the sheet, and a failure in so many words.
#pragma once

#include "platform/engine/Component.h"

namespace ilavi {

class GameObject;

class ShareButtonScript : public Behaviour {
public:
    GameObject* statusText = nullptr;  // the word, shown for statusSeconds
    GameObject* makesRoom = nullptr;   // hidden while the word shows in its place (the panel's note)
    float statusSeconds = 2.5f;

    // Paylaş's action: must run within the player's tap (a browser allows a share only then).
    void shareButtonPressed();

    void update() override;
    void onDisable() override;

private:
    void say(const char* word);
    void quiet();

    bool waiting_ = false;  // a share sheet is open: Paylaş waits for it
    float shownSince_ = 0;
    bool showing_ = false;
};

}  // namespace ilavi
