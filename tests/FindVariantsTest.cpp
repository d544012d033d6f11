// The table of find variants: every row is a game the menu starts and the records keep apart,
// as the row says. A new variant adds its row here.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "rules/Catalogue.h"
#include "scene/ScoredModes.h"
#include "shell/FindVariants.h"
#include "tests/FindTesting.h"

using namespace ilavi;
using namespace ilavi::findtest;

TEST(FindVariants, TitlesAndLabelsNameOneVariantEach) {
    GameHarness game;
    std::set<std::string_view> titles, names;
    for (const FindVariant* row : findVariants()) {
        const FindVariant& v = *row;
        EXPECT_TRUE(titles.insert(v.title).second) << v.title;
        EXPECT_TRUE(names.insert(v.scoreLabel).second) << v.scoreLabel;
        EXPECT_TRUE(names.insert(v.timeLabel).second) << v.timeLabel;
        EXPECT_TRUE(names.insert(v.leaderboardButton).second) << v.leaderboardButton;
    }
    // The titles stem the record keys and name the cloud categories: none may be an elimination one.
    for (const std::string& title : game.gm().gameModesElimination) EXPECT_EQ(titles.count(title), 0u) << title;
    ASSERT_EQ(game.gm().gameModesFind.size(), findVariants().size());
}

TEST(FindVariants, EachRowStartsFromTheMenuWithItsRoundsTitleTargetsAndDifficulty) {
    const ScoredModes table(gameModes());
    const std::vector<const ScoredMode*> rows = table.of(1);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const FindVariant& v = *rows[i];
        SCOPED_TRACE(v.title);
        GameHarness game;
        EXPECT_EQ(game.text(std::string(v.scoreLabel)), "0/" + std::to_string(v.rounds));
        EXPECT_TRUE(game.findAny(std::string(v.timeLabel)));

        SelectionScript& find = startFind(game, static_cast<int>(i) + 1);
        EXPECT_EQ(find.modeTitle, v.title);
        EXPECT_EQ(game.gm().gameModesFind[i], v.title);
        EXPECT_EQ(game.text("pointText"), "Puan: 0\n1/" + std::to_string(v.rounds));
        std::vector<std::string> pool;
        v.asks->addFindTargets(pool, v.difficulty);
        EXPECT_GE(pool.size(), static_cast<std::size_t>(v.rounds)) << "a game never asks a target twice";
        EXPECT_NE(std::find(pool.begin(), pool.end(), find.currentCity), pool.end()) << find.currentCity;
        const float penalty[] = {find.easyModeTimePenalty, find.mediumModeTimePenalty, find.hardModeTimePenalty};
        EXPECT_EQ(find.timePenaltyAmount, penalty[static_cast<std::size_t>(v.difficulty)]);
    }
}
