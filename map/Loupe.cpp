#include "map/Loupe.h"

#include <algorithm>
#include <utility>

#include "map/cityScript.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/physics/HitShape.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"

namespace ilavi {

Loupe::~Loupe() {
    if (state_ == State::Open) scene().removeOverlay(this);
}

bool Loupe::mapShown() const { return map && map->activeInHierarchy() && scene().mainCamera(); }

void Loupe::update() {
    const Input& in = std::as_const(scene()).input();
    if (state_ == State::Open) {
        // A second finger makes it a pinch after all: nothing is chosen.
        if (in.touchCount() >= 2 || !mapShown()) return close();
        if (in.pointerUp()) {
            close();
            tapAt(in.pointerPosition());
        } else if (!in.pointerHeld()) {
            close();
        } else {
            place();
        }
        return;
    }
    // A press and release in one frame is a quick tap; a press the interface took is not the map's.
    if (in.pointerDown() && in.pointerHeld() && !in.pointerTaken() && in.touchCount() <= 1 && mapShown()) {
        state_ = State::Holding;
        pressAt_ = in.pointerPosition();
        pressTime_ = scene().time().time();
        pressCamera_ = scene().mainCamera()->transform().position();
    }
    if (state_ != State::Holding) return;
    // Once the press has moved the map or become a pinch it stays what it became.
    if (!in.pointerHeld() || in.pointerTaken() || in.touchCount() >= 2 || !mapShown() ||
        (in.pointerPosition() - pressAt_).length() > stillPoints * scene().pixelRatio()) {
        state_ = State::Idle;
        return;
    }
    if (scene().time().time() - pressTime_ >= holdSeconds) open();
}

void Loupe::onDisable() { close(); }

void Loupe::open() {
    state_ = State::Open;
    // The rest of the press is the loupe's: the camera stays, and the shape the press went
    // down on hears no release. The tremble allowed while holding has dragged the map a
    // little: it goes back, so that the whole gesture leaves the map where it was.
    scene().input().takePointer();
    scene().mainCamera()->transform().setPosition(pressCamera_);
    // Over everything, the interface included, even a panel shown after the map.
    scene().addOverlay(this);
    side_ = LoupeSide::None;
    place();
}

float Loupe::scale() const {
    return std::max(static_cast<float>(scene().screenHeight()) / kReferenceHeight, canvas ? canvas->fingerScale() : 0.0f);
}

void Loupe::place() {
    const Vec2 screen{static_cast<float>(scene().screenWidth()), static_cast<float>(scene().screenHeight())};
    placement_ = placeLoupe(scene().input().pointerPosition(), screen, scale(), look, &side_);
}

void Loupe::close() {
    state_ = State::Idle;
    scene().removeOverlay(this);
}

void Loupe::tapAt(Vec2 screen) {
    const Vec2 world = scene().mainCamera()->screenToWorldPoint(screen).xy();
    HitShape* shape = Physics::shapeForPress(scene(), world, scene().mainCamera()->pixelsPerUnit());
    if (!shape || shape->gameObject().parent() != map) return;
    if (auto* city = shape->gameObject().getComponent<cityScript>()) city->reportTap();
}

void Loupe::paint(DrawList& out) {
    const Camera& cam = *scene().mainCamera();
    const Vec2 finger = scene().input().pointerPosition();
    drawLoupe(out, placement_, cam.screenToWorldPoint(finger).xy(), cam.pixelsPerUnit(), scale(), look);
}

}  // namespace ilavi
