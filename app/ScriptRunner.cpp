#include "app/ScriptRunner.h"

#include <algorithm>
#include <chrono>
#include <ostream>

#include "app/ScriptKeys.h"
#include "platform/engine/Scene.h"

namespace ilavi {

namespace {

// Arguments were checked when the script was read.
double number(const std::string& s) { return parseScriptNumber(s).value_or(0); }
float num(const std::string& s) { return static_cast<float>(number(s)); }

Vec2 point(const std::vector<std::string>& a, std::size_t i) { return {num(a[i]), num(a[i + 1])}; }

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Game time is a sum of float frame lengths: a wait of exactly n frames must not need n + 1.
constexpr double kTimeSlack = 1e-6;

}  // namespace

class ScriptRunner::Call : public ScriptCall {
public:
    Call(ScriptRunner& runner, const ScriptLine& line) : runner_(runner), line_(line) {}

    int line() const override { return line_.line; }
    const std::vector<std::string>& args() const override { return line_.args; }
    Scene& scene() override { return runner_.scene_; }
    void press(Vec2 p) override { runner_.inputStep([p](Input& in) { in.pointerPress(p); }); }
    void move(Vec2 p) override { runner_.inputStep([p](Input& in) { in.pointerMove(p); }); }
    void release(Vec2 p) override { runner_.inputStep([p](Input& in) { in.pointerRelease(p); }); }
    void click(Vec2 p) override {
        if (runner_.clicksInOneFrame_) {
            // As a window delivers a quick tap: both edges before the frame that sees them.
            runner_.inputStep([p](Input& in) {
                in.pointerPress(p);
                in.pointerRelease(p);
            });
            return;
        }
        press(p);
        release(p);
    }
    void fail(const std::string& message) override {
        ++runner_.failures_;
        runner_.report(line_.line, message);
    }
    void error(const std::string& message) override {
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

bool ScriptRunner::realTime() const { return !steps_.empty() && steps_.front().kind == Step::Kind::WallTime; }

void ScriptRunner::report(int line, const std::string& message) {
    messages_ << fileName_ << ':' << line << ": " << message << '\n';
}

void ScriptRunner::inputStep(std::function<void(Input&)> fn) {
    Step s;
    s.kind = Step::Kind::Input;
    s.input = std::move(fn);
    steps_.push_back(std::move(s));
}

bool ScriptRunner::runUntilFrame() {
    while (!quit_ && !error_) {
        if (steps_.empty()) {
            if (next_ >= script_.lines.size()) return false;
            execute(script_.lines[next_++]);
            continue;
        }
        Step& s = steps_.front();
        switch (s.kind) {
            case Step::Kind::Input:
            case Step::Kind::Timed:
                return true;
            case Step::Kind::Frames:
                if (s.frames > 0) return true;
                break;
            case Step::Kind::GameTime:
            case Step::Kind::WallTime: {
                const double now = s.kind == Step::Kind::GameTime ? gameNow() : clock_();
                if (!s.started) {
                    s.started = true;
                    s.start = now;
                }
                if (now - s.start + kTimeSlack < s.duration) return true;
                break;
            }
        }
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
            steps_.pop_front();
            break;
        case Step::Kind::Frames:
            if (--s.frames <= 0) steps_.pop_front();
            break;
        case Step::Kind::Timed: {
            const bool first = !s.started;
            if (first) {
                s.started = true;
                s.start = gameNow();
            }
            const double elapsed = gameNow() - s.start + kTimeSlack;
            const float progress = first ? 0.0f
                                   : s.duration <= 0 ? 1.0f
                                                     : static_cast<float>(std::min(1.0, elapsed / s.duration));
            s.timed(in, progress, first);
            if (progress >= 1.0f) steps_.pop_front();
            break;
        }
        case Step::Kind::GameTime:
        case Step::Kind::WallTime:
            break;
    }
}

void ScriptRunner::execute(const ScriptLine& line) {
    const auto& a = line.args;
    if (line.extension) {
        if (line.extension->run) {
            Call call(*this, line);
            line.extension->run(call);
        }
        return;
    }
    const std::string& n = line.name;
    if (n == "wait" || n == "sleep") {
        Step s;
        s.kind = n == "wait" ? Step::Kind::GameTime : Step::Kind::WallTime;
        s.duration = number(a[0]);
        steps_.push_back(std::move(s));
    } else if (n == "frames") {
        Step s;
        s.kind = Step::Kind::Frames;
        s.frames = static_cast<long>(number(a[0]));
        steps_.push_back(std::move(s));
    } else if (n == "press" || n == "move" || n == "release" || n == "click" || n == "tap") {
        Call call(*this, line);
        const Vec2 p = point(a, 0);
        if (n == "press") call.press(p);
        if (n == "move") call.move(p);
        if (n == "release") call.release(p);
        if (n == "click" || n == "tap") call.click(p);
    } else if (n == "click-frames") {
        clicksInOneFrame_ = a[0] == "1";
    } else if (n == "drag") {
        const Vec2 from = point(a, 0), to = point(a, 2);
        Step s;
        s.kind = Step::Kind::Timed;
        s.duration = number(a[4]);
        s.timed = [from, to](Input& in, float t, bool first) {
            if (first)
                in.pointerPress(from);
            else
                in.pointerMove({lerp(from.x, to.x, t), lerp(from.y, to.y, t)});
        };
        steps_.push_back(std::move(s));
        inputStep([to](Input& in) { in.pointerRelease(to); });
    } else if (n == "pinch") {
        const Vec2 centre = point(a, 0);
        const float from = num(a[2]), to = num(a[3]);
        auto fingers = [centre](float distance) {
            return std::pair{Vec2{centre.x - distance / 2, centre.y}, Vec2{centre.x + distance / 2, centre.y}};
        };
        Step s;
        s.kind = Step::Kind::Timed;
        s.duration = number(a[4]);
        s.timed = [fingers, from, to](Input& in, float t, bool first) {
            auto [p, q] = fingers(lerp(from, to, t));
            if (first) {
                in.touchBegin(kPinchFingers[0], p);
                in.touchBegin(kPinchFingers[1], q);
                in.pointerPress(p);
            } else {
                in.touchMove(kPinchFingers[0], p);
                in.touchMove(kPinchFingers[1], q);
                in.pointerMove(p);
            }
        };
        steps_.push_back(std::move(s));
        const auto [pEnd, qEnd] = fingers(to);
        inputStep([p = pEnd, q = qEnd](Input& in) {
            in.touchEnd(kPinchFingers[0], p);
            in.touchEnd(kPinchFingers[1], q);
            in.pointerRelease(p);
        });
    } else if (n == "wheel") {
        const Vec2 p = point(a, 0);
        const float amount = num(a[2]);
        inputStep([p, amount](Input& in) {
            in.pointerMove(p);
            in.addWheel(amount);
        });
    } else if (n == "back") {
        inputStep([](Input& in) { in.pressBack(); });
    } else if (n == "key") {
        const ScriptKey k = *scriptKey(a[0]);
        inputStep([k](Input& in) {
            if (k.back)
                in.pressBack();
            else
                in.pressKey(k.key);
        });
    } else if (n == "type") {
        inputStep([text = a[0]](Input& in) { in.typeText(text); });
    } else if (n == "screenshot") {
        std::string problem;
        if (!host_.screenshot(a[0], problem)) {
            error_ = true;
            report(line.line, "screenshot: " + problem);
        }
    } else if (n == "screen") {
        host_.setScreenSize(static_cast<int>(number(a[0])), static_cast<int>(number(a[1])));
    } else if (n == "quit") {
        quit_ = true;
    }
}

}  // namespace ilavi
