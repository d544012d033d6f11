// The engine's lifecycle rules that every game behaviour relies on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Scene.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/physics/HitShape.h"
#include "platform/render/Camera.h"

using namespace ilavi;

namespace {

// Records every callback as "<name>.<callback>" in a shared log.
class Recorder : public Behaviour {
public:
    // The log is not owned. Every test declares it before the Scene, so it is destroyed after the
    // scene and outlives the recorders. A copied component keeps both the pointer and the name,
    // and so writes to the same log under the original's name.
    Recorder(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
    void awake() override { add("awake"); }
    void onEnable() override { add("onEnable"); }
    void start() override { add("start"); }
    void update() override { add("update"); }
    void fixedUpdate() override { add("fixedUpdate"); }
    void onDisable() override { add("onDisable"); }
    void onDestroy() override { add("onDestroy"); }
    int updates = 0;

private:
    // Updates are also counted per component, which lets a test follow one recorder without
    // searching the log. The text is turned into a string first because comparing two char
    // pointers would compare addresses.
    void add(const char* what) {
        if (std::string(what) == "update") ++updates;
        log_->push_back(name_ + "." + what);
    }
    std::vector<std::string>* log_;
    std::string name_;
};

// Keeps the entries that end in the suffix, in their order. The length check comes first because
// the subtraction is unsigned and would wrap for a shorter entry. With the dot included, ".update"
// does not match "fixedUpdate".
std::vector<std::string> only(const std::vector<std::string>& log, const std::string& suffix) {
    std::vector<std::string> out;
    for (auto& e : log)
        if (e.size() >= suffix.size() && e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0) out.push_back(e);
    return out;
}

std::size_t indexOf(const std::vector<std::string>& log, const std::string& entry) {
    for (std::size_t i = 0; i < log.size(); ++i)
        if (log[i] == entry) return i;
    // A missing entry gives the length of the log, so it compares as later than every entry
    // present. A callback that never ran therefore cannot pass as the earlier one.
    return log.size();
}

}  // namespace

TEST(EngineLifecycle, LoadRunsEveryAwakeBeforeAnyStartAndStartsBeforeFirstUpdate) {
    std::vector<std::string> log;
    Scene scene;
    auto& a = scene.createObject("a");
    auto& b = scene.createObject("b", &a);
    a.addComponent<Recorder>(&log, "a");
    b.addComponent<Recorder>(&log, "b");
    EXPECT_TRUE(log.empty()) << "building the scene runs no lifecycle";
    HeadlessBackend backend(scene);
    backend.step();
    // The later awake is compared with the earlier start, so the check holds for both objects
    // whichever of them comes first.
    std::size_t lastAwake = std::max(indexOf(log, "a.awake"), indexOf(log, "b.awake"));
    std::size_t firstStart = std::min(indexOf(log, "a.start"), indexOf(log, "b.start"));
    EXPECT_LT(lastAwake, firstStart);
    EXPECT_LT(indexOf(log, "a.onEnable"), indexOf(log, "a.start"));
    EXPECT_LT(indexOf(log, "a.start"), indexOf(log, "a.update"));
    // A second frame gives start the chance to run again; the count must still be one for each of
    // the two objects.
    backend.step();
    EXPECT_EQ(only(log, ".start").size(), 2u) << "start runs once";
}

TEST(EngineLifecycle, InactiveAtLoadWakesOnFirstActivationAndEnablesOnEveryActivation) {
    std::vector<std::string> log;
    Scene scene;
    auto& o = scene.createObject("late");
    auto& r = o.addComponent<Recorder>(&log, "late");
    // Switched off before the first frame, the object gets no callback at all, not even awake.
    o.setActive(false);
    HeadlessBackend backend(scene);
    backend.step();
    EXPECT_TRUE(log.empty());

    o.setActive(true);
    // No frame has run since the activation, so awake and onEnable come from setActive itself.
    // Only start waits for the next frame, where it precedes update.
    EXPECT_EQ(log, (std::vector<std::string>{"late.awake", "late.onEnable"}));
    backend.step();
    EXPECT_LT(indexOf(log, "late.start"), indexOf(log, "late.update"));

    o.setActive(false);
    o.setActive(true);
    o.setActive(false);
    o.setActive(true);
    // Three activations in all give three onEnable calls, and the two deactivations after the
    // first of them give two onDisable calls. The switch-off before the first frame adds none, as
    // the object had never been enabled. Awake and start are not repeated.
    EXPECT_EQ(only(log, ".onEnable").size(), 3u);
    EXPECT_EQ(only(log, ".onDisable").size(), 2u);
    EXPECT_EQ(only(log, ".awake").size(), 1u);
    EXPECT_EQ(only(log, ".start").size(), 1u);
    (void)r;
}

TEST(EngineLifecycle, DeactivatingAParentStopsTheChildrenAndReactivationResumesThem) {
    std::vector<std::string> log;
    Scene scene;
    auto& parent = scene.createObject("parent");
    auto& child = scene.createObject("child", &parent);
    auto& r = child.addComponent<Recorder>(&log, "child");
    HeadlessBackend backend(scene);
    backend.step();
    EXPECT_EQ(r.updates, 1);
    parent.setActive(false);
    // The child's own flag is untouched; only its state in the hierarchy follows the parent. That
    // is why the parent alone can bring it back.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    // The disabling is in the log before another frame runs, so code that switches a parent off
    // can rely on its children having been told.
    EXPECT_EQ(log.back(), "child.onDisable");
    backend.step();
    EXPECT_EQ(r.updates, 1);
    parent.setActive(true);
    backend.step();
    EXPECT_EQ(r.updates, 2);
}

TEST(EngineLifecycle, ChildOfAnInactiveParentIsNotWokenByItsOwnActivation) {
    std::vector<std::string> log;
    Scene scene;
    auto& parent = scene.createObject("parent");
    auto& child = scene.createObject("child", &parent);
    child.addComponent<Recorder>(&log, "child");
    parent.setActive(false);
    child.setActive(false);
    HeadlessBackend backend(scene);
    backend.step();
    // This sets only the child's own flag. The wake-up is put off until the parent is active too,
    // and then comes at once, without a frame in between.
    child.setActive(true);
    EXPECT_TRUE(log.empty());
    parent.setActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"child.awake", "child.onEnable"}));
}

