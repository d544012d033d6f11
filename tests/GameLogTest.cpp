// The log of games the statistics read: written by every scored game's end and by practice, in
// the same commit as the game's answers; bounded; a damaged log replaced, never a crash.
#include <gtest/gtest.h>

#include "rules/GameLog.h"
#include "rules/RecordTime.h"
#include "tests/EliminationTesting.h"
#include "tests/FindTesting.h"

using namespace ilavi;
using namespace ilavi::findtest;

namespace {

// Reads the stored record time of the easy city name variant. If the stored text does not parse,
// the expectation fails but the test goes on with whatever is left in the code, which starts at 0.
long long clockCode(GameHarness& game) {
    long long code = 0;
    EXPECT_TRUE(readTimeCode(game.prefs().getString("Bul: Şehir Adı (Kolay)time"), code));
    return code;
}

}  // namespace

// Three games run in one harness and so share one set of prefs: a perfect find game, a worse one
// and a practice game. The log is loaded once, after all of them.
TEST(GameLog, EveryGameEndLogsItsScoreTimeAndTheRecordAfterIt) {
    GameHarness game;
    startFind(game, 1);
    playRounds(game, false);
    ASSERT_TRUE(game.press("endGameButton"));
    // Taken before the second game starts, so it is the time of the perfect game and the yardstick
    // for both entries below.
    const long long first = clockCode(game);

    // A slower game with a miss: logged as it went, the record after it still the first game's.
    game.back();
    game.step();
    startFind(game, 1);
    // Giving up the first round brings the score to 9, and half a second before each of the ten
    // answers makes this game about five seconds slower than the first.
    playRounds(game, true, [&](int) { game.run(0.5f); });
    ASSERT_TRUE(game.press("endGameButton"));
    game.back();
    game.step();

    ASSERT_TRUE(game.press("startPractice"));
    game.step();
    // Every target is given up. The last round has no next one, so it ends with the end button
    // instead.
    for (int round = 1; round <= PracticeScript::kRounds; ++round) {
        ASSERT_TRUE(game.press("showButton"));
        ASSERT_TRUE(game.press(round < PracticeScript::kRounds ? "nextButton" : "endGameButton"));
    }

    const GameLog log = GameLog::load(game.prefs());
    ASSERT_FALSE(log.damaged());
    const ModeLog* easy = log.of("Bul: Şehir Adı (Kolay)");
    ASSERT_NE(easy, nullptr);
    // The count and the kept games are separate: they agree here, but practice below raises only
    // the count.
    EXPECT_EQ(easy->played, 2);
    ASSERT_EQ(easy->games.size(), 2u);
    EXPECT_EQ(easy->games[0].score, 10);
    EXPECT_EQ(easy->games[0].timeCode, first);
    EXPECT_EQ(easy->games[0].bestTimeCode, first);
    EXPECT_EQ(easy->games[1].score, 9);
    EXPECT_GT(easy->games[1].timeCode, first);
    EXPECT_EQ(easy->games[1].bestTimeCode, first) << "the record after a worse game is the one before";
    const ModeLog* practice = log.of("Alıştırma");
    ASSERT_NE(practice, nullptr);
    EXPECT_EQ(practice->played, 1);
    EXPECT_TRUE(practice->games.empty()) << "practice is counted, not timed";
    EXPECT_EQ(log.modes().back().mode, "Alıştırma") << "the mode played last stands last";
}

TEST(GameLog, AnEliminationGameIsLoggedWithItsTime) {
    GameHarness game;
    elimtest::startElimination(game, 2);
    elimtest::finish(game);
    ASSERT_TRUE(game.press("endGameButton"));
    const GameLog log = GameLog::load(game.prefs());
    const ModeLog* plate = log.of("Eliminasyon: Plaka");
    ASSERT_NE(plate, nullptr);
    ASSERT_EQ(plate->games.size(), 1u);
    EXPECT_EQ(plate->games[0].score, 81);
    long long stored = 0;
    // This is the only game in these prefs, so the stored record must be its own time.
    ASSERT_TRUE(readTimeCode(game.prefs().getString("Eliminasyon: Plakatime"), stored));
    EXPECT_EQ(plate->games[0].timeCode, stored);
}

