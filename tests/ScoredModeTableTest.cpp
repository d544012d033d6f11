// A find variant of a new kind, asking by telephone code, added as one row of the scored modes
// and one row of the ask table and nothing else: the menu shows it, a game of it keeps its
// record and its answers, and its leaderboard category takes the upload and the rename.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/AskTrait.h"
#include "rules/Catalogue.h"
#include "rules/MissHistory.h"
#include "scene/ScoredModes.h"
#include "scoreboard/ScoreboardScript.h"
#include "shell/GameManager.h"
#include "shell/UIManager.h"
#include "tests/FindTesting.h"
#include "tests/ScoreboardTesting.h"

using namespace ilavi;
using namespace ilavi::test;

namespace {

// A stand-in telephone code per province (200 + its plate number): each names one province.
std::string phoneCode(int cityNo) { return std::to_string(201 + cityNo); }

const AskTrait kByPhone{
    .historyLetter = 't',
    .prompt = "Bul: ",
    .targetOf = phoneCode,
    .addFindTargets =
        [](std::vector<std::string>& list, Difficulty) {
            for (int i = 0; i < catalogue::kProvinceCount; ++i) list.push_back(phoneCode(i));
        },
    .addAllTargets =
        [](std::vector<std::string>& list) {
            for (int i = 0; i < catalogue::kProvinceCount; ++i) list.push_back(phoneCode(i));
        },
    .bestKnown = [](int) { return false; },
    .targetIsCode = true,
    .cardName = "findPhoneCard",
    .cardHeading = "Bul: Telefon Kodu",
    .cardDescription = "Telefon kodu yazılan ili haritada bul.",
    .columnHeading = "Telefon Kodu",
};

const char* const kTitle = "Bul: Telefon Kodu (Kolay)";

std::vector<ScoredMode> withPhoneVariant() {
    addAskTrait(kByPhone);
    std::vector<ScoredMode> rows = gameModes();
    rows.push_back({.category = 1, .mode = 7, .title = kTitle, .asks = &kByPhone, .difficulty = Difficulty::Easy,
                    .rounds = 10, .record = RecordKind::ScoreAndTime, .caption = "Kolay",
                    .scoreLabel = "textFind_Phone_easy_score", .timeLabel = "textFind_Phone_easy_time",
                    .leaderboardLabel = kTitle, .leaderboardButton = "BtnBulTelefonKolay", .region = ""});
    return rows;
}

}  // namespace

TEST(ScoredModeTable, ARowOfANewKindIsOnTheMenuKeepsItsRecordAndUploadsAndRenamesItsCategory) {
    const std::vector<ScoredMode> rows = withPhoneVariant();
    GameHarness::Options o;
    o.modes = &rows;
    GameHarness game(o);

    // The menu: its own card and row, its labels, and practice moved past the last find row.
    EXPECT_TRUE(game.isShown("findPhoneCard"));
    EXPECT_TRUE(game.isShown("startFind7"));
    EXPECT_EQ(game.text("textFind_Phone_easy_score"), "0/10");
    EXPECT_EQ(game.gm().gameModesFind.back(), kTitle);
    EXPECT_EQ(game.gm().practiceMode(), 8);

    // A perfect game, each target named by its code and found by the shape it names.
    SelectionScript& find = findtest::startFind(game, 7);
    ASSERT_EQ(find.modeTitle, kTitle);
    std::vector<int> asked;
    for (int round = 1; round <= find.maxRound; ++round) {
        const int cityNo = cityNoOf(kByPhone, find.currentCity);
        ASSERT_GE(cityNo, 0) << find.currentCity;
        EXPECT_EQ(game.text("cityText"), "Bul: " + find.currentCity);
        asked.push_back(cityNo);
        game.tapProvince(cityNo);
        game.tapProvince(cityNo);
        if (round < find.maxRound) {
            ASSERT_TRUE(game.press("nextButton"));
        }
    }
    ASSERT_TRUE(game.press("endGameButton"));

    // Its record and its answers, filed under its own letter and no other.
    EXPECT_EQ(game.prefs().getInt(std::string(kTitle) + "score"), 10);
    EXPECT_EQ(game.text("textFind_Phone_easy_score"), "10/10");
    const MissHistory history = MissHistory::load(game.prefs());
    EXPECT_FALSE(history.damaged());
    for (int cityNo : asked) {
        EXPECT_EQ(history.tally(kByPhone, cityNo).asked, 1);
        EXPECT_EQ(history.tally(FindAsks::Plate, cityNo).asked, 0);
        EXPECT_EQ(history.tally(FindAsks::CityName, cityNo).asked, 0);
    }
    EXPECT_EQ(MissHistory::parse(history.serialize()).serialize(), history.serialize());

    // The perfect best reaches its leaderboard category; a rename reaches it too.
    const std::string key = game.prefs().getString("UserKey");
    ASSERT_FALSE(key.empty());
    const std::string path = std::string(kTitle) + "/" + key;
    ASSERT_TRUE(game.waitFor([&] { return valueAt(game, path + "/score") == 10; }));
    ASSERT_TRUE(game.press("endBackButton"));
    ASSERT_TRUE(game.press("usernameButton"));
    game.press("inputField");
    game.type("Telefoncu");
    ASSERT_TRUE(game.press("usernameOkButton"));
    ASSERT_TRUE(game.waitFor([&] { return valueAt(game, path + "/username") == "Telefoncu"; }));

    // The leaderboard's chooser offers it, and choosing it shows that category.
    ASSERT_TRUE(game.press("leaderboardButton"));
    ASSERT_TRUE(game.press("categoryButton"));
    ASSERT_TRUE(game.press("BtnBulTelefonKolay"));
    EXPECT_EQ(game.findAny("panelLeaderboard")->getComponent<ScoreboardScript>()->currentCategory, kTitle);
    EXPECT_EQ(game.text("categoryButton"), kTitle);
}
