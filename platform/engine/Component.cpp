/*
 * Links behaviours to their object and scene, and turns changes of the enabled flag into lifecycle
 * callbacks.
 */
#include "platform/engine/Component.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

namespace ilavi {

Transform& Component::transform() const { return gameObject_->transform(); }
Scene& Component::scene() const { return gameObject_->scene(); }

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject().activeInHierarchy(); }

// Before the scene is loaded, or while the object is inactive, only the flag changes. awoken_ is
// set before awake() runs, so a nested call from there cannot run it twice.
void Behaviour::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    GameObject& o = gameObject();
    if (!o.scene().loaded() || !o.activeInHierarchy()) return;
    if (on) {
        if (!awoken_) {
            awoken_ = true;
            awake();
        }
        if (!enabledCalled_) {
            enabledCalled_ = true;
            onEnable();
        }
    } else if (enabledCalled_) {
        enabledCalled_ = false;
        onDisable();
    }
}

std::uint64_t Behaviour::startSequence(Sequence sequence) { return scene().startSequence(*this, std::move(sequence)); }
void Behaviour::stopSequence(std::uint64_t id) { scene().stopSequence(id); }
// Keeps the object's id, not its pointer, and looks it up at each call; the scene is held by plain
// pointer and must outlive the function.
std::function<void()> Behaviour::guarded(std::function<void()> fn) const {
    Scene* s = &scene();
    std::uint64_t id = gameObject().id();
    return [s, id, fn = std::move(fn)] {
        GameObject* o = s->objectById(id);
        if (o && !o->destroyed()) fn();
    };
}

}  // namespace ilavi
