// The one scene: owns every object, runs the behaviours' lifecycle and the delayed sequences,
// and holds the frame's clock, input, main camera and main-thread queue. No globals: everything
// reaches these through the scene.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/PointerRouter.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"

namespace ilavi {

class Camera;
class TextMetrics;

class Scene {
public:
    Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    // Makes a new, active object under parent (nullptr: a root), last among its siblings.
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    // Deep copy of an object tree with its components, placed under parent (last child).
    // After load the copy runs its own lifecycle like any new object.
    GameObject& instantiate(const GameObject& original, GameObject* parent);
    // Marks an object tree for removal; it goes at the end of the frame.
    void destroy(GameObject& object);

    // Scene load: every awake() of the active objects, then their onEnable(). Before load,
    // building the scene runs no lifecycle at all.
    void load();
    bool loaded() const { return loaded_; }

    // An active object by name, or by a path "root/child/grandchild".
    GameObject* find(const std::string& nameOrPath) const;
    // Active objects with this tag, in hierarchy order (objects marked for destruction are
    // still seen until the frame ends).
    std::vector<GameObject*> findGameObjectsWithTag(const std::string& tag) const;
    const std::vector<GameObject*>& roots() const { return roots_; }
    // The object with this id, or nullptr once it has been removed.
    GameObject* objectById(std::uint64_t id) const;
    std::size_t objectCount() const { return objects_.size(); }

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    const Input& input() const { return input_; }
    MainThreadQueue& mainThread() { return mainThread_; }

    Camera* mainCamera() const { return mainCamera_; }
    void setMainCamera(Camera* camera) { mainCamera_ = camera; }
    // Screen size in pixels.
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void setScreenSize(int w, int h) { screenWidth_ = w; screenHeight_ = h; }
    // Screen pixels per window point: a page's CSS pixel, a high-density desktop's point. What a
    // finger covers, and how far it moves, is counted in points.
    float pixelRatio() const { return pixelRatio_; }
    void setPixelRatio(float ratio) { pixelRatio_ = ratio > 0 ? ratio : 1; }

    // How wide text is, as the drawing backend measures it (a fixed estimate until one is set).
    const TextMetrics& textMetrics() const;
    void setTextMetrics(const TextMetrics* m) { textMetrics_ = m; }

    // The UI's pointer routing and screen painting, installed by the UI layer.
    PointerRouter* uiRouter() const { return uiRouter_; }
    void setUiRouter(PointerRouter* r) { uiRouter_ = r; }
    const std::vector<OverlayPainter*>& overlays() const { return overlays_; }
    void addOverlay(OverlayPainter* p) { overlays_.push_back(p); }
    void removeOverlay(OverlayPainter* p);

    // Services the scene's owner provides (stored preferences, the database, system services):
    // registered by the app or the test harness, reached by behaviours through their scene.
    template <class T>
    void setService(T* service) { services_[std::type_index(typeid(T))] = service; }
    template <class T>
    T* service() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // The first component of type T of every active object, in hierarchy order. Kept between
    // calls and made again only after objects came or went, moved in the hierarchy, were
    // switched on or off or got components, so a per-frame or per-tap lookup costs no walk of
    // the whole scene. Valid until the next such change.
    template <class T>
    const std::vector<T*>& activeComponents() const {
        auto& slot = indexes_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_unique<Index<T>>();
        auto& index = static_cast<Index<T>&>(*slot);
        if (index.layout != layout_) {
            index.items.clear();
            forEachActiveObject([&](GameObject& o) {
                if (T* c = o.getComponent<T>()) index.items.push_back(c);
            });
            index.layout = layout_;
        }
        return index.items;
    }

    // Calls fn for every active object in hierarchy order (parents before children).
    template <class Fn>
    void forEachActiveObject(Fn&& fn) const {
        for (auto* root : roots_)
            if (root->activeSelf()) visitActive(*root, fn);
    }

    // Frame steps, called by the engine in frame order. startPending() runs start() of every
    // active behaviour that has not started, so a frame's input never meets an unstarted one.
    void startPending();
    void fixedUpdateBehaviours();
    void updateBehaviours();
    void runSequences();
    void removeDestroyed();

    std::uint64_t startSequence(Behaviour& owner, Sequence sequence);
    void stopSequence(std::uint64_t id);
    std::size_t runningSequenceCount() const { return sequences_.size(); }

private:
    friend class GameObject;
    template <class Fn>
    static void visitActive(GameObject& o, Fn& fn) {
        fn(o);
        for (auto* c : o.children())
            if (c->activeSelf()) visitActive(*c, fn);
    }
    struct IndexBase {
        virtual ~IndexBase() = default;
        std::uint64_t layout = ~std::uint64_t{0};
    };
    template <class T>
    struct Index : IndexBase {
        std::vector<T*> items;
    };
    // Something activeComponents follows changed.
    void touchLayout() { ++layout_; }

    struct Running {
        std::uint64_t id;
        std::uint64_t ownerObject;
        Sequence sequence;
        std::size_t next = 0;
        double resumeAt = 0;
    };
    GameObject& makeObject(std::string name, GameObject* parent);
    GameObject& copyTree(const GameObject& original, GameObject* parent);
    void registerBehaviour(Behaviour& b);
    void runBehaviours(void (Behaviour::*callback)());
    void advance(Running& r);
    void detach(GameObject& o);

    std::unordered_map<std::uint64_t, std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Behaviour*> behaviours_;  // creation order
    std::vector<std::uint64_t> pendingDestroy_;
    std::vector<Running> sequences_;
    std::uint64_t nextObjectId_ = 1;
    std::uint64_t nextBehaviourOrder_ = 1;
    std::uint64_t nextSequenceId_ = 1;
    bool loaded_ = false;
    bool building_ = false;  // copying a tree: lifecycle waits until the copy is complete

    Time time_;
    Input input_;
    MainThreadQueue mainThread_;
    Camera* mainCamera_ = nullptr;
    int screenWidth_ = 1280;
    int screenHeight_ = 720;
    float pixelRatio_ = 1;
    const TextMetrics* textMetrics_ = nullptr;
    PointerRouter* uiRouter_ = nullptr;
    std::vector<OverlayPainter*> overlays_;
    std::unordered_map<std::type_index, void*> services_;
    std::uint64_t layout_ = 0;
    mutable std::unordered_map<std::type_index, std::unique_ptr<IndexBase>> indexes_;
};

}  // namespace ilavi
