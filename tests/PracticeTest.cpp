// Practice through the real scene: an untimed round of ten from the menu, its summary, and the
// history it keeps across a restart and the explorer shows, and a damaged history.
#include <gtest/gtest.h>

#include "platform/storage/Prefs.h"
#include "platform/ui/Text.h"
#include "rules/MissHistory.h"
#include "tests/FindTesting.h"

using namespace ilavi;
using namespace ilavi::findtest;

namespace {

std::string shown(GameHarness& game, const std::string& name) {
    GameObject* o = game.find(name);
    Text* t = o ? o->getComponentInChildren<Text>() : nullptr;
    if (!t) ADD_FAILURE() << "no shown label " << name;
    return t ? t->text : std::string();
}

struct Round {
    std::vector<std::string> givenUp;
    std::string slipped;  // found after a wrong tap
};

// Plays a practice round from the menu: round 1 found after a wrong tap, rounds 2 and 3 given
// up, the rest found; ends on the summary.
Round playPractice(GameHarness& game) {
    EXPECT_TRUE(game.press("startPractice"));
    game.step();
    PracticeScript& find = practice(game);
    Round r;
    for (int round = 1; round <= find.maxRound; ++round) {
        if (round == 1) {
            r.slipped = find.currentCity;
            answerWrong(game, wrongCityNo(game));
            answerRight(game);
        } else if (round <= 3) {
            r.givenUp.push_back(find.currentCity);
            EXPECT_TRUE(game.press("showButton"));
        } else {
            answerRight(game);
        }
        EXPECT_TRUE(game.press(round < find.maxRound ? "nextButton" : "endGameButton"));
    }
    return r;
}

int cityNo(const std::string& name) { return catalogue::cityNoOf(name); }

}  // namespace

// Played with quick taps too, each press and its release in one frame as a window delivers them.
class PracticeTaps : public ::testing::TestWithParam<GameHarness::TapFrames> {};

TEST_P(PracticeTaps, AnUntimedRoundOfTenEndsOnItsSummaryWithNoRecordOrLeaderboard) {
    GameHarness game;
    game.setTapFrames(GetParam());
    ASSERT_TRUE(game.press("startPractice"));
    game.step();
    PracticeScript& find = practice(game);
    EXPECT_EQ(find.maxRound, 10);
    EXPECT_EQ(shown(game, "cityText"), "Bul: " + find.currentCity);
    EXPECT_FALSE(game.isShown("timerTrack"));
    EXPECT_FALSE(game.isShown("chronometer"));
    // No clock runs out, however long the player looks, and a wrong tap costs no time.
    const std::string target = find.currentCity;
    answerWrong(game, wrongCityNo(game));
    game.run(40);
    EXPECT_EQ(find.currentCity, target);
    EXPECT_TRUE(game.isShown("okButton"));
    EXPECT_EQ(shown(game, "evaluationText"), "Yanlış");
    EXPECT_TRUE(game.press("backButton"));
    game.step();
    EXPECT_TRUE(game.press("returnMenuButton"));
    game.step();

    const Round r = playPractice(game);
    EXPECT_TRUE(game.isShown("panelPracticeEnd"));
    EXPECT_FALSE(game.isShown("panelEndGame"));
    EXPECT_FALSE(game.isShown("leaderboardTitle"));
    EXPECT_EQ(shown(game, "endText"), "Bu turda 8/10; en çok karıştırdığın: " + r.givenUp[0] + ", " + r.givenUp[1]);
    for (const std::string& title : game.gm().gameModesFind) EXPECT_FALSE(game.prefs().hasKey(title + "score")) << title;

    // "Tekrar Oyna" starts the next round; back from the summary goes to the menu.
    EXPECT_TRUE(game.press("playAgainButton"));
    game.step();
    EXPECT_TRUE(game.isShown("panelInGame"));
    EXPECT_EQ(find.round, 1);
    EXPECT_FALSE(game.isShown("timerTrack"));
}

INSTANTIATE_TEST_SUITE_P(Frames, PracticeTaps,
                         ::testing::Values(GameHarness::TapFrames::Two, GameHarness::TapFrames::One),
                         ::testing::PrintToStringParamName());

TEST(Practice, TheRoundsHistorySurvivesARestartAndAsksTheMissedAgain) {
    GameHarness game;
    const Round r = playPractice(game);
    game.restart();

    const MissHistory h = MissHistory::load(game.prefs());
    EXPECT_EQ(h.askCount(), 10u) << "each target counted once";
    const ProvinceTally slipped = h.tally(FindAsks::CityName, cityNo(r.slipped));
    EXPECT_EQ(slipped.asked, 1);
    EXPECT_EQ(slipped.missed, 0) << "a wrong tap before the find is no miss";
    EXPECT_EQ(h.tally(FindAsks::CityName, cityNo(r.givenUp[0])).missed, 1);

    // The explorer tells what the player did with a province, and nothing of one never asked
    // (İstanbul, the best-known of all, is not among a fresh player's first).
    ASSERT_TRUE(game.press("startExplorer"));
    game.step();
    game.tapProvince(cityNo(r.givenUp[0]));
    game.step();
    EXPECT_NE(shown(game, "infoText").find("</color> Bu ili 0 kez buldun, 1 kez kaçırdın"), std::string::npos);
    game.tapProvince(cityNo(r.slipped));
    game.step();
    EXPECT_NE(shown(game, "infoText").find("</color> Bu ili 1 kez buldun, 0 kez kaçırdın"), std::string::npos);
    game.tapProvince("İstanbul");
    game.step();
    EXPECT_EQ(shown(game, "infoText").find("Bu ili"), std::string::npos);
    game.back();
    game.step();

    // The next round asks the missed ones again.
    ASSERT_TRUE(game.press("startPractice"));
    game.step();
    std::vector<std::string> asked = practice(game).cityList;
    asked.push_back(practice(game).currentCity);
    EXPECT_NE(std::find(asked.begin(), asked.end(), r.givenUp[0]), asked.end());
    EXPECT_NE(std::find(asked.begin(), asked.end(), r.givenUp[1]), asked.end());
}

TEST(Practice, ADamagedHistoryIsToldAndStartsAgainFromNothing) {
    GameHarness::Options o;
    o.beforeStart = [](const std::filesystem::path& dir) {
        Prefs::open(dir.string() + "/")->setString(MissHistory::kKey, "ilavi-misses 1\nn 74 1 5 1\n");
    };
    GameHarness game(o);
    game.step();
    ASSERT_TRUE(game.isShown("menuNotice"));
    EXPECT_EQ(game.text("menuNoticeText"), "Alıştırma geçmişi okunamadı; yeniden başlıyor.");
    playPractice(game);
    const MissHistory h = MissHistory::load(game.prefs());
    EXPECT_FALSE(h.damaged());
    EXPECT_EQ(h.askCount(), 10u);
}
