/*
 * Keeps the links of the scene tree and calls lifecycle callbacks when part of the tree starts or
 * stops being active. Changes to the tree or its components first bump the scene's layout counter.
 * Callbacks then follow only in a loaded scene that is not copying a tree. Flags on each behaviour
 * keep a callback from repeating, and they are set before the call so that nested changes already
 * see them.
 */
#include "platform/engine/GameObject.h"

#include <algorithm>

#include "platform/engine/Scene.h"

namespace ilavi {

GameObject::GameObject(Scene& scene, std::string name, std::uint64_t id)
    : scene_(&scene), name_(std::move(name)), id_(id), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void GameObject::setActive(bool on) {
    if (activeSelf_ == on) return;
    // An inactive parent already keeps this object inactive, so flipping its own flag then causes
    // no callbacks.
    bool parentActive = !parent_ || parent_->activeInHierarchy();
    activeSelf_ = on;
    scene_->touchLayout();
    if (!scene_->loaded_ || scene_->building_ || !parentActive) return;
    if (on)
        activate();
    else
        deactivate();
}

// Each object runs its own awake() and onEnable() before its children are visited, unlike
// Scene::load(), which finishes its awake() pass first.
void GameObject::activate() {
    // Index loops: an awake() may add components or children.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(components_[i].component.get());
        if (b && !b->awoken_) {
            b->awoken_ = true;
            b->awake();
        }
    }
    for (std::size_t i = 0; i < components_.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(components_[i].component.get());
        // An awake() may have switched the object off, so activity is checked again.
        if (b && b->enabled_ && !b->enabledCalled_ && activeInHierarchy()) {
            b->enabledCalled_ = true;
            b->onEnable();
        }
    }
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i]->activeSelf_ && activeInHierarchy()) children_[i]->activate();
}

void GameObject::deactivate() {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(components_[i].component.get());
        // Only a behaviour whose onEnable() ran gets onDisable(), whatever enabled_ says now.
        if (b && b->enabledCalled_) {
            b->enabledCalled_ = false;
            b->onDisable();
        }
    }
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i]->activeSelf_) children_[i]->deactivate();
}

GameObject* GameObject::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

int GameObject::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find(list.begin(), list.end(), this);
    return static_cast<int>(it - list.begin());
}

void GameObject::setSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    std::erase(list, this);
    // The index counts positions after the removal: in [A, B, C], moving A to 2 gives [B, C, A],
    // and 9 is clamped to 2 as well.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    scene_->touchLayout();
}

void GameObject::setParent(GameObject* parent) {
    if (parent == parent_) return;
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // Read before relinking, since the answer depends on the old parents.
    bool wasActive = activeInHierarchy();
    std::erase(parent_ ? parent_->children_ : scene_->roots_, this);
    parent_ = parent;
    (parent_ ? parent_->children_ : scene_->roots_).push_back(this);
    scene_->touchLayout();
    bool isActive = activeInHierarchy();
    if (!scene_->loaded_ || scene_->building_ || wasActive == isActive) return;
    if (isActive)
        activate();
    else
        deactivate();
}

GameObject* GameObject::find(const std::string& path) const {
    auto slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (auto* c : children_) {
        if (c->name_ != head) continue;
        if (slash == std::string::npos) return c;
        // When two children share a name, a failed search under the first goes on to the next.
        if (auto* found = c->find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void GameObject::attach(std::unique_ptr<Component> c, Cloner cloner) {
    c->gameObject_ = this;
    Component* raw = c.get();
    components_.push_back({std::move(c), std::move(cloner)});
    scene_->touchLayout();
    auto* b = dynamic_cast<Behaviour*>(raw);
    if (!b) return;
    scene_->registerBehaviour(*b);
    // Before load or during a copy the behaviour is only registered; Scene::load() or activate()
    // wakes it later.
    if (!scene_->loaded_ || scene_->building_ || !activeInHierarchy()) return;
    b->awoken_ = true;
    b->awake();
    if (b->enabled_ && !b->enabledCalled_ && activeInHierarchy()) {
        b->enabledCalled_ = true;
        b->onEnable();
    }
}

}  // namespace ilavi
