// A delayed sequence: steps run one after another with waits in game time between them.
// Built here, started by a behaviour (Behaviour::startSequence), run by the scene each frame.
#pragma once

#include <functional>
#include <vector>

namespace ilavi {

class Sequence {
public:
    // A step: runs when the sequence reaches it.
    Sequence& then(std::function<void()> step) {
        items_.push_back({std::move(step), 0.0f});
        return *this;
    }
    // Waits this many seconds of game time; what follows runs on the first frame at or after it.
    Sequence& wait(float seconds) {
        items_.push_back({nullptr, seconds});
        return *this;
    }
    bool empty() const { return items_.empty(); }

private:
    friend class Scene;
    struct Item {
        std::function<void()> step;
        float wait;
    };
    std::vector<Item> items_;
};

}  // namespace ilavi
