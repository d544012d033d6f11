// A menu card's choice of what its start buttons play: the elimination card's whole country or
// one of the seven regions. Two arrows step through the choices, round and round; the card's
// heading, description, start buttons and best times follow the one shown.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace ilavi {

class GameObject;
class StartGameButton;

class PlayChooser : public Behaviour {
public:
    struct Choice {
        std::string name;  // between the arrows: "Tüm Türkiye", "Marmara"
        std::string heading, description;
        std::vector<int> modes;            // the mode number each start button starts, in order
        std::vector<std::string> captions;  // and its caption
        std::vector<GameObject*> records;  // the best-time labels shown with it
    };
    std::vector<Choice> choices;
    std::vector<StartGameButton*> startButtons;
    GameObject* nameLabel = nullptr;
    GameObject* headingLabel = nullptr;
    GameObject* descriptionLabel = nullptr;

    int current() const { return current_; }
    void choose(int index);
    void next() { choose(current_ + 1); }
    void previous() { choose(current_ - 1); }

private:
    int current_ = 0;
};

}  // namespace ilavi
