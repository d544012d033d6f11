// Delayed sequences and the main-thread queue.
#include <gtest/gtest.h>

#include <thread>

#include "platform/engine/Scene.h"
#include "platform/headless/HeadlessBackend.h"

using namespace ilavi;

namespace {
// Adds nothing to Behaviour; it only gives the sequences a component to belong to.
class Owner : public Behaviour {};
}  // namespace

TEST(EngineSequence, AStepAfterAWaitRunsOnTheFirstFrameAtOrAfterItsTime) {
    struct Case {
        float dt;
        int frameOfStep;  // frames after the start at which the second step runs
    };
    // The wait is 0.2 seconds. With 0.15 a frame the second step is due between frames 1 and 2 and
    // runs on frame 2. With 1/60 and 1/30 the sum reaches 0.2 only up to float rounding, and that
    // rounding must not push the step one frame later.
    for (Case c : {Case{0.1f, 2}, Case{1.0f / 60.0f, 12}, Case{0.15f, 2}, Case{0.25f, 1}, Case{1.0f / 30.0f, 6}}) {
        Scene scene;
        auto& o = scene.createObject("shape");
        auto& owner = o.addComponent<Owner>();
        HeadlessBackend backend(scene);
        backend.step(c.dt);
        int state = 0;
        owner.startSequence(Sequence().then([&] { state = 1; }).wait(0.2f).then([&] { state = 2; }));
        EXPECT_EQ(state, 1) << "the steps before the first wait run at once";
        int frames = 0;
        // The limit turns a step that never runs into a failed check instead of an endless loop.
        while (state != 2 && frames < 100) {
            backend.step(c.dt);
            ++frames;
        }
        EXPECT_EQ(frames, c.frameOfStep) << "dt " << c.dt;
    }
}

TEST(EngineSequence, TwoSequencesOnOneOwnerRunSideBySide) {
    Scene scene;
    auto& owner = scene.createObject("shape").addComponent<Owner>();
    HeadlessBackend backend(scene);
    backend.step(0.1f);
    std::vector<std::string> log;
    owner.startSequence(Sequence().then([&] { log.push_back("red1"); }).wait(0.2f).then([&] { log.push_back("base1"); }));
    backend.step(0.1f);
    // Starts one frame after the first, while that one is still waiting. If a new sequence
    // replaced the old one, base1 would be missing; with both alive, base1 is due one frame before
    // base2.
    owner.startSequence(Sequence().then([&] { log.push_back("red2"); }).wait(0.2f).then([&] { log.push_back("base2"); }));
    backend.run(0.5f, 0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"red1", "red2", "base1", "base2"}));
}

TEST(EngineSequence, ASequenceWhoseOwnerIsDestroyedNeverRunsAgain) {
    Scene scene;
    auto& obj = scene.createObject("shape");
    auto& owner = obj.addComponent<Owner>();
    HeadlessBackend backend(scene);
    backend.step();
    bool ran = false;
    owner.startSequence(Sequence().wait(0.1f).then([&] { ran = true; }));
    // A guarded callback can outlive its owner, as one held by outside work might. It is called
    // below after the owner has been destroyed and must then do nothing.
    auto late = owner.guarded([&] { ran = true; });
    scene.destroy(obj);
    backend.run(0.5f);
    late();
    EXPECT_FALSE(ran);
    // Staying silent is not enough: the scene must also have dropped the sequence from its list.
    EXPECT_EQ(scene.runningSequenceCount(), 0u);
}

TEST(EngineSequence, StoppedSequenceDoesNotContinue) {
    Scene scene;
    auto& owner = scene.createObject("bar").addComponent<Owner>();
    HeadlessBackend backend(scene);
    backend.step();
    int steps = 0;
    // Two equal sequences run on one owner and only the first is stopped, so a count of 1 shows
    // that stopping goes by id and leaves the owner's other sequence alone.
    auto id = owner.startSequence(Sequence().wait(0.1f).then([&] { ++steps; }));
    owner.startSequence(Sequence().wait(0.1f).then([&] { ++steps; }));
    owner.stopSequence(id);
    backend.run(0.3f);
    EXPECT_EQ(steps, 1);
}

TEST(EngineSequence, WorkerContinuationsRunOnTheMainThreadDuringTheFrame) {
    Scene scene;
    HeadlessBackend backend(scene);
    backend.step();
    std::thread::id ranOn;
    bool ran = false;
    std::thread worker([&] {
        scene.mainThread().post([&] {
            ran = true;
            ranOn = std::this_thread::get_id();
        });
    });
    // Joining first makes sure the post has happened, and lets this thread read the flag without
    // racing the worker.
    worker.join();
    EXPECT_FALSE(ran) << "never inside the post";
    backend.step();
    EXPECT_TRUE(ran);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}
