// Plays a controller's states on its object, on the scene's frame clock (in update()).
//
// When it binds to a controller (at wake-up, or when one is attached later) it notes the resting
// value of everything the controller animates. Each frame the current state's clip is sampled;
// a value the controller animates but the current clip does not is held at rest, so an idle
// state shows the object as it was built. play() restarts a state from its beginning, even the
// one playing. setBool() changes a parameter; the transitions are checked each frame. At the
// end of a clip its end events run (state's, then this animator's), then its `next` state, if
// any, is entered. rebind() puts every animated value back to rest, the parameters to their
// defaults and the animator into the entry state, whose first pose shows at the next update.
// Hiding the object (or disabling the animator) returns it to the entry state without touching
// the values; it plays from there when shown again.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/engine/Component.h"
#include "platform/ui/Event.h"

namespace ilavi {

class CanvasGroup;
class RectTransform;

class Animator : public Behaviour {
public:
    Animator() = default;
    explicit Animator(AnimatorControllerPtr controller) : controller_(std::move(controller)) {}
    // A copy plays the same controller with the same parameters, bound to its own object.
    Animator(const Animator& other);

    float speed = 1;
    // Called at the end of every clip this animator plays, with the state's name.
    Event<const std::string&> onStateEnd;

    // Attaches a controller (at run time too) and enters its entry state.
    void setController(AnimatorControllerPtr controller);
    const AnimatorControllerPtr& controller() const { return controller_; }

    // Plays a state from its start; an unknown name changes nothing.
    void play(const std::string& state);
    bool getBool(const std::string& name) const;
    void setBool(const std::string& name, bool value);
    void rebind();

    // The state being played ("" without a controller), how far its clip is (0..1; a looping
    // clip starts again at 0) and whether it is still running.
    const std::string& currentState() const;
    float normalizedTime() const;
    bool isPlaying() const;

    void awake() override;
    void update() override;
    void onDisable() override;

private:
    struct ColorSlot {
        Color* color;
        Color rest;
    };
    void bind();
    void captureRest();
    void restoreRest();
    void enter(int state, bool show = true);
    void sample(float t);
    bool takeTransition();
    void resetParameters();
    const AnimatorState* current() const;

    AnimatorControllerPtr controller_;
    std::vector<std::pair<std::string, bool>> params_;
    bool paramsSet_ = false;
    bool bound_ = false;
    int state_ = -1;
    float time_ = 0;
    bool ended_ = false;
    bool fresh_ = false;  // entered a state and not yet updated in it
    std::uint64_t generation_ = 0;  // counts state entries, to notice a change made by an event

    // Resting values of what the controller animates.
    bool restScaleSet_ = false, restPositionSet_ = false, restAlphaSet_ = false;
    Vec3 restScale_;
    Vec3 restPosition_;
    RectTransform* rect_ = nullptr;
    CanvasGroup* group_ = nullptr;
    float restGroupAlpha_ = 1;
    std::vector<ColorSlot> colors_;
};

}  // namespace ilavi
