// The game and the board together, as players meet them: each device is the real game program,
// headless, playing a script in a data folder of its own, against the real ilavi-board. Two
// devices share one board; a device holding the other's player key cannot take its record;
// a result made while the board is down reaches it once it is back.
#include "platform/storage/Prefs.h"
#include "tests/BoardTesting.h"
#include "tests/support/BoardServer.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <thread>

namespace ilavi::test {
namespace {

using namespace std::chrono_literals;
using json = nlohmann::json;

const char* const kTop = "/Bul%3A%20%C5%9Eehir%20Ad%C4%B1%20%28Kolay%29.json?orderBy=%22time%22&limitToFirst=100";

// A whole easy find game, every answer right (`pause` seconds between choosing and confirming,
// so a slower player can be made), then the game left open for its deliveries to go out.
std::filesystem::path findScript(const std::filesystem::path& dir, const std::string& name, double pause) {
    std::ifstream in(std::string(ILAVI_SOURCE_DIR) + "/tests/scripts/find_easy.script");
    std::stringstream all;
    for (std::string line; std::getline(in, line);) all << (line == "wait 0.2" ? "wait " + std::to_string(pause) : line) << "\n";
    all << "sleep 60\nquit\n";
    const auto file = dir / (name + ".script");
    std::ofstream(file) << all.str();
    return file;
}

// One device: the game with its own data folder, the player's name set as the menu would.
std::unique_ptr<Program> play(const std::filesystem::path& data, const std::string& username,
                              const std::filesystem::path& script, const std::string& boardUrl) {
    Prefs::open(data.string())->setString("Username", username);
    return std::make_unique<Program>(std::vector<std::string>{"--headless", "--frames", "100000000", "--script", script.string(),
                                                              "--data-dir", data.string(), "--board-url", boardUrl, "--seed", "3"});
}

// Polls `check` until it holds or `limit` passes.
bool eventually(const std::function<bool()>& check, std::chrono::milliseconds limit = 60s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!check()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

json topOf(const BoardServer& board) {
    auto reply = board.client()->Get(kTop);
    return reply && reply->status == 200 ? json::parse(reply->body, nullptr, false) : json();
}

class BoardEndToEnd : public ::testing::Test {
protected:
    std::filesystem::path device(const std::string& name) { return dir_.path() / name; }
    std::vector<std::string> boardArgs() { return {"--data-dir", (dir_.path() / "board").string()}; }

    TempDir dir_;
};

TEST_F(BoardEndToEnd, TwoDevicesShareOneBoardInTheOrderOfTheirTimes) {
    BoardServer board(boardArgs());
    ASSERT_TRUE(board.ready()) << board.program().errorsSoFar();
    const std::string url = board.url() + "/board";
    {
        auto slower = play(device("b"), "Bora", findScript(dir_.path(), "slow", 0.6), url);
        ASSERT_TRUE(eventually([&] { return topOf(board).size() == 1; })) << slower->errorsSoFar();
    }
    {
        auto faster = play(device("a"), "Ayşe", findScript(dir_.path(), "fast", 0.2), url);
        ASSERT_TRUE(eventually([&] { return topOf(board).size() == 2; })) << faster->errorsSoFar();
    }
    const json top = topOf(board);
    std::vector<std::pair<long long, std::string>> rows;
    for (const auto& [key, record] : top.items()) rows.emplace_back(record["time"].get<long long>(), record["username"]);
    std::sort(rows.begin(), rows.end());
    ASSERT_EQ(rows.size(), 2u) << top.dump();
    EXPECT_EQ(rows[0].second, "Ayşe") << top.dump();
    EXPECT_EQ(rows[1].second, "Bora") << top.dump();
    EXPECT_LT(rows[0].first, rows[1].first);
    // Each record is under its device's own key.
    EXPECT_TRUE(top.contains(Prefs::open(device("a").string())->getString("UserKey")));
    EXPECT_TRUE(top.contains(Prefs::open(device("b").string())->getString("UserKey")));
}

TEST_F(BoardEndToEnd, ADeviceWithAnothersKeyCannotOverwriteItsRecord) {
    BoardServer board(boardArgs());
    ASSERT_TRUE(board.ready()) << board.program().errorsSoFar();
    const std::string url = board.url() + "/board";
    {
        auto first = play(device("a"), "Ayşe", findScript(dir_.path(), "slow", 0.6), url);
        ASSERT_TRUE(eventually([&] { return topOf(board).size() == 1; })) << first->errorsSoFar();
    }
    const std::string key = Prefs::open(device("a").string())->getString("UserKey");
    ASSERT_FALSE(key.empty());
    const std::string before = topOf(board).dump();
    // The second device holds the first's key (copied, or guessed), with a secret of its own,
    // and plays a faster game.
    Prefs::open(device("m").string())->setString("UserKey", key);
    auto second = play(device("m"), "Mallory", findScript(dir_.path(), "fast", 0.2), url);
    // The game says on its log that the board refused the record (and tells the player).
    ASSERT_TRUE(eventually([&] {
        while (auto line = second->nextLine(100ms)) {
            if (line->find("refused") != std::string::npos) return true;
        }
        return false;
    })) << second->errorsSoFar();
    EXPECT_EQ(topOf(board).dump(), before) << "the first device's record was overwritten";
}

TEST_F(BoardEndToEnd, AResultMadeWhileTheBoardIsDownArrivesWhenItIsBack) {
    int port = 0;
    {
        BoardServer once(boardArgs());
        ASSERT_TRUE(once.ready());
        port = once.port();
    }  // down: the port is known and refuses connections
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/board";
    // The player finishes a game and closes it while the board is down.
    const auto script = dir_.path() / "game_then_quit.script";
    {
        std::ifstream in(findScript(dir_.path(), "fast", 0.2));
        std::ofstream out(script);
        for (std::string line; std::getline(in, line) && line.rfind("sleep", 0) != 0;) out << line << "\n";
        out << "quit\n";
    }
    auto game = play(device("a"), "Ayşe", script, url);
    ASSERT_EQ(game->wait(), 0) << game->errorsSoFar();
    // The board is back; the result waits on the device until the game runs again.
    BoardServer back(boardArgs(), port);
    ASSERT_TRUE(back.ready()) << back.program().errorsSoFar();
    EXPECT_TRUE(topOf(back).is_null());
    const auto open = dir_.path() / "open.script";
    std::ofstream(open) << "frames 2\nsleep 60\nquit\n";
    auto again = play(device("a"), "Ayşe", open, url);
    ASSERT_TRUE(eventually([&] { return topOf(back).size() == 1; })) << again->errorsSoFar();
    EXPECT_EQ(topOf(back).begin().value()["username"], "Ayşe");
}

}  // namespace
}  // namespace ilavi::test
