// Builds the game's one scene, and the settings the program hands it. Also the hook through
// which the scene adds its own commands to the input scripts that drive the game (--script).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ilavi {

class Assets;
class Scene;
class ScriptCommands;
class SystemServices;
struct MapAsset;
struct ScoredMode;

struct GameConfig {
    std::string dataDir;       // the player's data folder, ending in '/'
    const Assets* assets = nullptr;  // the game's shipped files, where its privacy page is (owned by the program)
    const MapAsset* map = nullptr;  // the provinces, read by the program (owned by it); required
    std::string databaseUrl;   // the hosted leaderboard; empty: the embedded one
    std::string databaseAuth;  // the hosted database's token: a secret, never logged or shown
    bool databaseIsBoard = false;  // databaseUrl is our own board (ilavi-board), not the hosted database
    std::string pageOrigin;    // the browser only: the page's own origin, where a board may be plain http
    std::string configNotice;  // the browser only: why the page's settings name no leaderboard (Turkish)
    std::string privacyUrl;    // empty: the game's own default
    std::string storeUrl;      // empty: the game's own default
    std::optional<std::uint64_t> seed;        // makes the game's random draws repeatable
    SystemServices* system = nullptr;         // web pages, quit, reachability (owned by the program)
    ScriptCommands* scriptCommands = nullptr;  // where the scene adds its script commands
    const std::vector<ScoredMode>* modes = nullptr;  // the scored modes; null: the game's own table
};

// Fills an empty scene with everything the game shows and does. The scene is loaded (and its
// behaviours started) by the first frame.
void buildGameScene(Scene& scene, const GameConfig& config);

}  // namespace ilavi
