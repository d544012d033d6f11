#include "app/Run.h"

#include <chrono>
#include <exception>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <thread>
#include <utility>

#include "app/ScriptRunner.h"
#include "map/MapAsset.h"
#include "platform/engine/Scene.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/loop/MainLoop.h"
#include "platform/render/FrameRenderer.h"
#include "platform/sdl/FontLibrary.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlAssets.h"
#include "platform/sdl/SdlPaths.h"
#include "platform/sdl/SdlShare.h"
#include "platform/sdl/SoftwareRenderer.h"
#include "platform/storage/InstanceLock.h"
#include "platform/system/DesktopSystem.h"
#include "platform/system/FakeShare.h"
#include "scene/GameScene.h"
#include "scene/ScriptCommands.h"

namespace ilavi {

namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;
// Far more than any playthrough needs; a larger file is no script.
constexpr std::uintmax_t kMaxScriptBytes = 1u << 20;

// The text of the script file, or why it cannot be one: a folder, a device or a pipe would be
// read as nothing or for ever.
std::optional<std::string> readScriptFile(const std::string& file, std::string& why) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        why = std::filesystem::exists(file, ec) ? "is not a regular file" : "does not exist";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = "cannot be read";
        return std::nullopt;
    }
    std::string text(kMaxScriptBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) {
        why = "cannot be read";
        return std::nullopt;
    }
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxScriptBytes) {
        why = "is larger than " + std::to_string(kMaxScriptBytes >> 20) + " MiB";
        return std::nullopt;
    }
    return text;
}

// Takes the scene's text metrics back before the fonts behind them go.
class MetricsInstall {
public:
    MetricsInstall(Scene& scene, const TextMetrics* metrics) : scene_(scene) { scene_.setTextMetrics(metrics); }
    ~MetricsInstall() { scene_.setTextMetrics(nullptr); }
    MetricsInstall(const MetricsInstall&) = delete;
    MetricsInstall& operator=(const MetricsInstall&) = delete;

private:
    Scene& scene_;
};

class HeadlessHost : public ScriptHost {
public:
    HeadlessHost(HeadlessBackend& backend, std::shared_ptr<const FontLibrary> fonts)
        : backend_(backend), fonts_(std::move(fonts)) {}

    bool screenshot(const std::string& path, std::string& error) override {
        Scene& scene = backend_.scene();
        if (!picture_)
            picture_ = std::make_unique<SoftwareRenderer>(scene.screenWidth(), scene.screenHeight(), fonts_);
        picture_->resize(scene.screenWidth(), scene.screenHeight());
        if (!picture_->ok()) {
            error = "cannot make a picture of " + std::to_string(scene.screenWidth()) + "x" +
                    std::to_string(scene.screenHeight());
            return false;
        }
        backend_.engine().draw(list_);
        picture_->render(list_);
        return picture_->save(path, error);
    }
    void setScreenSize(int w, int h) override { backend_.setScreenSize(w, h); }
    bool setPixelRatio(float ratio, std::string&) override {
        backend_.scene().setPixelRatio(ratio);
        return true;
    }

private:
    HeadlessBackend& backend_;
    std::shared_ptr<const FontLibrary> fonts_;
    std::unique_ptr<SoftwareRenderer> picture_;
    DrawList list_;
};

class WindowHost : public ScriptHost {
public:
    explicit WindowHost(SdlBackend& backend) : backend_(backend) {}
    bool screenshot(const std::string& path, std::string& error) override {
        return backend_.saveScreenshot(path, error);
    }
    void setScreenSize(int w, int h) override { backend_.setPixelSize(w, h); }
    bool setPixelRatio(float, std::string& error) override {
        error = "a window's pixel ratio is its screen's";
        return false;
    }

private:
    SdlBackend& backend_;
};

struct Prepared {
    std::shared_ptr<const Assets> assets;
    std::unique_ptr<const MapAsset> map;  // behind a pointer, so config.map stays put as this moves
    GameConfig config;
    std::string scriptSource;
    std::unique_ptr<InstanceLock> lock;  // held for as long as the game runs
};

