/*
 * Owns every object through one map keyed by id, while the root, child and behaviour lists hold
 * plain pointers into it. New objects come from makeObject and whole copies from copyTree; load
 * then runs the first awake and onEnable calls. After that the frame steps walk the behaviours in
 * creation order and resume waiting sequences. destroy only marks a tree and removeDestroyed frees
 * it later, so pointers held during callbacks stay valid. Hierarchy changes made here are followed
 * by touchLayout, which makes activeComponents rebuild its lists.
 */
#include "platform/engine/Scene.h"

#include <algorithm>
#include <functional>

#include "platform/render/TextMetrics.h"

namespace ilavi {

namespace {
// Sequence waits are measured on the frame clock; this absorbs the rounding of summed frame
// lengths (twelve frames of 1/60 s must count as 0.2 s).
constexpr double kWaitSlack = 1e-6;
}  // namespace

Scene::Scene() = default;

Scene::~Scene() {
    // Behaviours may reach other objects from their destructors' owners; drop sequences first.
    sequences_.clear();
    // These two lists point into the objects, so they are emptied before the map that owns them.
    behaviours_.clear();
    roots_.clear();
    objects_.clear();
}

GameObject& Scene::makeObject(std::string name, GameObject* parent) {
    // Ids start at 1 and are never reused, so a stale id finds nothing rather than a newer object.
    std::uint64_t id = nextObjectId_++;
    auto owned = std::make_unique<GameObject>(*this, std::move(name), id);
    GameObject& o = *owned;
    objects_.emplace(id, std::move(owned));
    o.parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(&o);
    touchLayout();
    return o;
}

GameObject& Scene::createObject(std::string name, GameObject* parent) { return makeObject(std::move(name), parent); }

GameObject& Scene::copyTree(const GameObject& original, GameObject* parent) {
    GameObject& copy = makeObject(original.name_, parent);
    copy.tag_ = original.tag_;
    copy.activeSelf_ = original.activeSelf_;
    copy.transform_.setLocalPosition(original.transform_.localPosition());
    copy.transform_.setLocalScale(original.transform_.localScale());
    for (auto& slot : original.components_) {
        if (!slot.cloner) continue;  // a component that cannot be copied is left out of the copy
        auto c = slot.cloner(*slot.component);
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
            // The copy has been through no lifecycle yet, whatever the original's state, so awake,
            // onEnable and start can run for it.
            b->awoken_ = b->started_ = b->enabledCalled_ = false;
        }
        copy.attach(std::move(c), slot.cloner);
    }
    // Copy the child list first: copying may not touch the original's list, but be explicit.
    std::vector<GameObject*> kids = original.children_;
    for (auto* k : kids) copyTree(*k, &copy);
    return copy;
}

GameObject& Scene::instantiate(const GameObject& original, GameObject* parent) {
    // The old value is restored afterwards, so a nested instantiate does not end the build of an
    // outer one. Activation waits for the complete tree, letting awake see all the copied
    // children.
    bool wasBuilding = building_;
    building_ = true;
    GameObject& copy = copyTree(original, parent);
    building_ = wasBuilding;
    if (loaded_ && !building_ && copy.activeInHierarchy()) copy.activate();
    return copy;
}

void Scene::destroy(GameObject& object) {
    // A marked object is not queued again. Destroying a parent after its child still queues both
    // ids, which removeDestroyed copes with.
    if (object.destroyed_) return;
    std::function<void(GameObject&)> mark = [&](GameObject& o) {
        o.destroyed_ = true;
        for (auto* c : o.children_) mark(*c);
    };
    mark(object);
    pendingDestroy_.push_back(object.id_);
}

void Scene::load() {
    if (loaded_) return;
    loaded_ = true;
    // A snapshot, because awake may create objects and so change the lists being walked. Two
    // passes over it put every awake here before the first onEnable of the second pass.
    std::vector<GameObject*> active;
    forEachActiveObject([&](GameObject& o) { active.push_back(&o); });
    for (auto* o : active)
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(o->components_[i].component.get());
            if (b && !b->awoken_) {
                b->awoken_ = true;
                b->awake();
            }
        }
    for (auto* o : active)
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(o->components_[i].component.get());
            // Checked again because an awake may have switched off this object, a parent or the
            // behaviour.
            if (b && b->enabled_ && !b->enabledCalled_ && o->activeInHierarchy()) {
                b->enabledCalled_ = true;
                b->onEnable();
            }
        }
}

GameObject* Scene::find(const std::string& nameOrPath) const {
    auto slash = nameOrPath.find('/');
    if (slash != std::string::npos) {
        std::string head = nameOrPath.substr(0, slash);
        // Several roots may share a name: if "a/b" is not found active under the first "a", the
        // next one is tried.
        for (auto* r : roots_) {
            if (r->name_ != head || !r->activeSelf_) continue;
            GameObject* o = r->find(nameOrPath.substr(slash + 1));
            // GameObject::find also returns inactive objects, so the result is filtered here.
            if (o && o->activeInHierarchy()) return o;
        }
        return nullptr;
    }
    GameObject* found = nullptr;
    forEachActiveObject([&](GameObject& o) {
        // The walk cannot stop early; the first match in hierarchy order is kept and later ones
        // are ignored.
        if (!found && o.name_ == nameOrPath) found = &o;
    });
    return found;
}

std::vector<GameObject*> Scene::findGameObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    forEachActiveObject([&](GameObject& o) {
        if (o.tag_ == tag) out.push_back(&o);
    });
    return out;
}

GameObject* Scene::objectById(std::uint64_t id) const {
    auto it = objects_.find(id);
    return it == objects_.end() ? nullptr : it->second.get();
}

