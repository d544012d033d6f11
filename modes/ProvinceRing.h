// A ring that pulses around a province too small on screen to be seen at once, so the player
// sees where a revealed answer or a found province lies. It is sized in canvas units, so it
// reads alike at every zoom and on every screen; lying in a panel under its widgets, it never
// hides them.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/ui/Graphic.h"

namespace ilavi {

class ProvinceRing : public Component, public CanvasElement {
public:
    std::vector<Vec2> labelPoints;  // by cityNo: the ring's centre, in the bulk of the province
    // A province is small while the longer side of its box on screen is under this (canvas units).
    float smallBelow = 0;
    // Canvas units: the least inner radius, the gap kept between the province's box and the
    // ring, the ring's width and the dark halo on both of its sides (for land and sea alike).
    float radius = 0;
    float clearance = 0;
    float width = 0;
    float haloWidth = 0;
    Color color = colors::yellow;
    Color haloColor{0, 0, 0, 0};
    float pulseSeconds = 1;  // one swell and back
    float pulseSwell = 0;    // the radius grows by this fraction at the height of a pulse
    float holdSeconds = 0;   // how long the ring shows; 0: until hide()

    // Rings the province from now on, while it is small on screen at the zoom of the moment.
    void ringAround(int cityNo);
    void hide();

    void paint(const PaintContext& ctx) const override;

private:
    int cityNo_ = -1;
    float since_ = 0;
};

}  // namespace ilavi
