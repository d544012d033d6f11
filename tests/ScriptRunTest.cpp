// Playing scripts into frames on the headless backend: what input each frame sees, how long
// waits take, and what the scene's own commands can do to the run's outcome.
#include "app/Run.h"
#include "app/ScriptRunner.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/Scene.h"
#include "platform/headless/HeadlessBackend.h"

namespace ilavi {
namespace {

struct Seen {
    bool down = false, up = false, held = false, back = false, enter = false;
    Vec2 pointer;
    std::vector<Touch> touches;
    float wheel = 0;
    std::string typed;
};

class Recorder : public Behaviour {
public:
    // Borrowed from the owning Played and set before the first frame, since update() uses it
    // without a null check.
    std::vector<Seen>* frames = nullptr;
    void update() override {
        const Input& in = scene().input();
        // The values go in by position and must keep the order of Seen's fields: two of the five
        // flags swapped would still compile.
        frames->push_back({in.pointerDown(), in.pointerUp(), in.pointerHeld(), in.backKey(), in.keyDown(Key::Enter),
                           in.pointerPosition(), in.touches(), in.wheel(), in.typedText()});
    }
};

class FakeHost : public ScriptHost {
public:
    std::vector<std::string> shots;
    bool screenshot(const std::string& path, std::string& error) override {
        // Paths under this made-up folder play the part of a failed write: the error is filled in
        // and the path is not recorded.
        if (path.starts_with("/unwritable/")) {
            error = "cannot write " + path;
            return false;
        }
        shots.push_back(path);
        return true;
    }
    void setScreenSize(int w, int h) override { size = {static_cast<float>(w), static_cast<float>(h)}; }
    // Takes whatever ratio it gets, as the parser has already refused those outside 0.5 to 8.
    bool setPixelRatio(float r, std::string&) override {
        ratio = r;
        return true;
    }
    Vec2 size;
    float ratio = 1;
};

// One run with everything it needs. The scene is declared before the backend because members are
// built in that order and the backend is given the scene. The recorder keeps the address of
// frames, so a Played has to stay where it was built.
struct Played {
    Scene scene;
    HeadlessBackend backend{scene, 1280, 720};
    std::vector<Seen> frames;
    FakeHost host;
    std::ostringstream messages;
    ScriptCommands commands;
    // Stays -1 when play() stops at a script that doesn't parse, so a later check of the status
    // fails too.
    int status = -1;

    Played() { scene.createObject("recorder").addComponent<Recorder>().frames = &frames; }

