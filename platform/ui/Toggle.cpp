/*
 * Keeps a switch's state, graphic and group in step. Clicks and setters go through set, which
 * stores the state before telling the group, then the listeners. Toggle and group hold plain
 * pointers to each other, so each destructor unlinks the other side.
 */
#include "platform/ui/Toggle.h"

#include <algorithm>

#include "platform/ui/Graphic.h"

namespace ilavi {

// isOn_ is copied before the group is joined, so a copy of a grouped toggle that is on comes out
// off.
Toggle::Toggle(const Toggle& other)
    : Selectable(other), graphic(other.graphic), onValueChanged(other.onValueChanged), isOn_(other.isOn_) {
    setGroup(other.group_);
}

Toggle::~Toggle() { setGroup(nullptr); }

void Toggle::setIsOn(bool on) { set(on, true); }
// Silent for this toggle only: those the group turns off still notify.
void Toggle::setIsOnWithoutNotify(bool on) { set(on, false); }

void Toggle::set(bool on, bool notify) {
    if (isOn_ == on) return;
    isOn_ = on;
    showGraphic();
    if (on && group_) group_->turnOthersOff(*this);
    if (notify) onValueChanged.invoke(on);
}

void Toggle::setGroup(ToggleGroup* group) {
    if (group_ == group) return;
    if (group_) std::erase(group_->toggles_, this);
    group_ = group;
    if (!group_) return;
    if (isOn_ && group_->anyTogglesOn()) {
        isOn_ = false;
        showGraphic();
    }
    group_->toggles_.push_back(this);
}

void Toggle::awake() { showGraphic(); }

void Toggle::clicked() {
    if (isOn_ && group_ && !group_->allowSwitchOff) return;
    setIsOn(!isOn_);
}

void Toggle::showGraphic() const {
    if (graphic) graphic->enabled = isOn_;
}

ToggleGroup::~ToggleGroup() {
    for (Toggle* t : toggles_) t->group_ = nullptr;
}

Toggle* ToggleGroup::activeToggle() const {
    for (Toggle* t : toggles_)
        if (t->isOn()) return t;
    return nullptr;
}

void ToggleGroup::turnOthersOff(Toggle& on) {
    // Walks a copy, since listeners run by setIsOn may change toggles_.
    auto members = toggles_;
    for (Toggle* t : members)
        if (t != &on) t->setIsOn(false);
}

}  // namespace ilavi
