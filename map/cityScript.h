// One province shape on the map: its facts, and telling a tap on it from a drag of the map.
// A tap is a press and release with the camera standing still; it is reported to the running
// mode as cityClicked(cityNo).
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Sequence.h"

namespace ilavi {

class cityScript : public Behaviour {
public:
    int cityNo = 0;
    std::string cityName;
    std::string region;
    std::string phoneCode;
    std::string population;
    std::string area;
    std::string famousWith;
    bool isCityClickable = true;

    void start() override;
    void onPointerDown() override;
    void onPointerUp() override;
    // Reports a tap on this province to the running mode, if the map and the province take
    // taps now: what a press and release without a drag end in, and what the loupe's lift does.
    void reportTap();

    // Removes this shape's object (for animations of copies).
    void destroy();
    // The wrong-choice flash: red now, the base colour 0.2 s later. The caller starts it on this
    // behaviour with startSequence.
    Sequence wrongChoiceAnim();

private:
    Vec3 firstCamPosition;
};

}  // namespace ilavi
