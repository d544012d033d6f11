// The menu's best records, and a restart that must bring back every setting and record.
#include <gtest/gtest.h>

#include <string>

#include "platform/render/SpriteRenderer.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Toggle.h"
#include "shell/BackgroundScript.h"
#include "shell/GameManager.h"
#include "shell/UIManager.h"
#include "tests/support/GameHarness.h"

using namespace ilavi;

namespace {
// Same order as gameModesFind: three CityName modes, then three Plate modes, each easy, medium,
// hard. One index therefore serves for the title and both of its labels.
const char* const kScoreLabels[] = {"textFind_CityName_easy_score", "textFind_CityName_medium_score",
                                    "textFind_CityName_hard_score", "textFind_Plate_easy_score",
                                    "textFind_Plate_medium_score",  "textFind_Plate_hard_score"};
// The first six match kScoreLabels index by index; 6 and 7 are the elimination modes, which have a
// time but no score label.
const char* const kTimeLabels[] = {"textFind_CityName_easy_time",  "textFind_CityName_medium_time",
                                   "textFind_CityName_hard_time",  "textFind_Plate_easy_time",
                                   "textFind_Plate_medium_time",   "textFind_Plate_hard_time",
                                   "textElimination_CityName_time", "textElimination_Plate_time"};
}  // namespace

TEST(ShellRecords, FreshDeviceShowsNoScoreAndKeepsTheTimePlaceholders) {
    GameHarness game;
    // The rounds depend on the difficulty alone, 10, 25 and 81, and are the same for both kinds of
    // find mode.
    const char* expected[] = {"0/10", "0/25", "0/81", "0/10", "0/25", "0/81"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(game.text(kScoreLabels[i]), expected[i]);
    // The search for digits starts at index 10 because the tag "<sprite=0>" fills indexes 0 to 9
    // and has a digit of its own. Any digit after it would be a time.
    for (const char* label : kTimeLabels)
        EXPECT_EQ(game.text(label).find_first_of("0123456789", 10), std::string::npos) << label << ": " << game.text(label);
}

TEST(ShellRecords, StoredBestsShowWithTheirRoundsAndAStopwatchTime) {
    GameHarness game;
    const GameManager& gm = game.gm();
    // The title is both the key prefix in the store and the name of the case in a failure message.
    struct Case {
        std::string title;
        int score;         // stored under title + "score" when above 0
        std::string time;  // stored under title + "time"
        const char* scoreLabel;
        std::string scoreText;
        const char* timeLabel;
        std::string timeText;  // empty: the label keeps what it showed
    };
    // The last two pairs of digits are minutes and seconds or their like, and what stands before
    // them is the first field, however long. "012345" gives 01:23:45, and the seven digits of
    // "1050709" give 105:07:09. A lone "0" is no time: its label stays as it was, while the score
    // 3/81 beside it still shows.
    const Case cases[] = {
        {gm.gameModesFind[0], 7, "012345", kScoreLabels[0], "7/10", kTimeLabels[0], "<sprite=0> 01:23:45"},
        {gm.gameModesFind[2], 80, "1050709", kScoreLabels[2], "80/81", kTimeLabels[2], "<sprite=0> 105:07:09"},
        {gm.gameModesFind[4], 25, "000931", kScoreLabels[4], "25/25", kTimeLabels[4], "<sprite=0> 00:09:31"},
        {gm.gameModesElimination[0], 0, "000512", nullptr, "", kTimeLabels[6], "<sprite=0> 00:05:12"},
        {gm.gameModesElimination[1], 0, "120507", nullptr, "", kTimeLabels[7], "<sprite=0> 12:05:07"},
        // A placeholder left by a run that was killed while it stored its first result.
        {gm.gameModesFind[5], 3, "0", kScoreLabels[5], "3/81", kTimeLabels[5], ""},
    };
    for (const Case& c : cases) {
        // Elimination modes carry 0 here, so no score key is written for them.
        if (c.score > 0) game.prefs().setInt(c.title + "score", c.score);
        game.prefs().setString(c.title + "time", c.time);
    }
    // Taken before the refresh, as the text that the "0" record must leave in place.
    const std::string before = game.text(kTimeLabels[5]);
    // The records were written straight to the store after the game had started, so the labels
    // have to be filled again to show them.
    game.ui().setRecordLabels();  // as the end of a game does after a new best
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Elimination cases have a null score label, which must not be passed on as a name.
        if (c.scoreLabel) {
            EXPECT_EQ(game.text(c.scoreLabel), c.scoreText);
        }
        EXPECT_EQ(game.text(c.timeLabel), c.timeText.empty() ? before : c.timeText);
    }
    EXPECT_EQ(game.text(kScoreLabels[1]), "0/25") << "untouched modes still show no score";
}

TEST(ShellRecords, ARestartKeepsEverySettingAndRecord) {
    GameHarness game;
    // Each press below moves a setting away from its default, so a restart that lost the store
    // would show the default and fail.
    ASSERT_TRUE(game.press("settingsButton"));
    ASSERT_TRUE(game.press("settingsZoomButton"));
    ASSERT_TRUE(game.press("settingsShowSelectedToggle"));
    ASSERT_TRUE(game.press("settingsSoundsOnToggle"));
    ASSERT_TRUE(game.press("backgroundToggleBlue"));
    ASSERT_TRUE(game.press("settingsBackButton"));
    // What the end of a game and the username editor store.
    const std::string title = game.gm().gameModesFind[3];
    game.prefs().setInt(title + "score", 9);
    game.prefs().setString(title + "time", "014502");
    game.prefs().setString(game.gm().gameModesElimination[1] + "time", "093011");
    game.prefs().setString("Username", "Ömer");

    // The managers are fetched again through game.gm() and game.ui() from here on; no pointer from
    // before the restart is used.
    game.restart();

    EXPECT_EQ(game.text("settingsZoomText"), "Gizle");
    EXPECT_FALSE(game.gm().isZoomButtonsActive);
    EXPECT_TRUE(game.ui().settingsShowSelectedToggle->isOn());
    EXPECT_FALSE(game.ui().settingsSoundsOnToggle->isOn());
    EXPECT_EQ(game.text("textUsername"), "Ömer");
    EXPECT_EQ(game.text("textFind_Plate_easy_score"), "9/10");
    EXPECT_EQ(game.text("textFind_Plate_easy_time"), "<sprite=0> 01:45:02");
    EXPECT_EQ(game.text("textElimination_Plate_time"), "<sprite=0> 09:30:11");
    // The picture is compared before the settings are opened, so the background must have been
    // restored by the start itself and not by its toggle.
    BackgroundScript& bg = *game.gm().backgroundScript;
    EXPECT_EQ(bg.gameObject().getComponent<SpriteRenderer>()->sprite.picture, bg.background2.picture);
    // The background toggles are set from the store when the panel opens, so they are read after
    // this press.
    ASSERT_TRUE(game.press("settingsButton"));
    EXPECT_TRUE(game.ui().backgroundToggleBlue->isOn());
    EXPECT_FALSE(game.ui().backgroundToggleGreen->isOn());
}
