/*
 * Builds the game's scene on a headless backend and turns a test's calls into input and frames.
 * start() makes the scene, gives it its services, builds the game into it and steps once; stop()
 * takes scene and backend down but leaves the data folder, so what one run saved is there for the
 * next. The player actions find a screen point, by name or through the camera, hand the backend
 * pointer or key input, and step so that the scene sees it. The shipped assets and map are loaded
 * once and shared by every harness in the process.
 */
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/assets/AssetFolder.h"
#include "platform/sdl/SdlAssets.h"
#include "platform/render/Camera.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "shell/GameManager.h"
#include "shell/UIManager.h"

namespace ilavi {

namespace {
// mkdtemp writes the chosen name over the X's and makes the folder, so each harness has its own.
// If that fails, a fixed name is used instead.
std::filesystem::path freshDataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ilavi-test-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    return made ? std::filesystem::path(made) : std::filesystem::temp_directory_path() / "ilavi-test";
}

// Depth first, a parent before its children: the first match wins when several objects share a
// name.
template <class Fn>
GameObject* walk(GameObject& o, const Fn& match) {
    if (match(o)) return &o;
    for (auto* c : o.children())
        if (auto* f = walk(*c, match)) return f;
    return nullptr;
}
}  // namespace

const Assets& shippedAssets() {
    static const std::shared_ptr<const Assets> assets = [] {
        std::string why;
        auto found = openProgramAssets(why);
        if (!found) ADD_FAILURE() << why;
        return found ? found : std::make_shared<const AssetFolder>("/nonexistent-assets");
    }();
    return *assets;
}

const MapAsset& shippedMapAsset() {
    static std::string why;
    static const std::optional<MapAsset> asset = loadMapAsset(shippedAssets(), why);
    // Checked at each call, unlike the load above: every test that asks for a missing map fails,
    // and the static `why` still holds the reason.
    if (!asset) {
        ADD_FAILURE() << "cannot load the map: " << why;
        static const MapAsset empty;
        return empty;
    }
    return *asset;
}

GameHarness::GameHarness() : GameHarness(Options{}) {}

GameHarness::GameHarness(Options options) : options_(std::move(options)), dataDir_(freshDataDir()) {
    // Runs for the first start only; restart() does not repeat it.
    if (options_.beforeStart) options_.beforeStart(dataDir_);
    start();
}

GameHarness::~GameHarness() {
    stop();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
}

void GameHarness::start() {
    scene_ = std::make_unique<Scene>();
    // The scene gets pointers to the harness's own members. They outlive each scene, so what they
    // recorded before a restart can still be read after it.
    scene_->setService<AudioMixer>(&mixer_);
    scene_->setService<ShareService>(&share_);
    GameConfig config;
    config.dataDir = dataDir_.string() + "/";
    config.assets = &shippedAssets();
    config.map = &shippedMapAsset();
    config.databaseUrl = options_.databaseUrl;
    config.databaseAuth = options_.databaseAuth;
    config.databaseIsBoard = options_.board;
    config.seed = options_.seed;
    config.privacyUrl = options_.privacyUrl;
    config.storeUrl = options_.storeUrl;
    config.modes = options_.modes;
    system_.quittable = options_.canQuit;
    config.system = &system_;
    config.scriptCommands = &commands_;
    backend_ = std::make_unique<HeadlessBackend>(*scene_, options_.width, options_.height);
    scene_->setPixelRatio(options_.pixelRatio);
    buildGameScene(*scene_, config);
    backend_->step();
}

void GameHarness::stop() {
    // The backend was built on a reference to the scene, so it goes first. References taken from
    // scene() or backend() end here too.
    backend_.reset();
    scene_.reset();
}

void GameHarness::restart() {
    stop();
    start();
}

void GameHarness::restart(const std::function<void(const std::filesystem::path& dataDir)>& betweenRuns) {
    stop();
    betweenRuns(dataDir_);
    start();
}

Prefs& GameHarness::prefs() { return *scene_->service<Prefs>(); }
GameManager& GameHarness::gm() { return *GameManager::instance; }
UIManager& GameHarness::ui() { return *UIManager::instance; }
const MapAsset& GameHarness::asset() const { return shippedMapAsset(); }

void GameHarness::step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) backend_->step(dt);
}

void GameHarness::run(float seconds, float dt) { backend_->run(seconds, dt); }

bool GameHarness::waitFor(const std::function<bool()>& pred, double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // Tested before the first step, so a condition that already holds costs no frame. Each turn
    // moves the game on by 1/60 s but sleeps only 2 ms, so game time can run ahead of the
    // wall-clock limit.
    while (!pred()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        step();
    }
    return true;
}

