/*
 * Assembles the game's single scene in one pass: services first, then the camera, background and
 * map, then the managers, the canvas and the screens on it. The steps hand objects to each other
 * through a shared SceneParts, which each one fills for those after it. The order of the calls
 * therefore matters: the game manager takes the map and the background script, and the screens
 * need the canvas and the game manager.
 */
#include "scene/GameScene.h"

#include <memory>

#include "map/Loupe.h"
#include "map/MapAsset.h"
#include "map/PanZoom.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Body.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/system/DesktopSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "scene/Backgrounds.h"
#include "scene/MapBuilder.h"
#include "scene/SceneParts.h"
#include "scene/ScoredModes.h"
#include "scene/ScriptCommands.h"
#include "scene/ServiceHost.h"
#include "scene/Sounds.h"
#include "scene/Theme.h"
#include "shell/BackgroundScript.h"
#include "shell/GameManager.h"
#include "shell/RecordLabels.h"
#include "shell/UIManager.h"

namespace ilavi {

namespace {

// The host component owns what is made here, while the scene is handed plain pointers to it, so
// the Services object has to outlive everything that looks a service up.
void addServices(Scene& scene, const GameConfig& config) {
    GameObject& o = scene.createObject("Services");
    auto& host = o.addComponent<ServiceHost>();
    host.prefs = Prefs::open(config.dataDir);
    DbSettings db;
    db.databaseUrl = config.databaseUrl;
    db.authToken = config.databaseAuth;
    db.board = config.databaseIsBoard;
    db.pageOrigin = config.pageOrigin;
    db.dataDir = config.dataDir;
    host.database = openDatabase(db, scene.mainThread());
    // Only the low 32 bits of the seed count: 1 and 4294967297 give the same draws.
    host.random = config.seed ? std::make_unique<Random>(static_cast<std::uint32_t>(*config.seed)) : std::make_unique<Random>();
    // A SystemServices from the config stays the program's own; the host makes and owns a desktop
    // one only when the config has none.
    SystemServices* system = config.system;
    if (!system) {
        host.ownSystem = std::make_unique<DesktopSystem>();
        system = host.ownSystem.get();
    }
    scene.setService<Prefs>(host.prefs.get());
    scene.setService<Database>(host.database.get());
    scene.setService<Random>(host.random.get());
    scene.setService<SystemServices>(system);
}

void addCamera(SceneParts& parts) {
    GameObject& o = parts.scene.createObject("Main Camera");
    o.transform().setLocalPosition({0, 0, -10});
    auto& cam = o.addComponent<Camera>();
    cam.backgroundColor = theme::seaDeep;
    parts.scene.setMainCamera(&cam);
    auto& body = o.addComponent<Body>();
    body.mass = 1;
    // The fling's force acts for one physics step: mass ÷ step length makes the camera glide
    // off at the speed the finger left with; the damping stops it within about a second
    // (4 per second leaves 2 % of the speed after one second), a short way for a quick flick.
    body.linearDamping = 4;
    parts.panZoom = &o.addComponent<PanZoom>();
    parts.panZoom->zoomMin = 0.8f;
    // Worked out once, from the mass set above: with mass 1 and a step of 0.02 s it would be 50. A
    // later change to the mass or the step needs it set again.
    parts.panZoom->adjustmentFloat = body.mass / parts.scene.time().fixedDeltaTime();
    parts.panZoom->buttonZoomSpeed = 0.6f;
    parts.camera = &o;
}

void addBackground(SceneParts& parts) {
    GameObject& bg = parts.scene.createObject("Background");
    bg.transform().setLocalPosition({0, 0, 10});
    auto& r = bg.addComponent<SpriteRenderer>();
    r.sortingOrder = -100;
    auto& script = bg.addComponent<BackgroundScript>();
    script.KeepAspectRatio = true;
    // Each sea is made the first time it is shown: most players only ever see one of them.
    script.makeBackground = [](int number) {
        switch (number) {
            case 1: return seaBackground(theme::bgGreenTop, theme::bgGreenBottom);
            case 2: return seaBackground(theme::bgBlueTop, theme::bgBlueBottom);
            default: return seaBackground(theme::bgGreyTop, theme::bgGreyBottom);
        }
    };
    // Calls the function assigned just above, so it can't move before that assignment: an empty
    // std::function throws when called.
    script.background1 = script.makeBackground(1);  // a device that never chose one shows green

    GameObject& outline = parts.scene.createObject("Outline");
    auto& o = outline.addComponent<SpriteRenderer>();
    o.sprite = countryOutline(parts.asset);
    o.color = Color{1, 1, 1, 0.18f};
    // Between the sea's -100 and the default layers, so the outline shows over the sea.
    o.sortingOrder = -50;
    script.outline = &outline;
    parts.background = &bg;
    parts.backgroundScript = &script;
}

}  // namespace

void buildGameScene(Scene& scene, const GameConfig& config) {
    // Lives only for this call, so a callback that runs later must capture the objects it points
    // to, as the find screen's buttons capture the game manager, and not parts itself. The map is
    // dereferenced here and can't be null.
    SceneParts parts{scene, config, *config.map};

    addServices(scene, config);
    addCamera(parts);
    addBackground(parts);
    parts.map = &buildMap(scene, parts.asset);

    parts.gameManagerObject = &scene.createObject("GameManager");
    parts.gameManager = &parts.gameManagerObject->addComponent<GameManager>();
    parts.gameManager->map = parts.map;
    parts.gameManager->backgroundScript = parts.backgroundScript;
    // Has to come before the screens: the leaderboard's chooser makes a button for each row and
    // keeps the row's address for the press. The table needs at least one row of category 1, whose
    // label that screen takes first.
    parts.gameManager->setScoredModes(ScoredModes(config.modes ? *config.modes : gameModes()));
    parts.gameManager->colorChangeSpeed = 1.5f;
    parts.gameManager->firstUsername = "Oyuncu";
    parts.gameManager->correctSound = sounds::correct();
    parts.gameManager->wrongSound = sounds::wrong();
    parts.gameManagerObject->addComponent<AudioSource>();

    GameObject& ui = scene.createObject("UIManager");
    parts.uiManager = &ui.addComponent<UIManager>();
    parts.uiManager->recordLabels = &ui.addComponent<RecordLabels>();
    parts.uiManager->privacyPolicyUrl = config.privacyUrl;
    parts.uiManager->storeUrl = config.storeUrl;

    parts.canvas = &scene.createObject("Canvas");
    auto& canvas = parts.canvas->addComponent<Canvas>();
    canvas.finger = {theme::phoneBelowPoints, theme::phoneUnitPoints, theme::phoneLeastCanvas};
    // The loupe is a finger's tool: on a phone, the finger rule sizes it too.
    if (GameObject* loupe = scene.find("Loupe")) loupe->getComponent<Loupe>()->canvas = &canvas;
    scene.createObject("EventSystem").addComponent<EventSystem>();

    // The find and leaderboard screens become children of the canvas, where a later sibling lies
    // over an earlier one, so changing the order of these calls can change what covers what. The
    // game manager's databaseHandler is set by buildLeaderboardScreen, so the builders before it
    // can't use it yet.
    buildFindScreen(parts);
    buildEliminationScreen(parts);
    buildExplorerScreen(parts);
    buildMenuScreen(parts);
    buildLeaderboardScreen(parts);
    buildStatsScreen(parts);
    buildUsernameScreen(parts);
    buildPauseScreen(parts);
    buildDiskNotice(parts);

    if (config.scriptCommands) addScriptCommands(*config.scriptCommands, parts.asset);
}

}  // namespace ilavi
