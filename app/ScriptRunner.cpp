/*
 * Plays parsed lines as a queue of steps spread over frames. runUntilFrame executes the next line
 * only when the queue is empty, so lines take effect in order; a line either acts at once or
 * queues steps. It returns true when the front step needs a frame, and feedFrame then serves that
 * step, so the loop has to call them in turn. Clock and file waits leave the queue in
 * runUntilFrame, steps carrying input in feedFrame. An error or quit ends the run, while failures
 * are only counted.
 */
#include "app/ScriptRunner.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <ostream>

#include "platform/engine/Scene.h"

namespace ilavi {

namespace {

double steadySeconds() {
    // Only differences between two readings mean anything, as the clock's starting point is
    // arbitrary. It is not moved by changes to the system's time.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Game time is a sum of float frame lengths: a wait of exactly n frames must not need n + 1.
constexpr double kTimeSlack = 1e-6;
// A file that has not come by then is not coming.
constexpr double kFileWaitSeconds = 60;

}  // namespace

// What an extension command sees of the runner. It exists only while the command's run function
// does, and its pointer methods queue steps that are played after that function has returned.
class ScriptRunner::Call : public ScriptCall {
public:
    Call(ScriptRunner& runner, const ScriptLine& line) : runner_(runner), line_(line) {}