void GameHarness::tap(Vec2 screen) {
    backend_->pointerMove(screen);
    backend_->pointerPress(screen);
    if (tapFrames_ == TapFrames::Two) step();
    backend_->pointerRelease(screen);
    step();
}

void GameHarness::drag(Vec2 from, Vec2 to, int frames) {
    backend_->pointerPress(from);
    step();
    for (int i = 1; i <= frames; ++i) {
        // The last move lands exactly on `to` before the release: from x = 0 to 60 in 6 frames the
        // pointer visits 10, 20 and so on up to 60.
        backend_->pointerMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
        step();
    }
    backend_->pointerRelease(to);
    step();
}

Vec2 GameHarness::screenOfProvince(int cityNo) const {
    // The province's number is its index in the map's list; at() throws for one outside it.
    const auto& p = asset().provinces.at(static_cast<std::size_t>(cityNo));
    return scene_->mainCamera()->worldToScreenPoint(p.labelPoint);
}

void GameHarness::tapProvince(int cityNo) { tap(screenOfProvince(cityNo)); }

void GameHarness::tapProvince(const std::string& nameOrPlate) {
    const auto& ps = asset().provinces;
    for (std::size_t i = 0; i < ps.size(); ++i)
        if (ps[i].name == nameOrPlate || ps[i].plate == nameOrPlate) return tapProvince(static_cast<int>(i));
    ADD_FAILURE() << "no province " << nameOrPlate;
}

Vec2 GameHarness::screenOf(const std::string& objectName) const {
    GameObject* o = find(objectName);
    // A missing or inactive object gives the zero point without failing the test, unlike
    // widgetCentre().
    if (!o) return {};
    return uiScreenRect(*o).center();
}

std::optional<Vec2> GameHarness::widgetCentre(const std::string& objectName) const {
    GameObject* o = find(objectName);
    if (!o || !o->getComponent<Selectable>()) {
        ADD_FAILURE() << "no active widget named " << objectName;
        return std::nullopt;
    }
    return uiScreenRect(*o).center();
}

bool GameHarness::press(const std::string& objectName) {
    std::optional<Vec2> at = widgetCentre(objectName);
    if (at) tap(*at);
    return at.has_value();
}

bool GameHarness::pressDown(const std::string& objectName) {
    // Any active object will do here, while press() insists on a Selectable.
    GameObject* o = find(objectName);
    if (!o) {
        ADD_FAILURE() << "no active object named " << objectName;
        return false;
    }
    Vec2 at = uiScreenRect(*o).center();
    backend_->pointerMove(at);
    backend_->pointerPress(at);
    step();
    return true;
}

void GameHarness::releasePointer() {
    // Let go where the pointer is now, so moves made since pressDown() count.
    backend_->pointerRelease(scene_->input().pointerPosition());
    step();
}

void GameHarness::back() {
    backend_->back();
    step();
}

void GameHarness::goAway(float seconds) {
    backend_->cover();
    // One frame whose length is the whole absence, not many short ones.
    step(1, seconds);
}

void GameHarness::type(const std::string& text) {
    backend_->type(text);
    step();
}

void GameHarness::edit(const TextEdit& edit, const std::vector<Key>& keys) {
    // The queued function holds copies of its arguments, and puts the text in before the keys, so
    // a key acts on the text handed over with it.
    backend_->queue([edit, keys](Input& in) {
        in.editText(edit);
        for (Key k : keys) in.pressKey(k);
    });
    step();
}

void GameHarness::key(Key k) {
    backend_->key(k);
    step();
}

GameObject* GameHarness::find(const std::string& name) const { return scene_->find(name); }

GameObject* GameHarness::findAny(const std::string& name) const {
    // Walks from the roots because Scene::find() sees active objects only.
    for (auto* r : scene_->roots())
        if (auto* f = walk(*r, [&](GameObject& o) { return o.name() == name; })) return f;
    return nullptr;
}

bool GameHarness::isShown(const std::string& name) const {
    GameObject* o = findAny(name);
    return o && o->activeInHierarchy();
}

std::string GameHarness::text(const std::string& objectName) const {
    // Hidden objects can be read too. A missing object fails the test, but one without a label
    // just gives an empty string.
    GameObject* o = findAny(objectName);
    if (!o) {
        ADD_FAILURE() << "no object named " << objectName;
        return {};
    }
    Text* t = o->getComponentInChildren<Text>();
    return t ? t->text : std::string();
}

}  // namespace ilavi
