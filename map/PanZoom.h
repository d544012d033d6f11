// Moves the main camera over the map: drag to pan (the map point under the pointer stays under
// it), pinch and wheel to zoom towards the fingers or the pointer, a fling that glides on the
// camera's body, and a clamp that keeps the view inside the map box every frame. The whole-map
// view shows all of the map box the scene made, whatever the screen's shape, and is fitted
// again, with the pan limits and the background, whenever the screen's size changes.
#pragma once

#include <deque>
#include <optional>

#include "map/ViewFraming.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "shell/CameraHome.h"

namespace ilavi {

class PanZoom : public CameraHome {
public:
    float adjustmentFloat = 1;
    float zoomMin = 1;
    float zoomMax = 5;
    float zoomSpeed = 1;
    float buttonZoomSpeed = 1;
    std::deque<Vec3> positions;
    bool panAndZoomOn = false;

    void start() override;
    void update() override;

    // Whole map in view, camera over the map object, drag samples dropped.
    void setCameraToStartState();
    void returnHome() override;
    // One zoom step towards a world point; positive increments zoom in.
    void zoom(Vec3 zoomTowards, float increment);
    // Holds the camera inside the pan limits of the current view size.
    void clampToLimits();
    // Glides the view in `seconds` so that the world box lies inside the screen rectangle
    // `free` (pixels), panning if that is enough and zooming as little as it must; a press
    // stops the glide where it is. false, and the view left alone, when no view can.
    bool bringIntoView(const Rect& world, const Rect& free, float seconds);
    // The view bringIntoView would glide to, if there is one.
    std::optional<CameraView> viewShowing(const Rect& world, const Rect& free) const;
    // The closest view with the world box inside `free`, in its middle (see fitBox).
    std::optional<CameraView> viewFitting(const Rect& world, const Rect& free) const;
    void glideTo(const CameraView& to, float seconds);
    bool isGliding() const { return glideSeconds_ > 0; }

private:
    // The screen, the zoom range and the map box, as the framings need them.
    std::optional<ViewBounds> viewBounds() const;
    Vec3 worldUnderPointer() const;
    Vec3 worldAt(Vec2 screen) const;
    float aspect() const;
    Vec2 limits() const;

    // zoomMax and the map box for the screen's current size.
    void fitZoomToScreen();
    // After a change of size: the same view where it can be (the whole map stays the whole map).
    void refit();

    Vec3 touchStart;
    std::deque<float> times;
    Vec2 mapArea;  // the map box as the scene made it
    void glide();
    Vec2 glideFrom_, glideTo_;
    float glideFromSize_ = 0, glideToSize_ = 0, glideStart_ = 0, glideSeconds_ = 0;
    int fittedWidth = 0, fittedHeight = 0;
};

}  // namespace ilavi
