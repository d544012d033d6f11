// Shows a map label only while it can be read and nothing covers it: its letters big enough on
// screen (the labels are sized in world units, so small provinces' names come in as the player
// zooms), not so big that an overview's label fills the view close up, never under a panel of
// the interface, and never under a label of the group drawn over it.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace ilavi {

class Canvas;
class GameObject;

// On the group of labels (its children's WorldText); the sizes are the scene's.
class LabelReadability : public Behaviour {
public:
    float readablePx = 0;   // letter height in reference-canvas pixels, at least
    float minScreenPx = 0;  // and never smaller than this many screen pixels
    float largestPx = 0;    // hidden above this letter height (reference pixels); 0: no limit
    // Turns reference pixels into the screen's (its scale follows the screen's shorter side, so
    // a portrait window reads as a landscape one does); without it, the screen's height does.
    const Canvas* canvas = nullptr;
    std::vector<const GameObject*> covers;     // panels no label shows through while shown
    LabelReadability* over = nullptr;  // the group drawn over this one

    void update() override;
    // Decides, for this frame, which of the group's labels show.
    void refresh();
    // The screen boxes of the labels showing now.
    const std::vector<Rect>& shownBoxes() const { return shown_; }

private:
    std::vector<float> widthPerSize_;  // by child, measured the first time
    std::vector<Rect> shown_;
};

}  // namespace ilavi
