// The history of answers that the scored games keep, through the real scene: each target
// counted once, in the same commit as the game's end.
#include <gtest/gtest.h>

#include "rules/MissHistory.h"
#include "tests/EliminationTesting.h"
#include "tests/FindTesting.h"

using namespace ilavi;
using namespace ilavi::findtest;

namespace {
int cityNo(const std::string& name) { return catalogue::cityNoOf(name); }
}  // namespace

TEST(GameHistory, ScoredGamesAddTheirAnswersToTheHistory) {
    GameHarness game;
    startFind(game, 4);  // by plate code, easy
    const std::string givenUp = findMode(game).currentCity;
    playRounds(game, true);
    ASSERT_TRUE(game.press("endGameButton"));
    const MissHistory afterFind = MissHistory::load(game.prefs());
    EXPECT_EQ(afterFind.askCount(), 10u);
    EXPECT_EQ(afterFind.tally(FindAsks::Plate, cityNo(givenUp)).missed, 1);
    EXPECT_EQ(afterFind.tally(FindAsks::CityName, cityNo(givenUp)).asked, 0);
    game.back();
    game.step();

    // In elimination a wrong tap is a miss of the province asked.
    elimtest::startElimination(game, 1);
    const std::string asked = elimtest::target(game);
    elimtest::answer(game, elimtest::wrongCityNo(game));
    elimtest::finish(game);
    ASSERT_TRUE(game.press("endGameButton"));
    const MissHistory afterElimination = MissHistory::load(game.prefs());
    EXPECT_EQ(afterElimination.askCount(), 10u + 82u) << "81 finds and the miss";
    const ProvinceTally t = afterElimination.tally(FindAsks::CityName, cityNo(asked));
    EXPECT_EQ(t.asked, 2);
    EXPECT_EQ(t.missed, 1);
}
