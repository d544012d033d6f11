// Whether the interface is finger-sized: the buttons and list rows a player sees, their gaps and
// their letters, measured on the screen in window points (CSS pixels in a page), for the
// scripts' check on phone sizes.
#pragma once

#include <string>
#include <vector>

namespace ilavi {

class Scene;

struct TouchSizeLimits {
    float height = 0;  // of every button and list row, at least
    float gap = 0;     // between two of them that do not hold one another, at least
    float text = 0;    // every letter's size, at least
};

// What breaks the limits, one "name: what" a fault: every shown button, toggle, field and row
// of a list (the rows a list's window shows, cut or not) against `height` and `gap`, every
// shown text of the canvases against `text`.
std::vector<std::string> touchSizeFaults(const Scene& scene, const TouchSizeLimits& limits);

}  // namespace ilavi