TEST(EngineLifecycle, UpdatesRunInCreationOrderAndFixedStepsFollowTheClock) {
    std::vector<std::string> log;
    Scene scene;
    // The variable names refer to the final hierarchy: "second" is created first and gets recorder
    // "1". The update order must follow the creation, 1 before 2, although the hierarchy says the
    // opposite.
    auto& second = scene.createObject("x");
    auto& first = scene.createObject("y");
    second.addComponent<Recorder>(&log, "1");
    first.addComponent<Recorder>(&log, "2");
    first.setSiblingIndex(0);  // hierarchy order changes, creation order does not
    HeadlessBackend backend(scene);
    backend.step(0.05f);  // 1/50 s steps: two fixed steps in 50 ms
    EXPECT_LT(indexOf(log, "1.update"), indexOf(log, "2.update"));
    EXPECT_EQ(only(log, "1.fixedUpdate").size(), 2u);
    backend.step(0.01f);  // accumulator 0.01 + 0.01 = 0.02: one more
    EXPECT_EQ(only(log, "1.fixedUpdate").size(), 3u);
}

TEST(EngineLifecycle, InstantiateCopiesComponentsAndChildrenWithTheirOwnLifecycle) {
    std::vector<std::string> log;
    Scene scene;
    auto& original = scene.createObject("province");
    original.setTag("copyUserPanel");
    original.transform().setLocalPosition({1, 2, 0});
    original.addComponent<Recorder>(&log, "orig");
    auto& label = scene.createObject("label", &original);
    label.addComponent<Recorder>(&log, "label");
    HeadlessBackend backend(scene);
    // The original goes through its whole start-up before it is copied, and the log is then
    // cleared. Whatever is logged from here on under "orig" and "label" as an awake or a start
    // belongs to the copies.
    backend.step();
    log.clear();

    GameObject& copy = scene.instantiate(original, nullptr);
    EXPECT_NE(&copy, &original);
    EXPECT_EQ(copy.tag(), "copyUserPanel");
    // The original has no parent and neither has the copy, so the local position carries over
    // unchanged.
    EXPECT_EQ(copy.transform().localPosition(), (Vec3{1, 2, 0}));
    ASSERT_EQ(copy.childCount(), 1);
    EXPECT_EQ(copy.child(0)->name(), "label");
    ASSERT_NE(copy.getComponent<Recorder>(), nullptr);
    EXPECT_NE(copy.getComponent<Recorder>(), original.getComponent<Recorder>());
    // The copies wake inside instantiate, the parent before its child and before any frame runs.
    // Their start waits for the next step.
    EXPECT_EQ(only(log, ".awake"), (std::vector<std::string>{"orig.awake", "label.awake"}));
    backend.step();
    EXPECT_EQ(only(log, ".start").size(), 2u) << "the copy starts, the original does not start again";
    EXPECT_EQ(scene.findGameObjectsWithTag("copyUserPanel").size(), 2u);
}

