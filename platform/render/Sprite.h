// What a sprite renderer draws: a mesh of triangles in the object's own units (a province),
// or a picture of a given size centred on the object (a background).
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Picture.h"

namespace ilavi {

struct Mesh {
    std::vector<Vec2> triangles;               // three points per triangle
    std::vector<std::vector<Vec2>> outlines;   // closed rings drawn as borders
    // The triangles fill exactly the inside of the rings (even-odd), so a backend may fill the
    // rings instead, in one pass over their edges.
    bool ringsAreTheFill = false;
    Rect bounds;

    // Bounds of the triangles (call after filling them).
    void computeBounds();
};

struct Sprite {
    std::shared_ptr<const Mesh> mesh;
    PicturePtr picture;
    Vec2 pictureSize{1, 1};  // world units, centred on the object

    // Bounds in the object's own units.
    Rect bounds() const;
};

}  // namespace ilavi
