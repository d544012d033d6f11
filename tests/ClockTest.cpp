// The two clocks of the quiz: the chronometer's parts and label, and the countdown bar with its
// penalties and the shadow bar behind it, in a running find game.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "rules/RecordTime.h"
#include "tests/FindTesting.h"

using namespace ilavi;
using namespace ilavi::findtest;

TEST(ClockFormat, AnElapsedTimeSplitsIntoFlooredPartsAndReadsMinutesSecondsHundredths) {
    struct Case {
        float seconds;
        int m, s, h;
        std::string label;
    };
    for (const Case& c : {Case{0, 0, 0, 0, "00:00:00"}, Case{61.25f, 1, 1, 25, "01:01:25"},
                          Case{59.999f, 0, 59, 99, "00:59:99"}, Case{599.5f, 9, 59, 50, "09:59:50"},
                          Case{6000, 100, 0, 0, "100:00:00"}, Case{6059.5f, 100, 59, 50, "100:59:50"}}) {
        ElapsedParts p = splitElapsed(c.seconds);
        EXPECT_EQ(p.minutes, c.m) << c.seconds;
        EXPECT_EQ(p.seconds, c.s) << c.seconds;
        EXPECT_EQ(p.hundredths, c.h) << c.seconds;
        EXPECT_EQ(clockText(timeCode(p.minutes, p.seconds, p.hundredths)), c.label);
    }
}

// The chronometer, the stored records, the menu's bests and the leaderboard all write a time
// code this way.
TEST(ClockFormat, ATimeCodeReadsAsMinutesSecondsAndHundredths) {
    struct Case {
        std::uint64_t code;
        std::string shown, stored;
    };
    const Case cases[] = {
        {0, "00:00:00", "000000"},
        {5, "00:00:05", "000005"},
        {12345, "01:23:45", "012345"},
        {99999, "09:99:99", "099999"},
        {100000, "10:00:00", "100000"},
        {120507, "12:05:07", "120507"},
        {1234567, "123:45:67", "1234567"},
        {std::numeric_limits<std::uint64_t>::max(), "1844674407370955:16:15", "18446744073709551615"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(clockText(c.code), c.shown) << c.code;
        EXPECT_EQ(clockText(c.code, ""), c.stored) << c.code;
    }
}

TEST(ClockChronometer, KeepsItsLabelWhilePausedAndShowsOutsideChangesOnceItPlays) {
    GameHarness game;
    ChronometerScript& clock = *startFind(game, 1).chronometer;
    const float dt = 1.0f / 60.0f;
    clock.timerTime = 59.999f - dt;
    game.step();
    clock.pauseChronometer();
    EXPECT_EQ(game.text("chronometer"), "00:59:99");

    clock.timerTime = 80;  // as the elimination mode adds its penalty seconds
    game.step(5);
    EXPECT_EQ(game.text("chronometer"), "00:59:99");
    EXPECT_EQ(clock.getSeconds(), 59);

    clock.playChronometer();
    game.step();
    EXPECT_EQ(game.text("chronometer"), "01:20:01");

    clock.timerTime = 6000;
    game.step();
    EXPECT_EQ(game.text("chronometer"), "100:00:01");
    EXPECT_EQ(clock.getMinutes(), 100);
}

TEST(ClockCountdown, TheShadowBarHoldsTheOldFractionForAFifthOfASecondAfterAPenalty) {
    GameHarness game;
    SelectionScript& find = startFind(game, 1);
    const float penalty = find.timePenaltyAmount / find.timerBar->maxTime;
    ASSERT_GT(penalty, 0.05f);
    game.run(1);
    answerWrong(game, wrongCityNo(game));
    EXPECT_NEAR(shadowValue(find) - barValue(find), penalty, 0.02f);
    game.step(10);  // 0.17 s after the penalty
    EXPECT_NEAR(shadowValue(find) - barValue(find), penalty, 0.02f);
    game.step(2);
    EXPECT_FLOAT_EQ(shadowValue(find), barValue(find));

    // A second penalty 0.07 s after the first: the first hold ends on time and releases the
    // shadow, so the second is shown only for the rest of it.
    answerWrong(game, wrongCityNo(game));
    answerWrong(game, wrongCityNo(game));
    EXPECT_NEAR(shadowValue(find) - barValue(find), 2 * penalty, 0.03f);
    game.step(7);
    EXPECT_NEAR(shadowValue(find) - barValue(find), 2 * penalty, 0.03f);
    game.step(1);
    EXPECT_FLOAT_EQ(shadowValue(find), barValue(find));
}

TEST(ClockCountdown, TheFrameThatRunsOutOnlyEmptiesTheBarAndTheNextEndsTheRound) {
    GameHarness game;
    SelectionScript& find = startFind(game, 1);
    find.timerBar->timeLeft = 0.01f;
    game.step();
    EXPECT_EQ(barValue(find), 0.0f);
    EXPECT_TRUE(game.isShown("okButton")) << "the round still runs on the frame that runs out";
    game.step();
    EXPECT_EQ(game.text("evaluationText"), "Süre Doldu\n" + find.currentCity + ":");
    EXPECT_FALSE(find.timerBar->processing);
}

TEST(ClockCountdown, ATimeOutInAPlateGameNamesTheProvinceOfThePlate) {
    GameHarness game;
    SelectionScript& find = startFind(game, 4);  // plates, easy
    find.currentCity = "73";
    find.timerBar->timeLeft = 0.01f;
    game.step(2);
    EXPECT_EQ(game.text("evaluationText"), "Süre Doldu\n73 (Şırnak):");
}

TEST(ClockCountdown, APenaltyThatUsesUpTheTimeEmptiesTheBarAtOnce) {
    for (float extra : {0.0f, 2.0f}) {  // exactly the time left counts as used up too
        GameHarness game;
        SelectionScript& find = startFind(game, 1);
        TimerScript& timer = *find.timerBar;
        game.run(1);
        float before = barValue(find);
        timer.timePenal(timer.timeLeft + extra);
        EXPECT_EQ(timer.timeLeft, 0.0f) << extra;
        EXPECT_EQ(barValue(find), 0.0f) << extra;
        EXPECT_FLOAT_EQ(shadowValue(find), before) << "the shadow still shows the time before the penalty";
        game.step();
        EXPECT_EQ(game.text("evaluationText"), "Süre Doldu\n" + find.currentCity + ":") << extra;
    }
}
