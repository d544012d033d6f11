// What the screens of the scene share while it is built: the scene, its settings, the map and
// camera, the two controllers and the canvas. Each screen has one builder, in its own file.
#pragma once

#include "scene/GameScene.h"

namespace ilavi {

class GameObject;
class GameManager;
class UIManager;
class PanZoom;
class BackgroundScript;
struct MapAsset;

struct SceneParts {
    Scene& scene;
    const GameConfig& config;
    const MapAsset& asset;
    GameObject* camera = nullptr;
    PanZoom* panZoom = nullptr;
    GameObject* map = nullptr;
    GameObject* background = nullptr;
    BackgroundScript* backgroundScript = nullptr;
    GameObject* gameManagerObject = nullptr;
    GameManager* gameManager = nullptr;
    UIManager* uiManager = nullptr;
    GameObject* canvas = nullptr;  // the root of every screen
};

// In paint order: the play screens lie under the menu, the pop-ups over everything.
void buildFindScreen(SceneParts& parts);
void buildEliminationScreen(SceneParts& parts);
void buildExplorerScreen(SceneParts& parts);
void buildMenuScreen(SceneParts& parts);  // with its settings panel
void buildLeaderboardScreen(SceneParts& parts);
void buildStatsScreen(SceneParts& parts);
void buildUsernameScreen(SceneParts& parts);
void buildPauseScreen(SceneParts& parts);
void buildDiskNotice(SceneParts& parts);  // a full disk's notice, over everything
// The notice of a record the leaderboard refused, as a plate `height` high whose bottom edge
// lies `bottom` above the bottom of `screen` (the menu's, the leaderboard's).
void buildRefusalNotice(Scene& scene, GameObject& screen, float bottom, float height);

}  // namespace ilavi
