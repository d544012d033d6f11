// Components live on game objects; behaviours are the components the engine calls every frame.
//
// Lifecycle of a behaviour, as the engine runs it:
//   awake()       once, when its object is first active in the hierarchy (at scene load for
//                 objects active then; at once for objects added or activated later);
//                 scene load runs every awake() before any start();
//   onEnable()    at every activation (object active in the hierarchy and behaviour enabled);
//   start()       once, just before its first fixedUpdate() or update();
//   fixedUpdate() on every physics step, update() once a frame, while active and enabled,
//                 in creation order;
//   onDisable()   at every deactivation, and before destruction if it was active;
//   onDestroy()   when its object is removed at the end of the frame.
// Pointer callbacks come from the object's HitShape: onPointerDown() when the primary pointer
// goes down on the shape, onPointerUp() when that same press is released, wherever it is then.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace ilavi {

class GameObject;
class Scene;
class Transform;
class Sequence;

class Component {
public:
    virtual ~Component() = default;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    Scene& scene() const;

protected:
    Component() = default;
    Component(const Component&) = default;
    Component& operator=(const Component&) = default;

private:
    friend class GameObject;
    friend class Scene;
    GameObject* gameObject_ = nullptr;
};

class Behaviour : public Component {
public:
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onPointerDown() {}
    virtual void onPointerUp() {}

    bool enabled() const { return enabled_; }
    // Enabling or disabling an active behaviour calls onEnable()/onDisable().
    void setEnabled(bool on);
    // Active in the hierarchy and enabled: the state in which update() runs.
    bool isActiveAndEnabled() const;

    // Starts a delayed sequence owned by this behaviour. Its steps up to the first wait run now;
    // the rest run on later frames. It stops for good when the owner's object is destroyed.
    std::uint64_t startSequence(Sequence sequence);
    void stopSequence(std::uint64_t id);

    // Wraps fn so that it does nothing once this behaviour's object has been destroyed: for
    // continuations that may arrive after the object went.
    std::function<void()> guarded(std::function<void()> fn) const;

protected:
    Behaviour() = default;
    Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_) {}
    Behaviour& operator=(const Behaviour&) = default;

private:
    friend class GameObject;
    friend class Scene;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // onEnable ran and onDisable has not yet
    std::uint64_t order_ = 0;     // creation order, the order of update()
};

}  // namespace ilavi
