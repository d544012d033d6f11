// Builds the game's one scene, and the settings the program hands it. Also the hook through
// which the scene adds its own commands to the input scripts that drive the game (--script).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace ilavi {

class Scene;
class SystemServices;
struct MapAsset;

// What a script command added by the scene is given when its line runs.
class ScriptCall {
public:
    virtual ~ScriptCall() = default;
    // The line's number in the script file, for messages.
    virtual int line() const = 0;
    // The words after the command's name, then its text argument if it takes one.
    virtual const std::vector<std::string>& args() const = 0;
    virtual Scene& scene() = 0;
    // Player input, played after this line one frame each, as the built-in commands do.
    virtual void press(Vec2 screen) = 0;
    virtual void move(Vec2 screen) = 0;
    virtual void release(Vec2 screen) = 0;
    // Press, one frame, release.
    virtual void click(Vec2 screen) = 0;
    // A check that did not hold: printed with the line number; the script goes on and the run
    // ends with exit status 1.
    virtual void fail(const std::string& message) = 0;
    // The line cannot be carried out (no object matches, say): printed with the line number;
    // the script stops and the run ends with exit status 2.
    virtual void error(const std::string& message) = 0;
};

// The commands the scene adds to the script language, such as `tap PATH` or
// `expect-text PATH TEXT`. A built-in command of the same name keeps its own forms and hands
// the lines it cannot read to the scene's (so `tap 10 20` stays a tap at a point).
class ScriptCommands {
public:
    struct Command {
        std::string name;
        int words = 0;      // space-separated arguments
        bool text = false;  // then one argument that runs to the end of the line
        std::string usage;  // shown when a line does not fit, e.g. "tap PATH"
        std::function<void(ScriptCall&)> run;
    };

    // Adds a command, replacing one of the same name.
    void add(Command command) {
        for (auto& c : commands_)
            if (c.name == command.name) {
                c = std::move(command);
                return;
            }
        commands_.push_back(std::move(command));
    }
    const Command* find(std::string_view name) const {
        for (auto& c : commands_)
            if (c.name == name) return &c;
        return nullptr;
    }
    const std::vector<Command>& all() const { return commands_; }

private:
    std::vector<Command> commands_;
};

struct GameConfig {
    std::string dataDir;       // the player's data folder, ending in '/'
    std::string assetDir;      // the game's assets folder, where its privacy page is
    const MapAsset* map = nullptr;  // the provinces, read by the program (owned by it); required
    std::string databaseUrl;   // the hosted leaderboard; empty: the embedded one
    std::string databaseAuth;  // the hosted database's token: a secret, never logged or shown
    std::string privacyUrl;    // empty: the game's own default
    std::string storeUrl;      // empty: the game's own default
    std::optional<std::uint64_t> seed;        // makes the game's random draws repeatable
    SystemServices* system = nullptr;         // web pages, quit, reachability (owned by the program)
    ScriptCommands* scriptCommands = nullptr;  // where the scene adds its script commands
};

// Fills an empty scene with everything the game shows and does. The scene is loaded (and its
// behaviours started) by the first frame.
void buildGameScene(Scene& scene, const GameConfig& config);

}  // namespace ilavi
