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

#include "app/ScriptRunner.h"
#include "map/MapAsset.h"
#include "platform/engine/Scene.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/render/FrameRenderer.h"
#include "platform/sdl/FontLibrary.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlAssets.h"
#include "platform/sdl/SdlPaths.h"
#include "platform/sdl/SoftwareRenderer.h"
#include "platform/storage/InstanceLock.h"
#include "platform/system/DesktopSystem.h"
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
    ScriptCommands commands;
    Scene scene;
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

// A game in a window: all that its frames use. In a browser the frames go on after start()
// has returned, so there it is made once and kept for the page's life.
class WindowedRun {
public:
    WindowedRun(const Options& o, Prepared p, std::ostream& errors, std::function<void(int)> ended)
        : o_(o), p_(std::move(p)), errors_(errors), ended_(std::move(ended)) {}

    // Plays the game: on the desktop until it ends, returning its status; in a browser it hands
    // the frames to the page and returns at once (0 unless the game could not start).
    int start();

private:
    // The end is told once: when the script is over (the player may play on), or else when the
    // game ends.
    int tell(int result) {
        if (!told_ && ended_) ended_(result);
        told_ = true;
        return result;
    }
    bool keepGoing(Input& in);
    void finishRun();

    const Options o_;
    Prepared p_;
    std::ostream& errors_;
    const std::function<void(int)> ended_;
    bool told_ = false;

    DesktopSystem system_;  // these outlive the scene, whose behaviours hold them
    SdlAudio audio_;
    ScriptCommands commands_;
    Scene scene_;
    std::shared_ptr<const FontLibrary> fonts_ = std::make_shared<const FontLibrary>(p_.assets);
    SdlBackend backend_{scene_};
    std::optional<WindowHost> host_;
    std::optional<ScriptRunner> runner_;
    bool scripted_ = false;
    std::optional<int> status_;
};

int WindowedRun::start() {
    scene_.setScreenSize(o_.windowWidth, o_.windowHeight);  // the window's, until it is open
    p_.config.system = &system_;
    p_.config.scriptCommands = &commands_;

    std::exception_ptr buildFailed;
    auto build = [&] {
        try {
            scene_.setTextMetrics(fonts_.get());
            buildGameScene(scene_, p_.config);
            scene_.load();
            DrawList layout;
            renderFrame(scene_, layout);
        } catch (...) {
            buildFailed = std::current_exception();
        }
    };
#ifdef __EMSCRIPTEN__
    build();  // a page has no thread to spare, and its canvas is there at once
#else
    // The display server takes tens of milliseconds to give a window: the scene is built
    // meanwhile (stores opened, map loaded, every screen made and awake), and the first screen
    // laid out once, which opens the fonts and measures its text. Nothing here touches
    // SDL's display side; the window's thread touches neither the scene nor the fonts.
    std::jthread builder(build);
#endif
    SdlBackend::WindowConfig window;
    window.width = o_.windowWidth;
    window.height = o_.windowHeight;
    window.fullscreen = o_.fullscreen;
    std::string problem;
    const bool opened = backend_.open(window, fonts_, problem);
#ifndef __EMSCRIPTEN__
    builder.join();
#endif
    if (buildFailed) std::rethrow_exception(buildFailed);
    if (!opened) {
        errors_ << "ilavi: " << problem << " (--headless runs without a display)\n";
        return tell(1);
    }
    // Sound opens SDL's audio, so it is only there for the scene once SDL is up.
    scene_.setService<AudioMixer>(&audio_);
    backend_.attachScene();

    ParsedScript parsed;
    if (!readScript(o_, p_, commands_, parsed, errors_)) return tell(2);
    host_.emplace(backend_);
    scripted_ = !o_.scriptFile.empty();
    runner_.emplace(std::move(parsed), o_.scriptFile, scene_, *host_, errors_);

    // In a browser the loop goes on after this call: the end is told there.
    backend_.run([this](Input& in) {
        if (keepGoing(in)) return true;
        finishRun();
        return false;
    });
#ifdef __EMSCRIPTEN__
    return 0;
#else
    finishRun();
    return *status_;
#endif
}

bool WindowedRun::keepGoing(Input& in) {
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

void WindowedRun::finishRun() {
    if (status_) return;
    bool screenshotFailed = false;
    if (!o_.screenshotFile.empty() && !runner_->stoppedByError()) {
        std::string problem;
        if (!backend_.saveScreenshot(o_.screenshotFile, problem)) {
            errors_ << "ilavi: " << problem << '\n';
            screenshotFailed = true;
        }
    }
    status_ = finish(runner_->exitStatus(), screenshotFailed);
    tell(*status_);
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
    if (!options.headless) {
#ifdef __EMSCRIPTEN__
        // Kept for the page's life: its frames use it after this returns.
        return (new WindowedRun(options, std::move(prepared), errors, ended))->start();
#else
        return WindowedRun(options, std::move(prepared), errors, ended).start();
#endif
    }
    status = runHeadless(options, prepared, errors);
    if (ended) ended(status);
    return status;
}

}  // namespace ilavi