    // The default limit is too large to be reached. A failed ASSERT here leaves only this
    // function; the calling test goes on.
    void play(const std::string& source, long limit = std::numeric_limits<long>::max()) {
        ParsedScript parsed = parseScript(source, &commands);
        ASSERT_TRUE(parsed.ok()) << parsed.problems[0].message;
        ScriptRunner runner(std::move(parsed), "test.script", scene, host, messages);
        playHeadless(backend, &runner, limit);
        status = runner.exitStatus();
    }
};

TEST(ScriptRun, EachInputLineIsAFrameOfItsOwn) {
    Played r;
    r.play("click 10 20\nwheel 5 6 0.3\nback\nkey enter\ntype İl\n");
    // Five lines make six frames, because the click takes one to press and one to release.
    ASSERT_EQ(r.frames.size(), 6u);
    EXPECT_TRUE(r.frames[0].down && r.frames[0].pointer == (Vec2{10, 20}));
    EXPECT_TRUE(r.frames[1].up && !r.frames[1].down) << "a click releases on the next frame";
    EXPECT_FLOAT_EQ(r.frames[2].wheel, 0.3f);
    EXPECT_EQ(r.frames[2].pointer, (Vec2{5, 6})) << "the wheel turns where the pointer is";
    EXPECT_TRUE(r.frames[3].back);
    EXPECT_TRUE(r.frames[4].enter);
    EXPECT_EQ(r.frames[5].typed, "İl");
    EXPECT_EQ(r.status, 0);
}

TEST(ScriptRun, WaitsFollowTheGameClock) {
    const struct {
        const char* script;
        // At 60 frames a second, 0.5 s is 30 frames. A wait shorter than a frame still takes one,
        // while a wait of 0 takes none. The last case adds up 2 + 3 + 1.
        std::size_t frames;
    } cases[] = {
        {"wait 0.5", 30}, {"wait 1", 60}, {"wait 0", 0}, {"wait 0.001", 1}, {"frames 7", 7}, {"frames 0", 0},
        {"frames 2\nwait 0.05\nframes 1", 6},
    };
    for (auto c : cases) {
        Played r;
        r.play(c.script);
        EXPECT_EQ(r.frames.size(), c.frames) << c.script;
    }
    Played limited;
    // The limit falls inside the 100 frames, so the screenshot line is not reached.
    limited.play("frames 100\nscreenshot late.png", 10);
    EXPECT_EQ(limited.frames.size(), 10u) << "the frame limit ends the run";
    EXPECT_TRUE(limited.host.shots.empty());
}

// Writes a file at a given frame, as a test's browser would while the game runs.
class FileWriter : public Behaviour {
public:
    std::filesystem::path path;
    std::size_t atFrame = 0;
    std::size_t frame = 0;
    void update() override {
        // Counting starts at 1, so the default atFrame of 0 matches no frame. The temporary stream
        // closes at the end of the statement, so the file is complete before the next look.
        if (++frame == atFrame) std::ofstream(path) << "here";
    }
};

TEST(ScriptRun, WaitFileLetsFramesPassUntilTheFileIsThereAndGivesUpAfterAMinute) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("ilavi-wait-file-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "turned-back").string();
    {
        Played r;
        auto& writer = r.scene.createObject("writer").addComponent<FileWriter>();
        writer.path = file;
        writer.atFrame = 5;
        r.play("wait-file " + file + "\nback\n");
        ASSERT_EQ(r.frames.size(), 6u) << "five frames until the file came, then the back key's";
        EXPECT_TRUE(r.frames[5].back);
        EXPECT_EQ(r.status, 0);
    }
    // The second half waits for the same path, which must be missing again for the wait to run
    // out.
    std::filesystem::remove(file);
    {
        Played r;
        double now = 0;
        // Built by hand instead of through play(), because the clock has to be set on the runner
        // before it starts.
        ParsedScript parsed = parseScript("wait-file " + file + "\nback\n", &r.commands);
        ScriptRunner runner(std::move(parsed), "test.script", r.scene, r.host, r.messages);
        // Each look at the clock moves it a second on, so the minute is over within 70 frames and
        // without real waiting. The limit of 1000 ends the test even if the wait did not give up.
        runner.setClock([&now] { return now += 1; });  // a second a look
        playHeadless(r.backend, &runner, 1000);
        EXPECT_EQ(runner.exitStatus(), 2);
        EXPECT_LT(r.frames.size(), 70u);
        EXPECT_NE(r.messages.str().find("test.script:1: wait-file"), std::string::npos) << r.messages.str();
        // Giving up stops the script, so the back line after it must not have run.
        EXPECT_FALSE(std::any_of(r.frames.begin(), r.frames.end(), [](const Seen& f) { return f.back; }));
    }
    std::filesystem::remove_all(dir);
}

TEST(ScriptRun, DragMovesThePressedPointerOverItsTime) {
    Played r;
    r.play("drag 100 50 400 50 0.1");
    // A press, six frames of movement (0.1 s at 60 frames a second), then the release.
    ASSERT_EQ(r.frames.size(), 8u);
    EXPECT_TRUE(r.frames[0].down);
    EXPECT_EQ(r.frames[0].pointer, (Vec2{100, 50}));
    // Frames 1 to 6 are the movement: the pointer has to get farther right in each, with no
    // release before frame 7.
    for (std::size_t i = 1; i < 7; ++i) {
        EXPECT_TRUE(r.frames[i].held && !r.frames[i].up) << i;
        EXPECT_GT(r.frames[i].pointer.x, r.frames[i - 1].pointer.x) << i;
    }
    EXPECT_FLOAT_EQ(r.frames[6].pointer.x, 400);
    EXPECT_TRUE(r.frames[7].up);
    EXPECT_EQ(r.frames[7].pointer, (Vec2{400, 50}));
}

TEST(ScriptRun, PinchSpreadsTwoTouchesAroundItsCentre) {
    Played r;
    r.play("pinch 600 300 100 300 0.05");
    ASSERT_EQ(r.frames.size(), 5u);  // both down, three frames apart, both up
    ASSERT_EQ(r.frames[0].touches.size(), 2u);
    // 100 apart around x = 600 puts the fingers at 550 and 650.
    EXPECT_EQ(r.frames[0].touches[0].position, (Vec2{550, 300}));
    EXPECT_EQ(r.frames[0].touches[1].position, (Vec2{650, 300}));
    EXPECT_TRUE(r.frames[0].down) << "the first finger drives the pointer, as on a phone";
    // Frame 3 is the last of the movement: the full 300 apart is reached while both fingers are
    // still down, and they lift in frame 4.
    const auto& last = r.frames[3].touches;
    ASSERT_EQ(last.size(), 2u);
    EXPECT_FLOAT_EQ(last[1].position.x - last[0].position.x, 300);
    EXPECT_EQ(last[0].phase, TouchPhase::Moved);
    EXPECT_EQ(r.frames[4].touches[0].phase, TouchPhase::Ended);
    EXPECT_TRUE(r.frames[4].up);
}

TEST(ScriptRun, ScreenshotsAndScreenSizeGoToTheHost) {
    Played r;
    r.play("frames 1\nscreen 800 600\npixel-ratio 2.5\nscreenshot a.png\nscreenshot /unwritable/b.png\nscreenshot c.png");
    EXPECT_EQ(r.host.size, (Vec2{800, 600}));
    EXPECT_EQ(r.host.ratio, 2.5f);
    // The second screenshot fails, so c.png is not even asked for.
    EXPECT_EQ(r.host.shots, std::vector<std::string>{"a.png"});
    EXPECT_EQ(r.status, 2) << "a screenshot that cannot be written stops the script";
    EXPECT_NE(r.messages.str().find("test.script:5: screenshot: cannot write /unwritable/b.png"), std::string::npos)
        << r.messages.str();
}

TEST(ScriptRun, TheScenesCommandsDecideTheOutcome) {
    Played r;
    std::vector<std::string> ran;
    // The handler notes each word it is called with. "bad" fails the check, "missing" raises an
    // error, and other words pass.
    r.commands.add({"expect", 1, false, "expect WORD", [&](ScriptCall& call) {
                        ran.push_back(call.args()[0]);
                        if (call.args()[0] == "bad") call.fail("expected good, found bad");
                        if (call.args()[0] == "missing") call.error("no object matches \"missing\"");
                    }});
    // Clicks one fixed point whatever the path, so the frames show that the handler's click was
    // played.
    r.commands.add({"tap", 0, true, "tap PATH", [](ScriptCall& call) { call.click({7, 8}); }});

    r.play("expect good\ntap okButton\nexpect bad\nexpect good\n");
    EXPECT_EQ(ran, (std::vector<std::string>{"good", "bad", "good"}));
    EXPECT_EQ(r.status, 1) << "a failed check lets the script go on and fails the run";
    EXPECT_EQ(r.messages.str(), "test.script:3: expected good, found bad\n");
    // Both frames belong to the tap; the expect lines take none.
    ASSERT_EQ(r.frames.size(), 2u);
    EXPECT_TRUE(r.frames[0].down && r.frames[0].pointer == (Vec2{7, 8}));
    EXPECT_TRUE(r.frames[1].up);

    Played stopped;
    // The copied handler still refers to the same ran list, which is why that is cleared before
    // the second run.
    stopped.commands = r.commands;
    ran.clear();
    stopped.play("expect bad\nexpect missing\nexpect good\n");
    EXPECT_EQ(ran, (std::vector<std::string>{"bad", "missing"})) << "an error stops the script";
    // The error's 2 replaces the 1 that the failed check before it would have given.
    EXPECT_EQ(stopped.status, 2);
    EXPECT_NE(stopped.messages.str().find("test.script:2: no object matches"), std::string::npos);
}

TEST(ScriptRun, QuitEndsTheRunAtOnce) {
    Played r;
    r.play("frames 2\nquit\nframes 50");
    EXPECT_EQ(r.frames.size(), 2u);
    EXPECT_EQ(r.status, 0);
}

}  // namespace
}  // namespace ilavi