    int line() const override { return line_.line; }
    const std::vector<std::string>& args() const override { return line_.args; }
    Scene& scene() override { return runner_.scene_; }
    void press(Vec2 p) override { runner_.input([p](Input& in) { in.pointerPress(p); }); }
    void move(Vec2 p) override { runner_.input([p](Input& in) { in.pointerMove(p); }); }
    void release(Vec2 p) override { runner_.input([p](Input& in) { in.pointerRelease(p); }); }
    void click(Vec2 p) override { runner_.click(p); }
    void fail(const std::string& message) override {
        ++runner_.failures_;
        runner_.report(line_.line, message);
    }
    void error(const std::string& message) override {
        // Unlike fail, this ends the script: runUntilFrame returns false at its next call, and
        // steps still queued are not waited for.
        runner_.error_ = true;
        runner_.report(line_.line, message);
    }

private:
    ScriptRunner& runner_;
    const ScriptLine& line_;
};

ScriptRunner::ScriptRunner(ParsedScript script, std::string fileName, Scene& scene, ScriptHost& host,
                           std::ostream& messages)
    : script_(std::move(script)),
      fileName_(std::move(fileName)),
      scene_(scene),
      host_(host),
      messages_(messages),
      clock_(steadySeconds) {}

ScriptRunner::~ScriptRunner() = default;

double ScriptRunner::gameNow() const { return scene_.time().timeAsDouble(); }

bool ScriptRunner::realTime() const {
    // Looks at the front step only, so the answer fits the coming frame once runUntilFrame has
    // returned.
    return !steps_.empty() && (steps_.front().kind == Step::Kind::WallTime || steps_.front().kind == Step::Kind::File);
}

void ScriptRunner::report(int line, const std::string& message) {
    messages_ << fileName_ << ':' << line << ": " << message << '\n';
}

void ScriptRunner::input(std::function<void(Input&)> fn) {
    Step s;
    s.kind = Step::Kind::Input;
    s.input = std::move(fn);
    steps_.push_back(std::move(s));
}

bool ScriptRunner::runUntilFrame() {
    while (!quit_ && !error_) {
        if (steps_.empty()) {
            if (next_ >= script_.lines.size()) return false;
            // Reached only when the steps of earlier lines are done. A line that queues nothing,
            // such as "screen", lets the loop go straight on to the next.
            execute(script_.lines[next_++]);
            continue;
        }
        Step& s = steps_.front();
        switch (s.kind) {
            case Step::Kind::Input:
            case Step::Kind::Timed:
                return true;
            case Step::Kind::Frames:
                // "frames 0" is dropped here and takes no frame.
                if (s.frames > 0) return true;
                break;
            case Step::Kind::GameTime:
            case Step::Kind::WallTime: {
                const double now = s.kind == Step::Kind::GameTime ? gameNow() : clock_();
                // The wait starts when it reaches the front, not when it was queued, so time spent
                // on earlier steps does not count.
                if (!s.started) {
                    s.started = true;
                    s.start = now;
                }
                // With the slack, a wait of 0.1 ends when the summed frames give 0.0999999. "wait
                // 0" ends at once.
                if (now - s.start + kTimeSlack < s.duration) return true;
                break;
            }
            case Step::Kind::File: {
                if (!s.started) {
                    s.started = true;
                    s.start = clock_();
                }
                std::error_code ec;
                // With the error code form, a failed lookup counts as no file instead of throwing.
                // The test comes before the time limit, so a file already there costs no frame.
                if (std::filesystem::exists(s.path, ec)) break;
                if (clock_() - s.start < kFileWaitSeconds) return true;
                error_ = true;
                report(s.line, "wait-file: no " + s.path + " after a minute");
                return false;
            }
        }
        // A finished step lands here, and the loop goes on to what follows it before the same
        // frame.
        steps_.pop_front();
    }
    return false;
}

void ScriptRunner::feedFrame(Input& in) {
    if (steps_.empty()) return;
    Step& s = steps_.front();
    switch (s.kind) {
        case Step::Kind::Input:
            s.input(in);
            // Removed after the call, because the step owns the function being run.
            steps_.pop_front();
            break;
        case Step::Kind::Frames:
            // "frames 3" counts 3, 2, 1 and is removed on the third frame.
            if (--s.frames <= 0) steps_.pop_front();
            break;
        case Step::Kind::Timed: {
            const bool first = !s.started;
            if (first) {
                s.started = true;
                s.start = gameNow();
            }
            const double elapsed = gameNow() - s.start + kTimeSlack;
            // The first frame gets 0 even for a zero duration, so a drag of 0 seconds still
            // presses in one frame and moves in the next. With a duration of 2 and 0.5 elapsed,
            // progress is about 0.25; min stops it at 1.
            const float progress = first ? 0.0f
                                   : s.duration <= 0 ? 1.0f
                                                     : static_cast<float>(std::min(1.0, elapsed / s.duration));
            s.timed(in, progress, first);
            // Removed only after the callback has been given 1, so the movement reaches its end.
            if (progress >= 1.0f) steps_.pop_front();
            break;
        }
        case Step::Kind::GameTime:
        case Step::Kind::WallTime:
        case Step::Kind::File:
            break;
    }
}

void ScriptRunner::execute(const ScriptLine& line) {
    // Set before the command runs, since commands that report a problem or queue a file wait read
    // it.
    currentLine_ = line.line;
    if (line.builtin) {
        line.builtin->run(*this, line.args);
    } else if (line.extension && line.extension->run) {
        Call call(*this, line);
        line.extension->run(call);
    }
}

void ScriptRunner::push(Step::Kind kind, double duration) {
    Step s;
    s.kind = kind;
    s.duration = duration;
    steps_.push_back(std::move(s));
}

void ScriptRunner::frames(long count) {
    Step s;
    s.kind = Step::Kind::Frames;
    s.frames = count;
    steps_.push_back(std::move(s));
}

void ScriptRunner::waitForFile(const std::string& path) {
    Step s;
    s.kind = Step::Kind::File;
    s.path = path;
    // Kept in the step because the timeout is reported many frames after the line ran.
    s.line = currentLine_;
    steps_.push_back(std::move(s));
}

void ScriptRunner::timed(double seconds, std::function<void(Input&, float, bool)> fn) {
    Step s;
    s.kind = Step::Kind::Timed;
    s.duration = seconds;
    s.timed = std::move(fn);
    steps_.push_back(std::move(s));
}

void ScriptRunner::click(Vec2 p) {
    if (clicksInOneFrame_) {
        // As a window delivers a quick tap: both edges before the frame that sees them.
        input([p](Input& in) {
            in.pointerPress(p);
            in.pointerRelease(p);
        });
        return;
    }
    // Two steps, hence two frames: the press is seen on its own before the release.
    input([p](Input& in) { in.pointerPress(p); });
    input([p](Input& in) { in.pointerRelease(p); });
}

void ScriptRunner::setPixelRatio(float ratio) {
    std::string problem;
    if (host_.setPixelRatio(ratio, problem)) return;
    error_ = true;
    report(currentLine_, "pixel-ratio: " + problem);
}

void ScriptRunner::screenshot(const std::string& path) {
    std::string problem;
    // Done at once, not queued; the steps of earlier lines have been played by then.
    if (host_.screenshot(path, problem)) return;
    error_ = true;
    report(currentLine_, "screenshot: " + problem);
}

}  // namespace ilavi
