// Puts the explorer's info panel in the bottom corner away from the selected province, so the
// province stays in sight; on the left it keeps clear of the open province list.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace ilavi {

class ViewMap;

class InfoPanelPlacement : public Behaviour {
public:
    ViewMap* mode = nullptr;
    std::vector<Vec2> labelPoints;  // by cityNo
    float margin = 0;
    float clearOfList = 0;  // left edge beside the open list

    void update() override;

private:
    int placedFor_ = -1;
    bool onLeft_ = false;
};

}  // namespace ilavi
