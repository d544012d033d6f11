// Plays a parsed input script into the frames of a running game, as a player would, on either
// backend. The loop asks it, before each frame, to run the lines that need no frame, then lets
// it put this frame's input in; `wait` and `drag` follow the game clock, `sleep` and `wait-file`
// the wall clock.
#pragma once

#include <deque>
#include <functional>
#include <iosfwd>
#include <string>

#include "app/Script.h"

namespace ilavi {

class Input;
class Scene;

// What a script needs from the program that runs it.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    // Writes the frame last drawn; false with the reason.
    virtual bool screenshot(const std::string& path, std::string& error) = 0;
    virtual void setScreenSize(int width, int height) = 0;
    // False with the reason where the ratio is not the program's to choose (a real window).
    virtual bool setPixelRatio(float ratio, std::string& error) = 0;
};

class ScriptRunner : private ScriptSteps {
public:
    // Messages (failed checks, lines that cannot run) go to `messages` as "FILE:LINE: text".
    ScriptRunner(ParsedScript script, std::string fileName, Scene& scene, ScriptHost& host, std::ostream& messages);
    ~ScriptRunner() override;

    // Wall-clock seconds, for `sleep` (steady_clock by default).
    void setClock(std::function<double()> clock) { clock_ = std::move(clock); }

    // Runs the lines due now that take no frame. False once the script is over: it ended, it
    // quit, or a line could not run.
    bool runUntilFrame();
    // This frame's share of the script, after the frame's input began and before the tick.
    void feedFrame(Input& in);

    // A `sleep` or a `wait-file` is running: frames should keep to the wall clock.
    bool realTime() const;
    bool quitRequested() const { return quit_; }
    bool stoppedByError() const { return error_; }
    int failures() const { return failures_; }
    // 0; 1 when a check failed; 2 when a line could not run.
    int exitStatus() const { return error_ ? 2 : failures_ > 0 ? 1 : 0; }

private:
    class Call;
    struct Step {
        enum class Kind { Input, Frames, GameTime, WallTime, Timed, File };
        Kind kind = Kind::Input;
        std::function<void(Input&)> input;
        long frames = 0;
        double duration = 0;
        std::function<void(Input&, float progress, bool first)> timed;  // progress 0..1
        bool started = false;
        double start = 0;
        std::string path;  // of File
        int line = 0;
    };

    void execute(const ScriptLine& line);
    void push(Step::Kind kind, double duration);
    void report(int line, const std::string& message);
    double gameNow() const;

    // What the built-in commands run.
    void input(std::function<void(Input&)> fn) override;
    void click(Vec2 screen) override;
    void setClickFrames(int frames) override { clicksInOneFrame_ = frames == 1; }
    void frames(long count) override;
    void gameTime(double seconds) override { push(Step::Kind::GameTime, seconds); }
    void wallTime(double seconds) override { push(Step::Kind::WallTime, seconds); }
    void waitForFile(const std::string& path) override;
    void timed(double seconds, std::function<void(Input&, float progress, bool first)> fn) override;
    void screenshot(const std::string& path) override;
    void setScreenSize(int width, int height) override { host_.setScreenSize(width, height); }
    void setPixelRatio(float ratio) override;
    void quit() override { quit_ = true; }

    ParsedScript script_;
    std::string fileName_;
    Scene& scene_;
    ScriptHost& host_;
    std::ostream& messages_;
    std::function<double()> clock_;
    std::size_t next_ = 0;
    int currentLine_ = 0;  // of the line running, for messages
    std::deque<Step> steps_;
    bool quit_ = false;
    bool error_ = false;
    bool clicksInOneFrame_ = false;  // click and tap: press and release in one frame, or two
    int failures_ = 0;
};

}  // namespace ilavi
