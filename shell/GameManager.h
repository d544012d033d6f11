// The scene-wide game controller: the map, the three modes, the shared play flags, the base
// colour of the provinces, the sounds and mode titles, and the running mode (script).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Math.h"

namespace ilavi {

class GameObject;
class ModeBehaviour;
class DatabaseHandler;
class BackgroundScript;

class GameManager : public Behaviour {
public:
    ~GameManager() override;

    static GameManager* instance;

    GameObject* GAMEMODE_Selection = nullptr;
    GameObject* GAMEMODE_Elimination = nullptr;
    GameObject* GAMEMODE_ViewMap = nullptr;
    std::vector<std::string> gameModesFind;  // the titles of findVariants(), in its order
    std::array<std::string, 2> gameModesElimination;
    float colorChangeSpeed = 1;
    GameObject* map = nullptr;
    bool isZoomButtonsActive = true;
    bool isMapClickable = false;
    Color firstColor;
    int gameMode = 0;
    ModeBehaviour* script = nullptr;
    DatabaseHandler* databaseHandler = nullptr;
    BackgroundScript* backgroundScript = nullptr;
    std::string firstUsername;
    AudioClipPtr correctSound;
    AudioClipPtr wrongSound;

    void awake() override;
    void start() override;

    // Starts a mode: 0 the map explorer, 1 the find mode, 2 the elimination mode.
    void startGame(int category, int gameMode);
    // Checks the network and writes the leaderboard's loading label accordingly.
    void CheckInternetConnection(GameObject* loadingText);
};

}  // namespace ilavi
