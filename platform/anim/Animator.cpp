/*
 * Turns a controller's states into values written on one object. bind() stores the rest values,
 * copies the parameters and enters state 0; update() then takes a transition or advances the clip,
 * and sample() writes the pose. Rest values must be stored before a pose is written, because
 * sample() computes from them and not from what the object shows. States are entered through
 * enter(), which raises generation_ so that update() can tell when a callback has moved the
 * animator on.
 */
#include "platform/anim/Animator.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace ilavi {

namespace {
const std::string kNoState;
}  // namespace

// bound_, the rest values and the component pointers stay at their defaults: colors_ points into
// the original's components, so a copy must capture its own when it binds.
Animator::Animator(const Animator& other)
    : Behaviour(other),
      speed(other.speed),
      onStateEnd(other.onStateEnd),
      controller_(other.controller_),
      params_(other.params_),
      paramsSet_(other.paramsSet_) {}

void Animator::setController(AnimatorControllerPtr controller) {
    controller_ = std::move(controller);
    paramsSet_ = false;
    state_ = -1;
    if (!bound_) {
        bind();
        return;
    }
    captureRest();
    resetParameters();
    enter(0);
}

void Animator::bind() {
    if (bound_ || !controller_) return;
    bound_ = true;
    captureRest();
    // Values given to setBool() before the first bind survive, since that call has already copied
    // the defaults and set paramsSet_.
    if (!paramsSet_) resetParameters();
    enter(0);
}

void Animator::resetParameters() {
    params_.clear();
    if (controller_) params_ = controller_->parameters;
    paramsSet_ = true;
}

void Animator::captureRest() {
    GameObject& o = gameObject();
    rect_ = o.getComponent<RectTransform>();
    // Rest values are captured once. A controller attached later may find the object in
    // mid-animation, and reading it again would make that pose the new rest.
    if (!restScaleSet_ && controller_->animatesScale()) {
        restScaleSet_ = true;
        restScale_ = o.transform().localScale();
    }
    if (!restPositionSet_ && controller_->animatesPosition()) {
        restPositionSet_ = true;
        restPosition_ = rect_ ? Vec3(rect_->anchoredPosition) : o.transform().localPosition();
    }
    bool alpha = controller_->animatesAlpha(), color = controller_->animatesColor();
    if (!restAlphaSet_ && alpha) {
        restAlphaSet_ = true;
        if ((group_ = o.getComponent<CanvasGroup>())) restGroupAlpha_ = group_->alpha;
    }
    // Without a CanvasGroup, alpha is applied to the color of each graphic and sprite, so these
    // are collected even when no clip tints them.
    if (colors_.empty() && ((alpha && !group_) || color)) {
        o.forEachComponent([&](Component& c) {
            if (auto* g = dynamic_cast<Graphic*>(&c)) colors_.push_back({&g->color, g->color});
            if (auto* s = dynamic_cast<SpriteRenderer*>(&c)) colors_.push_back({&s->color, s->color});
        });
    }
}

void Animator::restoreRest() {
    Transform& t = transform();
    if (restScaleSet_) t.setLocalScale(restScale_);
    if (restPositionSet_) {
        if (rect_)
            rect_->anchoredPosition = restPosition_.xy();
        else
            t.setLocalPosition(restPosition_);
    }
    if (group_) group_->alpha = restGroupAlpha_;
    for (auto& slot : colors_) *slot.color = slot.rest;
}

const AnimatorState* Animator::current() const {
    if (!controller_ || state_ < 0 || state_ >= static_cast<int>(controller_->states.size())) return nullptr;
    return &controller_->states[static_cast<std::size_t>(state_)];
}

void Animator::enter(int state, bool show) {
    ++generation_;
    state_ = controller_ && state < static_cast<int>(controller_->states.size()) ? state : -1;
    time_ = 0;
    ended_ = false;
    fresh_ = true;
    if (show && current()) sample(current()->clip.duration > 0 ? 0 : 1);
}

