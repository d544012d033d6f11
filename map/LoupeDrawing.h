// The map's loupe as the player sees it: where the round magnifier goes beside a finger, and
// how it is drawn into a frame's draw list from that frame's own world layer, so that every
// backend shows it as it shows the map.
#pragma once

#include "platform/engine/Math.h"

namespace ilavi {

class DrawList;

// The loupe's look in pixels at 1080 px of screen height; it scales with the screen's height.
// The scene sets it.
struct LoupeLook {
    float diameter = 0;
    float magnification = 1;
    float fingerClearance = 0;  // between the finger and the loupe's rim
    float screenMargin = 0;     // between the rim and the screen's edge
    float frameWidth = 0;
    float edgeWidth = 0;
    float crossArm = 0;  // each arm of the crosshair, from the centre
    float crossGap = 0;  // the centre left open, so the point itself shows
    float crossWidth = 0;
    // How far past the point where its side no longer fits the loupe keeps that side, so a
    // finger trembling there does not make it jump from side to side.
    float sideHysteresis = 0;
    Color frame, edge, cross, crossHalo;
};

struct Circle {
    Vec2 centre;
    float radius = 0;
};

// Which side of the finger the loupe took; None before the first placement.
enum class LoupeSide { None, Above, Left, Right };

// Above the finger; where that would leave the screen at the top, beside it (on the left when
// there is room, else on the right). Always inside the screen as far as the screen allows.
// Given the side it took last, it keeps that side until the finger is `sideHysteresis` past
// where the side stops fitting (clear of the finger by that much less), and notes the side.
Circle placeLoupe(Vec2 finger, Vec2 screen, float scale, const LoupeLook& look, LoupeSide* side = nullptr);

// Draws the map around `world` (the point under the crosshair) `look.magnification` times as
// large as `pixelsPerUnit` shows it, inside `where`, with the frame and the crosshair.
void drawLoupe(DrawList& out, const Circle& where, Vec2 world, float pixelsPerUnit, float scale, const LoupeLook& look);

}  // namespace ilavi
