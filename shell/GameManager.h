// The scene-wide game controller: the map, the three modes, the shared play flags, the base
// colour of the provinces, the sounds and mode titles, and the running mode (script).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Math.h"
#include "rules/ScoredMode.h"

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
    GameObject* GAMEMODE_Practice = nullptr;  // practice, started as the find mode after the scored rows
    GameObject* GAMEMODE_Daily = nullptr;     // the daily tour: category 3
    // Every scored mode, as the scene's table gives them; the two title lists follow from it.
    ScoredModes scoredModes;
    std::vector<std::string> gameModesFind;         // the find rows' titles, in the table's order
    std::vector<std::string> gameModesElimination;  // the elimination rows' titles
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

    void setScoredModes(ScoredModes modes);
    // The table's row for a category and mode number; null for none.
    const ScoredMode* scoredMode(int category, int mode) const { return scoredModes.find(category, mode); }

    // Turkey's date now, by the device's wall clock.
    CivilDate today() const;
    // Every leaderboard category the player may hold a record in: each scored mode's title, and for
    // a daily one today's and yesterday's (a record made just before midnight may still be on its
    // way); a record of an older day stays as the board took it.
    std::vector<std::string> categories() const;

    // Practice's mode number in the find category: the one after the last scored find row.
    int practiceMode() const { return static_cast<int>(gameModesFind.size()) + 1; }

    void awake() override;
    void start() override;

    // Starts a mode: 0 the map explorer, 1 the find mode (practice at practiceMode()), 2 the
    // elimination mode, 3 the daily tour.
    void startGame(int category, int gameMode);
    // Checks the network and writes the leaderboard's loading label accordingly.
    void CheckInternetConnection(GameObject* loadingText);
};

}  // namespace ilavi
