// The menu's panel of the daily tour: whether today's is done (with its result) and the streak
// of days played, beside its start button. It reads the records anew whenever the menu shows
// and when the day changes while the menu is open.
#pragma once

#include <cstdint>

#include "platform/engine/Component.h"

namespace ilavi {

class GameObject;

class DailyPanel : public Behaviour {
public:
    GameObject* statusText = nullptr;  // "Bugün oynanmadı", or today's result: "Bugün: 8/10 · 00:41:23"
    GameObject* streakText = nullptr;  // "Seri: 4 gün"

    void onEnable() override { refresh(); }
    void update() override;
    void refresh();

private:
    std::int64_t shownDay_ = INT64_MIN;
};

}  // namespace ilavi