bool prepare(const Options& o, Prepared& out, std::ostream& errors, int& status) {
    GameConfig& c = out.config;
    std::string why;
    out.assets = openProgramAssets(why);
    if (!out.assets) {
        errors << "ilavi: " << why << '\n';
        status = 1;
        return false;
    }
    // Without its provinces the game has nothing to show: better no start than an empty map.
    if (auto map = loadMapAsset(*out.assets, why)) {
        out.map = std::make_unique<const MapAsset>(std::move(*map));
    } else {
        errors << "ilavi: the map cannot be read (" << why << "); the game cannot start without it\n";
        status = 1;
        return false;
    }
    c.assets = out.assets.get();
    c.map = out.map.get();
    c.dataDir = o.dataDir.empty() ? sdlPrefPath("ilavi", "ilavi") : o.dataDir;
    if (c.dataDir.empty()) {
        errors << "ilavi: the system gives no data folder; pass one with --data-dir\n";
        status = 1;
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(c.dataDir, ec);
    if (!std::filesystem::is_directory(c.dataDir, ec)) {
        errors << "ilavi: cannot use " << c.dataDir << " as the data folder\n";
        status = 1;
        return false;
    }
    if (c.dataDir.back() != '/') c.dataDir += '/';
    out.lock = InstanceLock::acquire(c.dataDir);
    if (!out.lock) {
        // The game the player already has keeps the folder; this start has nothing to add.
        errors << "ilavi: İl Avı is already running with the data folder " << c.dataDir << "; this one ends here\n";
        status = 0;
        return false;
    }
    c.databaseUrl = o.boardUrl.empty() ? o.databaseUrl : o.boardUrl;
    c.databaseIsBoard = !o.boardUrl.empty();
    c.databaseAuth = o.boardUrl.empty() ? o.databaseAuth : std::string();  // a token is the hosted service's
    c.pageOrigin = o.pageOrigin;
    c.configNotice = o.configNotice;
    c.privacyUrl = o.privacyUrl;
    c.storeUrl = o.storeUrl;
    c.seed = o.seed;

    if (!o.scriptFile.empty()) {
        auto text = readScriptFile(o.scriptFile, why);
        if (!text) {
            errors << "ilavi: --script " << o.scriptFile << ' ' << why << '\n';
            status = 2;
            return false;
        }
        out.scriptSource = std::move(*text);
    }
    return true;
}

// Reads the script once the scene has added its commands; prints every bad line.
bool readScript(const Options& o, const Prepared& p, const ScriptCommands& commands, ParsedScript& out,
                std::ostream& errors) {
    if (o.scriptFile.empty()) return true;
    out = parseScript(p.scriptSource, &commands);
    for (const auto& problem : out.problems) errors << o.scriptFile << ':' << problem.line << ": " << problem.message << '\n';
    return out.ok();
}

int finish(int scriptStatus, bool screenshotFailed) { return scriptStatus != 0 ? scriptStatus : screenshotFailed ? 1 : 0; }

int runHeadless(const Options& o, Prepared& p, std::ostream& errors) {
    DesktopSystem system;  // outlives the scene, whose behaviours hold it; no sound here
    FakeShare share;       // nor a clipboard: a share is kept here
    ScriptCommands commands;
    Scene scene;
    scene.setService<ShareService>(&share);
    HeadlessBackend backend(scene, o.windowWidth, o.windowHeight);
    auto fonts = std::make_shared<const FontLibrary>(p.assets);
    MetricsInstall metrics(scene, fonts.get());
    p.config.system = &system;
    p.config.scriptCommands = &commands;
    buildGameScene(scene, p.config);

    ParsedScript parsed;
    if (!readScript(o, p, commands, parsed, errors)) return 2;
    HeadlessHost host(backend, fonts);
    const bool scripted = !o.scriptFile.empty();
    ScriptRunner runner(std::move(parsed), o.scriptFile, scene, host, errors);

    const long limit = o.frames > 0 ? o.frames : scripted ? std::numeric_limits<long>::max() : 1;
    playHeadless(backend, scripted ? &runner : nullptr, limit, [&] { return system.quitRequested(); });

    bool screenshotFailed = false;
    if (!o.screenshotFile.empty() && !runner.stoppedByError()) {
        std::string problem;
        if (!host.screenshot(o.screenshotFile, problem)) {
            errors << "ilavi: " << problem << '\n';
            screenshotFailed = true;
        }
    }
    return finish(runner.exitStatus(), screenshotFailed);
}

// A game in a window, as the callbacks the platform's loop drives: all that its frames use.
class WindowedRun : public MainCallbacks {
public:
    WindowedRun(const Options& o, Prepared p, std::ostream& errors, std::function<void(int)> ended)
        : o_(o), p_(std::move(p)), errors_(errors), ended_(std::move(ended)) {}

    bool init() override;
    bool iterate() override { return backend_.pacedFrame([this](Input& in) { return event(in); }); }
    bool event(Input& in) override;
    int quit() override;

private:
    // The end is told once: when the script is over (the player may play on), or else when the
    // game ends.
    int tell(int result) {
        if (!told_ && ended_) ended_(result);
        told_ = true;
        return result;
    }
    bool failed(int result) {
        status_ = tell(result);
        return false;
    }

    const Options o_;
    Prepared p_;
    std::ostream& errors_;
    const std::function<void(int)> ended_;
    bool told_ = false;

    DesktopSystem system_;  // these outlive the scene, whose behaviours hold them
    SdlAudio audio_;
    SdlShare share_;
    ScriptCommands commands_;
    Scene scene_;
    std::shared_ptr<const FontLibrary> fonts_ = std::make_shared<const FontLibrary>(p_.assets);
    SdlBackend backend_{scene_};
    std::optional<WindowHost> host_;
    std::optional<ScriptRunner> runner_;
    bool scripted_ = false;
    std::optional<int> status_;
};

bool WindowedRun::init() {
    scene_.setScreenSize(o_.windowWidth, o_.windowHeight);  // the window's, until it is open
    p_.config.system = &system_;
    p_.config.scriptCommands = &commands_;

    std::exception_ptr buildFailed;
    SdlBackend::WindowConfig window;
    window.width = o_.windowWidth;
    window.height = o_.windowHeight;
    window.fullscreen = o_.fullscreen;
    std::string problem;
    bool opened = false;
    // The display server takes tens of milliseconds to give a window: the scene is built
    // meanwhile where there is a thread for it (stores opened, map loaded, every screen made and
    // awake), and the first screen laid out once, which opens the fonts and measures its text.
    // Nothing in the build touches SDL's display side; the window's side touches neither the
    // scene nor the fonts. A page has no thread to spare, and its canvas is there at once.
    runBeside(
        [&] {
            try {
                scene_.setTextMetrics(fonts_.get());
                buildGameScene(scene_, p_.config);
                scene_.load();
                DrawList layout;
                renderFrame(scene_, layout);
            } catch (...) {
                buildFailed = std::current_exception();
            }
        },
        [&] { opened = backend_.open(window, fonts_, problem); });
    if (buildFailed) std::rethrow_exception(buildFailed);
    if (!opened) {
        errors_ << "ilavi: " << problem << " (--headless runs without a display)\n";
        return failed(1);
    }
    // Sound opens SDL's audio, so it is only there for the scene once SDL is up.
    scene_.setService<AudioMixer>(&audio_);
    scene_.setService<ShareService>(&share_);  // the clipboard is SDL's video side's too
    backend_.attachScene();

    ParsedScript parsed;
    if (!readScript(o_, p_, commands_, parsed, errors_)) return failed(2);
    host_.emplace(backend_);
    scripted_ = !o_.scriptFile.empty();
    runner_.emplace(std::move(parsed), o_.scriptFile, scene_, *host_, errors_);
    return true;
}

bool WindowedRun::event(Input& in) {
    if (o_.frames > 0 && backend_.frameCount() >= static_cast<std::uint64_t>(o_.frames)) return false;
    if (system_.quitRequested()) return false;
    if (scripted_) {
        if (runner_->runUntilFrame()) {
            runner_->feedFrame(in);
        } else {
            // A finished script leaves the game to the player; a quit or a bad line ends it.
            scripted_ = false;
            if (runner_->quitRequested() || runner_->stoppedByError()) return false;
            tell(finish(runner_->exitStatus(), false));
        }
    }
    return true;
}

int WindowedRun::quit() {
    if (status_) return *status_;
    bool screenshotFailed = false;
    if (!o_.screenshotFile.empty() && !runner_->stoppedByError()) {
        std::string problem;
        if (!backend_.saveScreenshot(o_.screenshotFile, problem)) {
            errors_ << "ilavi: " << problem << '\n';
            screenshotFailed = true;
        }
    }
    status_ = finish(runner_->exitStatus(), screenshotFailed);
    return tell(*status_);
}

}  // namespace

void playHeadless(HeadlessBackend& backend, ScriptRunner* script, long frameLimit, const std::function<bool()>& quit) {
    for (long frame = 0; frame < frameLimit && !(quit && quit()); ++frame) {
        if (script) {
            if (!script->runUntilFrame()) break;
            backend.queue([script](Input& in) { script->feedFrame(in); });
        }
        const auto started = std::chrono::steady_clock::now();
        backend.step(kHeadlessFrame);
        if (script && script->realTime())
            std::this_thread::sleep_until(started + std::chrono::duration<double>(kHeadlessFrame));
    }
}

int runGame(const Options& options, std::ostream& errors, const std::function<void(int)>& ended) {
    Prepared prepared;
    int status = 0;
    if (!prepare(options, prepared, errors, status)) {
        if (ended) ended(status);
        return status;
    }
    // In a browser the frames go on after this returns: the end is told to `ended` there.
    if (!options.headless) return runMain(std::make_unique<WindowedRun>(options, std::move(prepared), errors, ended)).value_or(0);
    status = runHeadless(options, prepared, errors);
    if (ended) ended(status);
    return status;
}

}  // namespace ilavi
