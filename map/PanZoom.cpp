/*
 * Moves the main camera over the map by drag, wheel, pinch, fling and timed glide, keeping the
 * view inside the map's box. start() measures the box into mapArea before the first fit resizes
 * it, and later fits work from that measurement. Each update() refits if the screen changed size,
 * advances a glide, and then, only while panAndZoomOn is set, handles zoom, drag, clamping and
 * fling in that order. touchStart is the world point the drag keeps under the finger; positions
 * and times are parallel queues from which the fling's speed is taken.
 */
#include "map/PanZoom.h"

#include <algorithm>
#include <optional>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "shell/BackgroundScript.h"
#include "shell/GameManager.h"

namespace ilavi {

namespace {
Camera& camera(const PanZoom& p) { return *p.scene().mainCamera(); }
// Null when the manager, the map or its box is absent; callers then skip the fit or return no
// view.
BoxCollider* mapBox() {
    GameManager* gm = GameManager::instance;
    return gm && gm->map ? gm->map->getComponent<BoxCollider>() : nullptr;
}
}  // namespace

float PanZoom::aspect() const {
    return static_cast<float>(scene().screenWidth()) / static_cast<float>(scene().screenHeight());
}

Vec3 PanZoom::worldAt(Vec2 screen) const { return camera(*this).screenToWorldPoint(screen); }
Vec3 PanZoom::worldUnderPointer() const { return worldAt(scene().input().pointerPosition()); }

void PanZoom::start() {
    BoxCollider* box = mapBox();
    if (!box) return;
    // Must be read before fitZoomToScreen(), which overwrites the box's size with that of the
    // view.
    Rect b = box->worldBounds();
    mapArea = {b.w, b.h};
    fitZoomToScreen();
    setCameraToStartState();
    if (GameManager::instance->backgroundScript) GameManager::instance->backgroundScript->scaleBackground();
    GameManager::instance->map->setActive(false);
    panAndZoomOn = false;
}

// For an area of 20 by 10, a screen of aspect 2.5 gives max(5, 20 / 5) = 5, set by the height; a
// square one gives max(5, 20 / 2) = 10, set by the width. The screen size is noted so that
// update() can tell when to fit again.
void PanZoom::fitZoomToScreen() {
    BoxCollider* box = mapBox();
    if (!box) return;
    fittedWidth = scene().screenWidth();
    fittedHeight = scene().screenHeight();
    // The smallest view that holds the whole map area: on a screen wider than the area the
    // view's height is the area's (sea on both ends), on a narrower one its width is. Fitting
    // the width alone would crop the bands above and below the land on a wide phone.
    zoomMax = std::max(mapArea.y * 0.5f, mapArea.x / (2 * aspect()));
    // From now on the box is exactly the view at zoomMax: no panning when fully zoomed out.
    box->size = {2 * zoomMax * aspect(), 2 * zoomMax};
}

void PanZoom::refit() {
    Camera& cam = camera(*this);
    // Asked before the fit changes zoomMax: a view that showed the whole map goes on showing it,
    // while a closer one keeps its size within the new range.
    const bool wholeMap = cam.orthographicSize >= zoomMax;
    fitZoomToScreen();
    if (wholeMap)
        setCameraToStartState();
    else
        cam.orthographicSize = std::clamp(cam.orthographicSize, zoomMin, zoomMax);
    clampToLimits();
    if (GameManager::instance && GameManager::instance->backgroundScript)
        GameManager::instance->backgroundScript->scaleBackground();
}

void PanZoom::returnHome() {
    panAndZoomOn = false;
    setCameraToStartState();
}

void PanZoom::setCameraToStartState() {
    Camera& cam = camera(*this);
    // Ends any glide, which would otherwise pull the camera away again on the next update.
    glideSeconds_ = 0;
    cam.orthographicSize = zoomMax;
    Vec3 mapPos = GameManager::instance && GameManager::instance->map
                      ? GameManager::instance->map->transform().position()
                      : Vec3{};
    Vec3 p = cam.transform().position();
    cam.transform().setPosition({mapPos.x, mapPos.y, p.z});
    // Drops the drag's history, so a release after the jump cannot fling the map from samples
    // taken before it.
    positions.clear();
    times.clear();
}

// A positive increment zooms in. Moving the camera by increment / size of the way to the target
// keeps that point at the same place on the screen: at size 5, with the target 2 units away, an
// increment of 1 moves the camera 0.4, and 1.6 / 4 equals 2 / 5.
void PanZoom::zoom(Vec3 zoomTowards, float increment) {
    Camera& cam = camera(*this);
    float s = cam.orthographicSize;
    // At either end of the range only the size changes, so the camera does not creep towards the
    // pointer when it can zoom no further. The exact comparison works because the clamp below
    // returns the limit itself.
    if (s != zoomMin && s != zoomMax) {
        Vec3 p = cam.transform().position();
        float k = increment / s;
        cam.transform().setPosition({p.x + (zoomTowards.x - p.x) * k, p.y + (zoomTowards.y - p.y) * k, p.z});
    }
    cam.orthographicSize = std::clamp(cam.orthographicSize - increment, zoomMin, zoomMax);
}

// How far the camera may be from the world origin on each axis: half the box less half the view. A
// 20 by 10 box seen at size 3 and aspect 2 allows 10 - 6 = 4 across and 5 - 3 = 2 up. Zero or less
// means there is no room to move.
Vec2 PanZoom::limits() const {
    BoxCollider* box = mapBox();
    Rect b = box ? box->worldBounds() : Rect{};
    float s = camera(*this).orthographicSize;
    return {b.w / 2 - s * aspect(), b.h / 2 - s};
}

void PanZoom::clampToLimits() {
    Camera& cam = camera(*this);
    Vec2 lim = limits();
    Vec3 p = cam.transform().position();
    // std::clamp needs lo <= hi; a view larger than the box pins the camera to the centre.
    auto clampSym = [](float v, float l) { return l <= 0 ? 0.0f : std::clamp(v, -l, l); };
    cam.transform().setPosition({clampSym(p.x, lim.x), clampSym(p.y, lim.y), p.z});
}

std::optional<ViewBounds> PanZoom::viewBounds() const {
    BoxCollider* box = mapBox();
    if (!box) return std::nullopt;
    const Rect b = box->worldBounds();
    return ViewBounds{{static_cast<float>(scene().screenWidth()), static_cast<float>(scene().screenHeight())},
                      zoomMin, zoomMax, {b.w, b.h}};
}

std::optional<CameraView> PanZoom::viewShowing(const Rect& world, const Rect& free) const {
    const std::optional<ViewBounds> bounds = viewBounds();
    if (!bounds) return std::nullopt;
    const Camera& cam = camera(*this);
    // The camera's present centre and size go in as well, so the answer depends on the current
    // view; viewFitting() works from the bounds alone.
    return frameBox(world, free, {cam.transform().position().xy(), cam.orthographicSize}, *bounds);
}

std::optional<CameraView> PanZoom::viewFitting(const Rect& world, const Rect& free) const {
    const std::optional<ViewBounds> bounds = viewBounds();
    return bounds ? fitBox(world, free, *bounds) : std::nullopt;
}

void PanZoom::glideTo(const CameraView& to, float seconds) {
    Camera& cam = camera(*this);
    if (auto* body = gameObject().getComponent<Body>()) body->velocity = {};
    glideFrom_ = cam.transform().position().xy();
    glideFromSize_ = cam.orthographicSize;
    glideTo_ = to.centre;
    glideToSize_ = to.size;
    glideStart_ = scene().time().time();
    // Zero seconds marks that no glide is running and would divide by zero in glide(), so even an
    // immediate move gets a tiny duration.
    glideSeconds_ = std::max(seconds, 1e-4f);
    glide();
}

bool PanZoom::bringIntoView(const Rect& world, const Rect& free, float seconds) {
    const std::optional<CameraView> to = viewShowing(world, free);
    if (to) glideTo(*to, seconds);
    return to.has_value();
}

void PanZoom::glide() {
    if (!isGliding()) return;
    const float t = std::clamp((scene().time().time() - glideStart_) / glideSeconds_, 0.0f, 1.0f);
    // Fast at first, slowing towards the end: halfway through the time, k is 1 - 0.25 = 0.75.
    const float k = 1 - (1 - t) * (1 - t);  // eases out
    Camera& cam = camera(*this);
    const Vec3 p = cam.transform().position();
    const Vec2 at = glideFrom_ + (glideTo_ - glideFrom_) * k;
    cam.orthographicSize = glideFromSize_ + (glideToSize_ - glideFromSize_) * k;
    cam.transform().setPosition({at.x, at.y, p.z});
    // Cleared only after the step with k = 1 has been applied, so the camera reaches its target
    // first.
    if (t >= 1) glideSeconds_ = 0;
}

void PanZoom::update() {
    // A window resized, a phone turned: whether or not the map is being moved.
    if (mapBox() && scene().screenWidth() > 0 && scene().screenHeight() > 0 &&
        (scene().screenWidth() != fittedWidth || scene().screenHeight() != fittedHeight)) {
        // The glide's target was worked out for the old screen size, so it is dropped before
        // refitting.
        glideSeconds_ = 0;
        refit();
    }
    // A press takes the map back from a glide, where it is, so the press can still be a tap.
    if (scene().input().pointerDown()) glideSeconds_ = 0;
    // Comes before the panAndZoomOn test, so a glide runs even while gestures are switched off.
    glide();
    if (!panAndZoomOn) return;
    const Input& in = scene().input();
    Camera& cam = camera(*this);
    float now = scene().time().time();

    zoom(worldUnderPointer(), in.wheelTaken() ? 0 : in.wheel() * 3);

    if (in.touchCount() == 2) {
        const Touch& t0 = in.touch(0);
        const Touch& t1 = in.touch(1);
        // Where the two fingers were a frame ago; comparing the distances then and now gives the
        // spread.
        Vec2 p0 = t0.position - t0.deltaPosition, p1 = t1.position - t1.deltaPosition;
        // Counted in window points: the same spread of the fingers zooms as far on any screen.
        const float spread = ((t0.position - t1.position).length() - (p0 - p1).length()) / scene().pixelRatio();
        // Fingers moving apart give a positive spread and zoom in: 20 points further apart make
        // 0.2 times zoomSpeed.
        float increment = spread * 0.01f * zoomSpeed;
        Vec3 w0 = worldAt(t0.position), w1 = worldAt(t1.position);
        zoom({(w0.x + w1.x) / 2, (w0.y + w1.y) / 2, (w0.z + w1.z) / 2}, increment);
        // A finger that has just landed can shift the pointer's position, so the drag is anchored
        // afresh to keep the map from jumping.
        if (t0.phase == TouchPhase::Began || t1.phase == TouchPhase::Began) touchStart = worldUnderPointer();
    }

    // A press the interface took is the interface's: it neither pans nor flings the map.
    const bool mapPress = !in.pointerTaken();
    if (in.pointerDown() && mapPress) {
        if (Body* body = gameObject().getComponent<Body>()) body->velocity = {};
        touchStart = worldUnderPointer();
        positions = {};
        times = {};
        positions.push_back(cam.transform().position());
        times.push_back(now);
    }

    if (in.pointerHeld() && mapPress) {
        Vec3 w = worldUnderPointer();
        Vec3 p = cam.transform().position();
        // Shifts the camera by the gap between the anchor and the point now under the pointer:
        // anchor x 3 and pointer over x 2 move it by +1, which brings 3 back under the finger.
        // This follows the zooms, so it also corrects for them.
        cam.transform().setPosition({p.x + touchStart.x - w.x, p.y + touchStart.y - w.y, p.z});
        positions.push_back(cam.transform().position());
        times.push_back(now);
        // Keeps the last 0.1 s of the drag, so the fling follows the final movement. Both queues
        // are popped together to stay paired, and the sample just added always survives.
        while (!times.empty() && times.front() < now - 0.1f) {
            times.pop_front();
            positions.pop_front();
        }
    }

    // After every move above and before the fling, which needs to know whether the camera ended up
    // on a limit.
    clampToLimits();

    if (in.pointerUp() && mapPress && !positions.empty() && !times.empty()) {
        Vec2 lim = limits();
        Vec3 p = cam.transform().position();
        Vec2 v{};
        float dt = now - times.front();
        // Average speed since the oldest sample kept: 0.5 units in 0.1 s is 5 units a second. A
        // press released at the same clock time has dt 0 and no speed.
        if (dt > 0) v = Vec2{p.x - positions.front().x, p.y - positions.front().y} / dt;
        // An axis on its limit, or with no room at all, gets no push, while the other axis can
        // still fling.
        if (!(p.x > -lim.x && p.x < lim.x)) v.x = 0;
        if (!(p.y > -lim.y && p.y < lim.y)) v.y = 0;
        Vec2 force = Vec2{std::clamp(v.x, -30.0f, 30.0f), std::clamp(v.y, -30.0f, 30.0f)} * adjustmentFloat;
        if (Body* body = gameObject().getComponent<Body>()) body->addForce(force, ForceMode::Force);
    }

    if (in.touchCount() == 2) {
        const Touch& t0 = in.touch(0);
        const Touch& t1 = in.touch(1);
        // When one finger of a pinch lifts, the drag goes on from the one that stays, so the
        // anchor moves to the point under it.
        if (t0.phase == TouchPhase::Ended) touchStart = worldAt(t1.position);
        if (t1.phase == TouchPhase::Ended) touchStart = worldAt(t0.position);
    }
}

}  // namespace ilavi
