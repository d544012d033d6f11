// An on/off switch, and the group that keeps its toggles mutually exclusive: turning one on
// turns the others off. A group without allowSwitchOff keeps its toggle on when it is clicked
// again (a choice among backgrounds); it may still start with none on.
#pragma once

#include <vector>

#include "platform/ui/Event.h"
#include "platform/ui/Selectable.h"

namespace ilavi {

class Graphic;
class ToggleGroup;

class Toggle : public Selectable {
public:
    Toggle() = default;
    Toggle(const Toggle& other);
    ~Toggle() override;

    // Shown while on (a check mark), hidden while off.
    Graphic* graphic = nullptr;
    // Called with the new state whenever it changes (by a click, from code, or by the group).
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);

    ToggleGroup* group() const { return group_; }
    // Joins a group (nullptr: leaves it). A toggle that is on joining a group that already has
    // one on is turned off, silently.
    void setGroup(ToggleGroup* group);

    void awake() override;

protected:
    void clicked() override;

private:
    friend class ToggleGroup;
    void set(bool on, bool notify);
    void showGraphic() const;

    bool isOn_ = false;
    ToggleGroup* group_ = nullptr;
};

class ToggleGroup : public Component {
public:
    ToggleGroup() = default;
    ToggleGroup(const ToggleGroup& other) : Component(other), allowSwitchOff(other.allowSwitchOff) {}
    ToggleGroup& operator=(const ToggleGroup&) = delete;
    ~ToggleGroup() override;

    bool allowSwitchOff = false;

    const std::vector<Toggle*>& toggles() const { return toggles_; }
    bool anyTogglesOn() const { return activeToggle() != nullptr; }
    Toggle* activeToggle() const;

private:
    friend class Toggle;
    void turnOthersOff(Toggle& on);
    std::vector<Toggle*> toggles_;
};

}  // namespace ilavi