TEST(GameLog, ItKeepsTheLastGamesOfAModeAndTheModesPlayedLast) {
    GameLog log;
    // The times run from 10000 to 10030, so each tells which game it belongs to: a front of 10001
    // and a back of 10030 mean that only the first was dropped and 30 are left.
    for (int i = 0; i < 31; ++i) log.add("Eliminasyon: Plaka", {81, 10000 + i, 10000});
    const ModeLog* m = log.of("Eliminasyon: Plaka");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->played, 31) << "every game counted";
    ASSERT_EQ(m->games.size(), GameLog::kKeptGames);
    EXPECT_EQ(m->games.front().timeCode, 10001) << "the oldest game gone";
    EXPECT_EQ(m->games.back().timeCode, 10030);

    // Each name is new, so together they fill every place a mode can have and push out the one
    // logged before them.
    for (std::size_t i = 0; i < GameLog::kKeptModes; ++i) log.addUntimed("Günün Turu " + std::to_string(i));
    EXPECT_EQ(log.modes().size(), GameLog::kKeptModes);
    EXPECT_EQ(log.of("Eliminasyon: Plaka"), nullptr) << "the mode played longest ago gives way";

    const GameLog back = GameLog::parse(log.serialize());
    EXPECT_FALSE(back.damaged());
    EXPECT_EQ(back.serialize(), log.serialize());
}

TEST(GameLog, ADamagedLogReadsAsEmptyAndTheNextGameReplacesIt) {
    // After the header, an "m" line gives a mode's count of games played and its name, which may
    // hold spaces; the "g" lines under it give a score, a time and the record after that game.
    const std::string header = "ilavi-games 1\n";
    const struct {
        const char* why;
        std::string text;
    } damaged[] = {
        {"no header", "m 1 Alıştırma\n"},
        {"another version", "ilavi-games 2\nm 1 Alıştırma\n"},
        {"a game before any mode", header + "g 10 1234 1234\n"},
        {"more games kept than played", header + "m 1 Eliminasyon: Plaka\ng 81 1 1\ng 81 2 1\n"},
        {"a mode twice", header + "m 1 Alıştırma\nm 2 Alıştırma\n"},
        {"a negative time", header + "m 1 Eliminasyon: Plaka\ng 81 -5 -1\n"},
        {"a field too many", header + "m 1 Eliminasyon: Plaka\ng 81 5 5 5\n"},
        {"no name", header + "m 3 \n"},
        {"a count past an int", header + "m 99999999999 Alıştırma\n"},
        {"a stray line", header + "m 1 Alıştırma\nx\n"},
    };
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.why);
        const GameLog log = GameLog::parse(d.text);
        EXPECT_TRUE(log.damaged());
        // One bad line voids the whole log: in the stray line case a good mode line comes first,
        // and even that mode is not kept.
        EXPECT_TRUE(log.modes().empty());
    }

    GameHarness::Options o;
    // Puts a game line with no mode above it into the prefs before the game starts, so the
    // finished game finds a damaged log in place.
    o.beforeStart = [](const std::filesystem::path& dir) {
        Prefs::open(dir.string())->setString(GameLog::kKey, "ilavi-games 1\ng 1 2 3\n");
    };
    GameHarness game(o);
    game.step(2);
    startFind(game, 1);
    playRounds(game, false);
    ASSERT_TRUE(game.press("endGameButton"));
    const GameLog log = GameLog::load(game.prefs());
    EXPECT_FALSE(log.damaged());
    // One mode played once: the log holds the new game and nothing from the damaged text.
    ASSERT_EQ(log.modes().size(), 1u);
    EXPECT_EQ(log.modes()[0].played, 1);
}