TEST(EngineLifecycle, DestroyRemovesAtTheEndOfTheFrame) {
    std::vector<std::string> log;
    Scene scene;
    auto& row = scene.createObject("row");
    row.setTag("copyUserPanel");
    auto& kid = scene.createObject("kid", &row);
    kid.addComponent<Recorder>(&log, "kid");
    HeadlessBackend backend(scene);
    backend.step();
    // The id is kept because the reference to the row is no longer valid once the frame has
    // removed it.
    std::uint64_t id = row.id();

    scene.destroy(row);
    EXPECT_EQ(scene.findGameObjectsWithTag("copyUserPanel").size(), 1u) << "still there until the frame ends";
    backend.step();
    EXPECT_EQ(scene.objectById(id), nullptr);
    EXPECT_TRUE(scene.findGameObjectsWithTag("copyUserPanel").empty());
    EXPECT_TRUE(scene.roots().empty());
    // The single update comes from the step before the destruction. The child goes with its parent
    // and is skipped in the very frame that removes them, getting onDisable and then onDestroy.
    EXPECT_EQ(only(log, "kid.update").size(), 1u) << "a destroyed object is not updated";
    EXPECT_LT(indexOf(log, "kid.onDisable"), indexOf(log, "kid.onDestroy"));
}

TEST(EngineLifecycle, FindByNamePathAndTagSeeOnlyActiveObjects) {
    Scene scene;
    auto& menu = scene.createObject("Canvas");
    auto& panel = scene.createObject("panelSettings", &menu);
    scene.createObject("zoomLabel", &panel);
    // The scene finds an object by its bare name at any depth, or by a path that begins at a root.
    // A search from an object takes a path relative to that object, so "Canvas" is left out.
    EXPECT_EQ(scene.find("zoomLabel"), panel.child(0));
    EXPECT_EQ(scene.find("Canvas/panelSettings/zoomLabel"), panel.child(0));
    EXPECT_EQ(menu.find("panelSettings/zoomLabel"), panel.child(0));
    // Switching the panel off hides its child from the scene's search although the child's own
    // flag is still on.
    panel.setActive(false);
    EXPECT_EQ(scene.find("zoomLabel"), nullptr);
    EXPECT_EQ(menu.find("panelSettings/zoomLabel"), panel.child(0)) << "a parent finds inactive children";
    EXPECT_EQ(panel.child(0)->siblingIndex(), 0);
}

TEST(EngineLifecycle, WorldPositionFollowsParentsPositionAndScale) {
    Scene scene;
    auto& map = scene.createObject("map");
    map.transform().setLocalPosition({10, 0, 0});
    map.transform().setLocalScale({2, 2, 1});
    auto& city = scene.createObject("city", &map);
    city.transform().setLocalPosition({1, 1, 0});
    // The parent's scale applies to the child's offset before the parent's position is added: 10 +
    // 2 × 1 = 12 and 0 + 2 × 1 = 2.
    EXPECT_EQ(city.transform().position(), (Vec3{12, 2, 0}));
    // Setting a world position solves the same sum backwards: (0 - 10) / 2 = -5 along x and 0
    // along y.
    city.transform().setPosition({0, 0, 0});
    EXPECT_EQ(city.transform().localPosition(), (Vec3{-5, 0, 0}));
}

TEST(EngineLifecycle, StartRunsBeforeTheFirstFramesInputIsRouted) {
    struct Shape : Behaviour {
        bool started = false, pressedBeforeStart = false;
        void start() override { started = true; }
        // Remembers whether start was still to come when the press arrived. Later callbacks cannot
        // repair that, so the order is judged at the moment of the press.
        void onPointerDown() override { pressedBeforeStart = !started; }
    };
    Scene scene;
    auto& camObj = scene.createObject("cam");
    auto& cam = camObj.addComponent<Camera>();
    scene.setMainCamera(&cam);
    auto& shapeObj = scene.createObject("shape");
    auto& hit = shapeObj.addComponent<HitShape>();
    hit.shape.rings = {{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};
    hit.shape.computeBounds();
    auto& shape = shapeObj.addComponent<Shape>();
    HeadlessBackend backend(scene, 800, 600);
    // The press is in the middle of the 800 by 600 window and is made before any frame has run, so
    // the first step has both the start and the input to deal with. The square reaches one unit to
    // each side of the origin, where the camera object was also created.
    backend.pointerPress({400, 300});
    backend.step(0.001f);  // shorter than a physics step: no fixedUpdate pass either
    EXPECT_TRUE(shape.started);
    EXPECT_FALSE(shape.pressedBeforeStart);
}
