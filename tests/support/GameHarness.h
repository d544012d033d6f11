// Runs the real game scene headless in a fresh data folder and drives it as a player would:
// step frames, tap a province, press a named button, type, read labels. A restart builds the
// scene anew on the same data folder, as the next run of the game.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "map/MapAsset.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/Scene.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/system/FakeShare.h"
#include "platform/system/FakeSystem.h"
#include "scene/GameScene.h"
#include "scene/ScriptCommands.h"

namespace ilavi {

class Prefs;
class GameManager;
class UIManager;
class Assets;
struct ScoredMode;

// The assets the game ships, as the program finds them (beside the test binary in the build).
const Assets& shippedAssets();
// The map the game ships, read once; a test failure (and an empty map) when it cannot be read.
const MapAsset& shippedMapAsset();

class GameHarness {
public:
    struct Options {
        int width = 1920;
        int height = 1080;
        float pixelRatio = 1;  // screen pixels per window point: 3 for a phone's page
        std::string databaseUrl;  // empty: the embedded leaderboard in the data folder
        std::string databaseAuth;  // the hosted database's token
        bool board = false;       // databaseUrl is our own board, not the hosted database
        std::uint64_t seed = 1;
        std::string privacyUrl;  // empty: the page that ships with the game
        std::string storeUrl;    // empty: no store page
        bool canQuit = true;     // false: a system that cannot end the game, as a browser's page
        const std::vector<ScoredMode>* modes = nullptr;  // null: the game's own table of scored modes
        // Runs before the scene is built (seed stored preferences, say).
        std::function<void(const std::filesystem::path& dataDir)> beforeStart;
    };

    GameHarness();
    explicit GameHarness(Options options);
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // What the next start is built with: a restart after a change is a run configured anew.
    Options& options() { return options_; }
    // Ends this run of the game and starts the next on the same data folder.
    void restart();
    // The same, doing something to the data folder while the game is not running.
    void restart(const std::function<void(const std::filesystem::path& dataDir)>& betweenRuns);

    Scene& scene() { return *scene_; }
    HeadlessBackend& backend() { return *backend_; }
    FakeSystem& system() { return system_; }
    FakeShare& share() { return share_; }
    RecordingMixer& audio() { return mixer_; }
    Prefs& prefs();
    GameManager& gm();
    UIManager& ui();
    const MapAsset& asset() const;
    const std::filesystem::path& dataDir() const { return dataDir_; }

    // Time.
    void step(int frames = 1, float dt = 1.0f / 60.0f);
    void run(float seconds, float dt = 1.0f / 60.0f);
    // Steps frames (letting worker threads answer) until pred holds; false after `seconds` of
    // wall-clock time.
    bool waitFor(const std::function<bool()>& pred, double seconds = 10);

    // Player actions: each takes the frames a real press and release take.
    // How a tap arrives: its press and release in two frames, or both in one, as a window
    // delivers a quick click or tap. press(), tapProvince() and the rest tap this way too.
    enum class TapFrames { Two, One };
    // How a test name or a failure message shows it.
    friend void PrintTo(TapFrames f, std::ostream* out) { *out << (f == TapFrames::Two ? "TwoFrames" : "OneFrame"); }
    void setTapFrames(TapFrames f) { tapFrames_ = f; }
    void tap(Vec2 screen);
    void drag(Vec2 from, Vec2 to, int frames = 6);
    // Taps a province at its label point through the camera.
    void tapProvince(int cityNo);
    void tapProvince(const std::string& nameOrPlate);
    // Clicks the active widget on the object of this name at its centre; false (and a test
    // failure message) when there is none.
    bool press(const std::string& objectName);
    // Holds a button down (a zoom button) and lets it go.
    bool pressDown(const std::string& objectName);
    void releasePointer();
    void back();
    // The game out of sight for `seconds` (a page hidden, a window minimised): the one frame
    // that follows, as long as the time away, says so.
    void goAway(float seconds);
    void type(const std::string& text);
    void key(Key k);
    // A frame in which the platform's own editor (a browser's input element) hands over the
    // focused field's whole text, with the keys it passed on.
    void edit(const TextEdit& edit, const std::vector<Key>& keys = {});

    // Looking at the scene.
    GameObject* find(const std::string& name) const;     // active objects
    GameObject* findAny(const std::string& name) const;  // active or not
    bool isShown(const std::string& name) const;         // exists and is active in the hierarchy
    // The text of the label on the object of this name (or on its first labelled child).
    std::string text(const std::string& objectName) const;
    Vec2 screenOfProvince(int cityNo) const;
    Vec2 screenOf(const std::string& objectName) const;

private:
    void start();
    void stop();
    // The centre of the active widget of this name (a test failure when there is none).
    std::optional<Vec2> widgetCentre(const std::string& objectName) const;

    Options options_;
    TapFrames tapFrames_ = TapFrames::Two;
    std::filesystem::path dataDir_;
    FakeSystem system_;
    FakeShare share_;
    RecordingMixer mixer_;
    ScriptCommands commands_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<HeadlessBackend> backend_;
};

}  // namespace ilavi
