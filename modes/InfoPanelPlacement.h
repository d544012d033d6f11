// Puts the explorer's info panel where it hides neither the selected province nor its
// neighbours: in the corner, of the four beside the top buttons, the open list and the shown
// legend, that leaves them all in sight and covers the fewest other provinces. When no corner
// can (a province picked from the list under the list, say), the camera glides to show them
// beside the panel.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace ilavi {

struct MapAsset;
class ViewMap;

class InfoPanelPlacement : public Behaviour {
public:
    ViewMap* mode = nullptr;
    const MapAsset* asset = nullptr;  // the label points and the borders
    // Reference-canvas units: the gap to the screen's edges and to the other panels, the bottom
    // of the top buttons' band, and the right edge of the open list.
    float margin = 0;
    float topBand = 0;
    float clearOfList = 0;
    float glideSeconds = 0.3f;

    void update() override;

    // Where on screen the panel stands (pixels), once placed.
    Rect placedRect() const { return placed_; }

private:
    struct Layout {
        float scale = 1;     // screen pixels per reference unit
        Vec2 screen;         // pixels
        bool listOpen = false;
        Rect legend;         // pixels; empty when hidden
        Vec2 panel;          // reference units
    };
    Layout layout() const;
    // The panel's rectangle on screen in corner `corner` (0 bottom right, 1 bottom left, 2 top
    // right, 3 top left).
    Rect cornerRect(const Layout& l, int corner) const;
    // Whether a screen point is out of sight or under the interface other than the panel.
    bool hidden(const Layout& l, Vec2 p) const;
    std::vector<int> shownWith(int cityNo);
    void place(const Layout& l, int corner);
    void bringIntoView(const Layout& l, const std::vector<int>& cities);

    std::vector<std::vector<int>> neighbours_;  // worked out at the first selection
    int placedFor_ = -1;
    int corner_ = 0;
    Rect placed_;
    bool listWasOpen_ = false, legendWasShown_ = false;
    Vec2 screenWas_;
};

}  // namespace ilavi