void Animator::sample(float t) {
    const AnimationClip& clip = current()->clip;
    Transform& tr = transform();
    if (restScaleSet_) {
        // Tracks are relative to rest: a scale of 0.85 on a rest of 2 gives 1.7, and an offset of
        // -4 on a rest x of 10 gives 6. A missing track counts as 1 or 0, which leaves the rest
        // value.
        Vec2 s = clip.animatesScale() ? sampleTrack(clip.scale, t) : Vec2{1, 1};
        tr.setLocalScale({restScale_.x * s.x, restScale_.y * s.y, restScale_.z});
    }
    if (restPositionSet_) {
        Vec2 d = clip.animatesPosition() ? sampleTrack(clip.position, t) : Vec2{};
        if (rect_)
            rect_->anchoredPosition = restPosition_.xy() + d;
        else
            tr.setLocalPosition({restPosition_.x + d.x, restPosition_.y + d.y, restPosition_.z});
    }
    float a = clip.animatesAlpha() ? sampleTrack(clip.alpha, t) : 1;
    if (group_) group_->alpha = restGroupAlpha_ * a;
    if (!colors_.empty()) {
        bool tinted = clip.animatesColor();
        Color c = tinted ? sampleTrack(clip.color, t) : Color{};
        for (auto& slot : colors_) {
            // A color track replaces the rest color, alpha included. The alpha track is multiplied
            // in only when no group has already received it.
            Color v = tinted ? c : slot.rest;
            if (!group_) v.a *= a;
            *slot.color = v;
        }
    }
    if (clip.custom) clip.custom(gameObject(), t);
}

void Animator::play(const std::string& state) {
    if (!controller_) return;
    // Binding first keeps a later awake() from entering state 0 over the state played here.
    bind();
    int i = controller_->indexOf(state);
    if (i >= 0) enter(i);
}

bool Animator::getBool(const std::string& name) const {
    for (auto& [n, v] : params_)
        if (n == name) return v;
    if (!paramsSet_ && controller_)
        for (auto& [n, v] : controller_->parameters)
            if (n == name) return v;
    return false;
}

void Animator::setBool(const std::string& name, bool value) {
    if (!paramsSet_) resetParameters();
    for (auto& [n, v] : params_)
        if (n == name) {
            v = value;
            return;
        }
    params_.emplace_back(name, value);
}

void Animator::rebind() {
    if (!controller_) return;
    if (!bound_) {
        resetParameters();
        bind();
        return;
    }
    restoreRest();
    resetParameters();
    enter(0, false);
}

const std::string& Animator::currentState() const {
    const AnimatorState* s = current();
    return s ? s->name : kNoState;
}

float Animator::normalizedTime() const {
    const AnimatorState* s = current();
    if (!s) return 0;
    if (s->clip.duration <= 0) return 1;
    return std::min(1.0f, time_ / s->clip.duration);
}

bool Animator::isPlaying() const { return current() && !ended_; }

void Animator::awake() { bind(); }

void Animator::onDisable() {
    if (!bound_ || !controller_) return;
    enter(0, false);
}

bool Animator::takeTransition() {
    const std::string& now = currentState();
    for (const auto& tr : controller_->transitions) {
        if (!tr.from.empty() && tr.from != now) continue;
        // Skipping the current state keeps a parameter that stays true from restarting its target
        // every frame. An undeclared parameter reads as false.
        if (tr.to == now || getBool(tr.parameter) != tr.value) continue;
        int i = controller_->indexOf(tr.to);
        if (i < 0) continue;
        enter(i);
        return true;
    }
    return false;
}

void Animator::update() {
    if (!controller_) return;
    // An end event may attach another controller: the one being played stays alive until done.
    const AnimatorControllerPtr playing = controller_;
    bind();
    if (takeTransition() || !current()) return;
    const AnimatorState& s = *current();
    // The first update in a state shows its first pose; time runs from the next one on.
    if (fresh_) {
        fresh_ = false;
        sample(s.clip.duration > 0 ? 0 : 1);
        return;
    }
    const AnimationClip& clip = s.clip;
    std::uint64_t gen = generation_;
    auto endEvents = [&] {
        for (const auto& fn : s.onEnd) {
            fn(*this);
            // Once an event enters a state, even the same one again, or disables the animator, the
            // remaining events are dropped.
            if (generation_ != gen || !isActiveAndEnabled()) return false;
        }
        onStateEnd.invoke(s.name);
        return generation_ == gen && isActiveAndEnabled();
    };
    // Transitions were checked above, so a finished clip can still be left when a parameter
    // changes.
    if (ended_) return;
    time_ += scene().time().deltaTime() * speed;
    // A clip without duration ends here even when it loops, which keeps zero out of the fmod and
    // the division below.
    if (clip.duration <= 0 || (!clip.loop && time_ >= clip.duration)) {
        time_ = clip.duration;
        sample(1);
        ended_ = true;
        if (!endEvents()) return;
        if (!s.next.empty()) {
            int i = controller_->indexOf(s.next);
            if (i >= 0) enter(i);
        }
        return;
    }
    if (clip.loop && time_ >= clip.duration) {
        // At 1.3 s in a 0.5 s loop the remainder is 0.3: the end events run once, though two turns
        // have passed, and the last sample is at 0.6.
        time_ = std::fmod(time_, clip.duration);
        sample(1);
        if (!endEvents()) return;
    }
    sample(time_ / clip.duration);
}

}  // namespace ilavi