const TextMetrics& Scene::textMetrics() const { return textMetrics_ ? *textMetrics_ : TextMetrics::estimate(); }

void Scene::removeOverlay(OverlayPainter* p) { std::erase(overlays_, p); }

void Scene::registerBehaviour(Behaviour& b) {
    b.order_ = nextBehaviourOrder_++;
    behaviours_.push_back(&b);
}

// Calls one per-frame callback on every active behaviour in creation order, starting those that
// have not started yet. Behaviours made during the pass wait for the next one.
void Scene::runBehaviours(void (Behaviour::*callback)()) {
    std::size_t n = behaviours_.size();
    // The second bound covers a list that becomes shorter during the pass.
    for (std::size_t i = 0; i < n && i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (b->gameObject().destroyed_ || !b->isActiveAndEnabled()) continue;
        if (!b->started_) {
            b->started_ = true;
            b->start();
            // start may have disabled the behaviour or its object, in which case the callback is
            // skipped.
            if (!b->isActiveAndEnabled()) continue;
        }
        (b->*callback)();
    }
}

void Scene::startPending() {
    std::size_t n = behaviours_.size();
    for (std::size_t i = 0; i < n && i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (b->started_ || b->gameObject().destroyed_ || !b->isActiveAndEnabled()) continue;
        b->started_ = true;
        b->start();
    }
}

void Scene::fixedUpdateBehaviours() { runBehaviours(&Behaviour::fixedUpdate); }
void Scene::updateBehaviours() { runBehaviours(&Behaviour::update); }

std::uint64_t Scene::startSequence(Behaviour& owner, Sequence sequence) {
    Running r{nextSequenceId_++, owner.gameObject().id(), std::move(sequence)};
    std::uint64_t id = r.id;
    // Steps before the first wait run inside this call. With a step, wait(0.5) and another step,
    // the first runs now and the rest is stored with resumeAt half a second ahead. A sequence that
    // finishes here is never stored, and its id then matches nothing.
    advance(r);
    if (r.next < r.sequence.items_.size()) sequences_.push_back(std::move(r));
    return id;
}

void Scene::stopSequence(std::uint64_t id) {
    // Only marks the entry as finished; erasing it here would shift the entries under the loop in
    // runSequences.
    for (auto& r : sequences_)
        if (r.id == id) r.next = r.sequence.items_.size();
}

// Runs steps until the next wait or the end.
void Scene::advance(Running& r) {
    auto& items = r.sequence.items_;
    while (r.next < items.size()) {
        // Looked up by id before each item, as the previous step may have destroyed the owner; the
        // remaining steps are then dropped.
        GameObject* o = objectById(r.ownerObject);
        if (!o || o->destroyed_) {
            r.next = items.size();
            return;
        }
        auto& item = items[r.next++];
        if (item.step) {
            // A step may start or stop sequences: keep a copy of the function, not a reference.
            auto step = item.step;
            step();
            continue;
        }
        // Counted from the current frame's time, so a late resume pushes back the waits after it.
        r.resumeAt = time_.timeAsDouble() + item.wait;
        return;
    }
}

void Scene::runSequences() {
    // Index loop over the sequences present now; steps may start new ones (appended).
    std::size_t n = sequences_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Running& r = sequences_[i];
        if (r.next >= r.sequence.items_.size()) continue;
        if (time_.timeAsDouble() + kWaitSlack < r.resumeAt) continue;
        // Moved out while it runs, because a step that starts a sequence may reallocate the vector
        // and leave r dangling. The result is therefore stored by index.
        Running moved = std::move(r);
        r.next = r.sequence.items_.size();
        advance(moved);
        sequences_[i] = std::move(moved);
    }
    std::erase_if(sequences_, [](const Running& r) { return r.next >= r.sequence.items_.size(); });
}

void Scene::detach(GameObject& o) {
    // Needs parent_ to choose the list, so the link is cleared only afterwards.
    std::erase(o.parent_ ? o.parent_->children_ : roots_, &o);
    o.parent_ = nullptr;
}

void Scene::removeDestroyed() {
    // onDisable and onDestroy may destroy further objects; those form another batch within the
    // same call.
    while (!pendingDestroy_.empty()) {
        std::vector<std::uint64_t> batch;
        batch.swap(pendingDestroy_);
        for (std::uint64_t rootId : batch) {
            GameObject* root = objectById(rootId);
            if (!root) continue;  // already gone with a destroyed parent
            std::vector<GameObject*> tree;
            std::function<void(GameObject&)> collect = [&](GameObject& o) {
                for (auto* c : o.children_) collect(*c);
                tree.push_back(&o);  // children before parents
            };
            collect(*root);
            // Callbacks run for the whole tree before anything is freed, so they can still reach
            // parents, children and siblings. onDisable is paired with an earlier onEnable,
            // onDestroy with an earlier awake.
            for (auto* o : tree)
                for (auto& slot : o->components_)
                    if (auto* b = dynamic_cast<Behaviour*>(slot.component.get())) {
                        if (b->enabledCalled_) {
                            b->enabledCalled_ = false;
                            b->onDisable();
                        }
                        if (b->awoken_) b->onDestroy();
                    }
            detach(*root);
            touchLayout();
            for (auto* o : tree) {
                std::erase_if(sequences_, [o](const Running& r) { return r.ownerObject == o->id_; });
                // The test reads each behaviour's object, so it must come before the erase that
                // frees both.
                std::erase_if(behaviours_, [o](Behaviour* b) { return &b->gameObject() == o; });
                objects_.erase(o->id_);
            }
        }
    }
}

}  // namespace ilavi
