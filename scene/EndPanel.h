// The end screen of a quiz mode: a back button, the summary card (a heading, a line under it,
// the mode's summary label, a note, the play-again button and Paylaş) beside the mode's
// leaderboard list. Every mode's end panel is built by it, so they look alike.
#pragma once

#include <functional>
#include <string>

namespace ilavi {

class Scene;
class GameObject;

struct EndPanelTexts {
    std::string title;
    std::string subtitle;
    std::string note;  // small print at the foot of the card
    bool leaderboard = true;  // without it the card stands alone, in the middle
    bool share = true;        // Paylaş beside the play-again button, telling the running mode's game
};

struct EndPanel {
    GameObject* endText = nullptr;      // the summary label; its letters shrink until the text fits
    GameObject* subtitle = nullptr;     // the line under the heading
    GameObject* note = nullptr;         // the small print at the card's foot
    GameObject* scrollPanel = nullptr;  // the list's row template (none without a leaderboard)
    GameObject* loadingText = nullptr;  // the list's loading label
};

// Fills `end` (a full-screen panel). `onBack` is the back button's action ("endBackButton"),
// `onPlayAgain` that of "Tekrar Oyna" ("playAgainButton").
EndPanel buildEndPanel(Scene& scene, GameObject& end, const EndPanelTexts& texts, std::function<void()> onBack,
                       std::function<void()> onPlayAgain);

}  // namespace ilavi
