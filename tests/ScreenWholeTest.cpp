// The screens a phone held sideways (844×390 at pixel ratio 3) and a desktop window show whole:
// the end panels of the games and of practice, and the explorer's list, past what a short
// visit in the page reaches; and the check itself, which must see a cut and let a list's hidden
// rows be.
#include <gtest/gtest.h>

#include "platform/ui/RectTransform.h"
#include "scene/ScreenWhole.h"
#include "tests/EliminationTesting.h"
#include "tests/FindTesting.h"

using namespace ilavi;

namespace {

GameHarness::Options at(int w, int h) {
    GameHarness::Options o;
    o.width = w;
    o.height = h;
    return o;
}

using Cut = std::vector<std::string>;

}  // namespace

TEST(ScreenWhole, TheEndPanelsAndTheExplorersListFitPhoneAndDesktopScreens) {
    for (auto [w, h] : {std::pair{2532, 1170}, std::pair{1280, 720}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        GameHarness game(at(w, h));
        SelectionScript& find = findtest::startFind(game, 1);
        for (int round = 1; round <= find.maxRound; ++round) {
            findtest::answerRight(game);
            ASSERT_TRUE(game.press(round < find.maxRound ? "nextButton" : "endGameButton"));
        }
        game.run(0.5f);
        EXPECT_EQ(elementsCutOff(game.scene()), Cut{}) << "the find game's end";

        game.restart();
        ASSERT_TRUE(game.press("startPractice"));
        game.step();
        for (int round = 1; round <= PracticeScript::kRounds; ++round) {
            ASSERT_TRUE(game.press("showButton"));
            ASSERT_TRUE(game.press(round < PracticeScript::kRounds ? "nextButton" : "endGameButton"));
        }
        game.run(0.5f);
        EXPECT_EQ(elementsCutOff(game.scene()), Cut{}) << "a practice round's end";

        game.restart();
        elimtest::startElimination(game, 1);
        elimtest::finish(game);
        ASSERT_TRUE(game.press("endGameButton"));
        game.run(0.5f);
        EXPECT_EQ(elementsCutOff(game.scene()), Cut{}) << "the elimination game's end";

        game.restart();
        ASSERT_TRUE(game.press("startExplorer"));
        game.run(0.5f);
        ASSERT_TRUE(game.press("listButton"));
        game.run(0.5f);
        EXPECT_EQ(elementsCutOff(game.scene()), Cut{}) << "the explorer's list";
    }
}

TEST(ScreenWhole, AButtonPastTheEdgeIsCutAndAListsHiddenRowsAreNot) {
    GameHarness game(at(1280, 720));
    ASSERT_TRUE(game.press("startExplorer"));
    ASSERT_TRUE(game.press("listButton"));
    game.run(0.5f);
    ASSERT_EQ(elementsCutOff(game.scene()), Cut{}) << "the list's rows run far below its window";

    game.find("listButton")->getComponent<RectTransform>()->anchoredPosition.x -= 2000;
    const Cut cut = elementsCutOff(game.scene());
    ASSERT_FALSE(cut.empty());
    EXPECT_EQ(cut.front().rfind("listButton [", 0), 0u) << cut.front();
}
