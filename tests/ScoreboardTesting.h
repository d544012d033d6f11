// Shared by the scoreboard tests: the game's own database read and filled as the cloud would
// hold it, its time limits shortened so a request the stand-in server never answers fails
// within a test, and the leaderboard rows of a screen as the player sees them.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/db/Database.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scene/ServiceHost.h"
#include "tests/support/GameHarness.h"

namespace ilavi::test {

using json = nlohmann::json;

inline Database& gameDatabase(GameHarness& game) { return *game.scene().service<Database>(); }

// Opens the game's hosted database again with limits of a fraction of a second, before the
// player does anything. The game's handler takes the new one, as it takes the database at
// every call. `board`: the address is our own board's.
inline void shortenDatabaseLimits(GameHarness& game, const std::string& url, bool board = false) {
    using namespace std::chrono_literals;
    auto* host = game.findAny("Services")->getComponent<ServiceHost>();
    DbSettings s;
    s.databaseUrl = url;
    s.board = board;
    s.dataDir = game.dataDir();
    s.connectTimeout = 300ms;
    s.requestTimeout = 400ms;
    s.retryFirst = 20ms;
    s.retryMax = 200ms;
    host->database.reset();
    host->database = openDatabase(s, game.scene().mainThread());
    game.scene().setService<Database>(host->database.get());
}

inline std::shared_ptr<DbTask> await(GameHarness& game, std::shared_ptr<DbTask> task) {
    EXPECT_TRUE(game.waitFor([&] { return task->isCompleted(); })) << "the request never finished";
    EXPECT_FALSE(task->isFaulted()) << task->error();
    return task;
}

// The node at path as the game's database holds it (null when missing).
inline json valueAt(GameHarness& game, const std::string& path) {
    return await(game, gameDatabase(game).getReference(path).getValueAsync())->result().value();
}

inline void store(GameHarness& game, const std::string& path, const json& value) {
    await(game, gameDatabase(game).getReference(path).setValueAsync(value));
}

// Lets wall-clock time pass with the frames running, so slow answers can come in.
inline void letTimePass(GameHarness& game, std::chrono::milliseconds time) {
    const auto until = std::chrono::steady_clock::now() + time;
    game.waitFor([&] { return std::chrono::steady_clock::now() >= until; });
}

// The leaderboard rows under the object named `screen`, in list order.
inline std::vector<GameObject*> rowsOf(GameHarness& game, const std::string& screen) {
    std::vector<GameObject*> rows;
    GameObject* root = game.findAny(screen);
    for (GameObject* row : game.scene().findGameObjectsWithTag("copyUserPanel"))
        for (GameObject* up = row; up; up = up->parent())
            if (up == root) {
                rows.push_back(row);
                break;
            }
    return rows;
}

// Column `i` of a row: 0 rank and name, 1 score, 2 time.
inline std::string cell(const GameObject* row, int i) { return row->child(i)->getComponent<Text>()->text; }

inline bool isGreen(const GameObject* row) { return row->getComponent<Image>()->color == Color{0, 1, 0, 1}; }

}  // namespace ilavi::test
