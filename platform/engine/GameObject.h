// A node of the scene: name, tag, active flag, parent, ordered children, transform, components.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace ilavi {

class Scene;

class GameObject {
public:
    GameObject(Scene& scene, std::string name, std::uint64_t id);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    std::uint64_t id() const { return id_; }
    Scene& scene() const { return *scene_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    // Active in the scene: this object and all its parents are active.
    bool activeInHierarchy() const;
    // Runs awake/onEnable or onDisable over the subtree whose state in the hierarchy changes.
    void setActive(bool on);
    bool destroyed() const { return destroyed_; }

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* child(int index) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    // Moves this object under a new parent (nullptr: a root), keeping its local position.
    void setParent(GameObject* parent);
    // Finds a descendant by a name path "a/b/c" (direct children first), active or not.
    GameObject* find(const std::string& path) const;

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Cloner cloner;
        if constexpr (std::is_copy_constructible_v<T>) {
            cloner = [](const Component& c) -> std::unique_ptr<Component> {
                return std::make_unique<T>(static_cast<const T&>(c));
            };
        }
        attach(std::move(owned), std::move(cloner));
        return ref;
    }

    template <class T>
    T* getComponent() const {
        for (auto& slot : components_)
            if (auto* c = dynamic_cast<T*>(slot.component.get())) return c;
        return nullptr;
    }

    template <class T>
    T* getComponentInChildren() const {
        if (auto* c = getComponent<T>()) return c;
        for (auto* ch : children_)
            if (auto* c = ch->getComponentInChildren<T>()) return c;
        return nullptr;
    }

    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& slot : components_)
            if (auto* c = dynamic_cast<T*>(slot.component.get())) out.push_back(c);
        return out;
    }

    void forEachComponent(const std::function<void(Component&)>& fn) const {
        for (auto& slot : components_) fn(*slot.component);
    }

private:
    friend class Scene;
    using Cloner = std::function<std::unique_ptr<Component>(const Component&)>;
    struct Slot {
        std::unique_ptr<Component> component;
        Cloner cloner;
    };

    void attach(std::unique_ptr<Component> c, Cloner cloner);
    void activate();    // subtree became active in the hierarchy
    void deactivate();  // subtree became inactive in the hierarchy

    Scene* scene_;
    std::string name_;
    std::string tag_;
    std::uint64_t id_;
    Transform transform_;
    bool activeSelf_ = true;
    bool destroyed_ = false;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<Slot> components_;
};

}  // namespace ilavi
