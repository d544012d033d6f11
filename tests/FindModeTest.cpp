// The find mode played through the real scene: rounds, selecting and confirming, wrong answers
// and their penalties, showing the answer, the end of the time, pausing, and the settings that
// change what the mode shows and plays.
#include <gtest/gtest.h>

#include <set>

#include "platform/anim/Animator.h"
#include "platform/physics/HitShape.h"
#include "platform/render/Camera.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "rules/Catalogue.h"
#include "shell/FindVariants.h"
#include "shell/UIManager.h"
#include "tests/FindTesting.h"

using namespace ilavi;
using namespace ilavi::findtest;

namespace {

// Whether the button would accept a press, which is separate from whether it is shown.
bool okEnabled(GameHarness& game) { return game.findAny("okButton")->getComponent<Button>()->interactable; }

// Options that put one integer into the preferences before the game starts, so that it is there
// when the settings are first read. The key and value are captured by copy because the callback
// outlives this call.
GameHarness::Options storing(std::string key, int value) {
    GameHarness::Options o;
    o.beforeStart = [key, value](const std::filesystem::path& dir) { Prefs::open(dir.string() + "/")->setInt(key, value); };
    return o;
}

}  // namespace

// Plays whole games with right answers only and checks the state after every round. Map taps stay
// blocked from the answer until the next button, and the last round offers the end button in its
// place.
TEST(FindRounds, AGameAsksItsRoundCountOfDistinctTargetsAndEndsOnTheEndButton) {
    struct Case {
        int mode;
        int rounds;
    };
    for (const Case& c : {Case{1, 10}, Case{4, 10}, Case{5, 25}}) {
        GameHarness game;
        SelectionScript& find = startFind(game, c.mode);
        std::vector<std::string> pool;
        const FindVariant& v = *findVariant(c.mode);
        // Fills the pool from the variant itself, so the test follows the catalogue and needs no
        // list of its own.
        v.asks->addFindTargets(pool, v.difficulty);
        EXPECT_EQ(game.text("pointText"), "Puan: 0\n1/" + std::to_string(c.rounds));
        std::set<std::string> asked;
        for (int round = 1; round <= c.rounds; ++round) {
            ASSERT_EQ(game.text("cityText"), "Bul: " + find.currentCity);
            EXPECT_NE(std::find(pool.begin(), pool.end(), find.currentCity), pool.end()) << find.currentCity;
            asked.insert(find.currentCity);
            // Taken before the answer and kept, because the next button replaces currentCity while
            // the old province's colour still has to be checked.
            int target = cityNoOf(game, find.currentCity);
            answerRight(game);
            EXPECT_EQ(game.text("evaluationText"), "Doğru");
            EXPECT_EQ(colorOf(game, target), colors::green);
            // The round number moves on at the next button and not at the answer, so after the
            // third right answer of ten the text reads "Puan: 3" and "3/10".
            EXPECT_EQ(game.text("pointText"), "Puan: " + std::to_string(round) + "\n" + std::to_string(round) + "/" +
                                                  std::to_string(c.rounds));
            EXPECT_FALSE(game.gm().isMapClickable);
            EXPECT_FALSE(game.isShown("cityText"));
            if (round == c.rounds) break;
            EXPECT_FALSE(game.isShown("endGameButton"));
            ASSERT_TRUE(game.press("nextButton"));
            EXPECT_EQ(colorOf(game, target), game.gm().firstColor) << "the last answer goes back to the base colour";
        }
        // A repeated target would collapse in the set and leave it smaller than the number of
        // rounds.
        EXPECT_EQ(asked.size(), static_cast<std::size_t>(c.rounds)) << "mode " << c.mode << " asked a target twice";
        if (c.mode == 4) {
            EXPECT_EQ(asked.size(), pool.size()) << "the easy plate game asks every easy code";
        }
        EXPECT_TRUE(game.isShown("endGameButton"));
        EXPECT_FALSE(game.isShown("nextButton"));
        EXPECT_FALSE(find.chronometer->isPlaying());
    }
}

TEST(FindRounds, ATapSelectsAnotherMovesTheSelectionAndASecondTapOnItConfirms) {
    GameHarness game;
    SelectionScript& find = startFind(game, 1);
    EXPECT_FALSE(okEnabled(game));
    int target = cityNoOf(game, find.currentCity);
    int other = wrongCityNo(game);

    game.tapProvince(other);
    EXPECT_EQ(find.selectedCityNo, other);
    EXPECT_TRUE(okEnabled(game));
    game.tapProvince(target);
    // The old selection returns to the base colour at once, while the new one fades to grey over 1
    // / colorChangeSpeed seconds.
    EXPECT_EQ(colorOf(game, other), game.gm().firstColor);
    EXPECT_NE(colorOf(game, target), colors::grey) << "the fade has only begun";
    game.run(1.0f / game.gm().colorChangeSpeed);
    EXPECT_EQ(colorOf(game, target), colors::grey);

    game.tapProvince(target);
    EXPECT_EQ(game.text("evaluationText"), "Doğru");
    EXPECT_EQ(find.score, 1);
    // The button's state is read after one more frame.
    game.step();
    EXPECT_FALSE(okEnabled(game));
}

TEST(FindRounds, ATapOnTheOkButtonsRectangleDoesNotSelectTheProvinceUnderIt) {
    GameHarness game;
    SelectionScript& find = startFind(game, 1);
    Camera& cam = *game.scene().mainCamera();
    const int konya = cityNoOf(game, "Konya");
    const Vec2 konyaPoint = game.asset().provinces[static_cast<std::size_t>(konya)].labelPoint;
    // Moves the camera so that Konya's label point lies under a given screen point. The zoom is
    // set first because the world offset of a screen point from the camera depends on it;
    // subtracting that offset from the label point gives the camera's place, and z is kept as it
    // was.
    auto bringKonyaTo = [&](Vec2 screen) {
        cam.orthographicSize = 2;
        Vec2 offset = cam.screenToWorldPoint(screen).xy() - cam.transform().position().xy();
        cam.transform().setLocalPosition({konyaPoint.x - offset.x, konyaPoint.y - offset.y, cam.transform().position().z});
        game.step();
    };
    Vec2 ok = game.screenOf("okButton");
    bringKonyaTo(ok);
    // Makes sure that Konya really lies under the button. Without this the tap could miss every
    // province and the test would pass for the wrong reason.
    ASSERT_TRUE(game.gm().map->child(konya)->getComponent<HitShape>()->containsWorldPoint(cam.screenToWorldPoint(ok).xy()));
    game.tap(ok);
    EXPECT_EQ(find.selectedCityNo, -1);
    EXPECT_EQ(colorOf(game, konya), game.gm().firstColor);

    // The counterpart: with the same zoom and the same province but no button above it, the tap
    // must select.
    bringKonyaTo({960, 540});
    game.tapProvince(konya);
    EXPECT_EQ(find.selectedCityNo, konya) << "away from the buttons the same tap selects";
}

// A wrong answer takes time off the bar, flashes red and leaves the target, the score and the list
// of missed targets as they were. The loop runs twice to show that penalties add up and that the
// same province can be answered wrong again.
TEST(FindAnswers, WrongAnswersCostAPenaltyEachAndLeaveTheRoundRunning) {
    GameHarness game(storing("isShowSelectedTextActive", 1));
    SelectionScript& find = startFind(game, 1);
    const std::string target = find.currentCity;
    const int wrong = wrongCityNo(game);
    const auto& shape = game.asset().provinces[static_cast<std::size_t>(wrong)];
    float before = find.timerBar->timeLeft;

    for (int n = 1; n <= 2; ++n) {
        answerWrong(game, wrong);
        EXPECT_EQ(game.text("evaluationText"), "Yanlış");
        EXPECT_EQ(colorOf(game, wrong), colors::red);
        EXPECT_EQ(game.text("showSelectedText"), "Seçiminiz: " + shape.name + " (" + shape.plate + ")");
        EXPECT_TRUE(find.wrongAnim->enabled());
        EXPECT_EQ(find.wrongAnim->currentState(), "wrongAnimation");
        // The bar also runs down while the test plays, so the tolerance grows with each answer:
        // after two it is 0.4 seconds, which has to cover the 0.25 seconds run between them as
        // well as the frames of the taps.
        EXPECT_NEAR(find.timerBar->timeLeft, before - static_cast<float>(n) * find.timePenaltyAmount, 0.2f * static_cast<float>(n));
        game.run(0.25f);
        EXPECT_EQ(colorOf(game, wrong), game.gm().firstColor) << "the flash is over";
        EXPECT_FALSE(okEnabled(game));
    }
    EXPECT_EQ(find.currentCity, target);
    EXPECT_EQ(game.text("cityText"), "Bul: " + target);
    EXPECT_EQ(find.couldntFounds, "");
    EXPECT_EQ(find.score, 0);
    EXPECT_TRUE(game.gm().isMapClickable);
    EXPECT_TRUE(find.timerBar->processing);

    answerRight(game);
    EXPECT_FALSE(find.wrongAnim->enabled());
    EXPECT_EQ(game.text("showSelectedText"), "") << "emptied when the round ends";
}

TEST(FindAnswers, APenaltyThatUsesUpTheTimeRevealsTheAnswerAsATimeOut) {
    GameHarness game;
    SelectionScript& find = startFind(game, 1);
    const std::string target = find.currentCity;
    // Leaves about half a second less on the bar than one penalty takes, so the wrong answer below
    // must push it past zero.
    game.run(find.timerBar->maxTime - find.timePenaltyAmount + 0.5f);
    ASSERT_TRUE(game.isShown("okButton"));
    answerWrong(game, wrongCityNo(game));
    EXPECT_EQ(barValue(find), 0.0f);
    // The empty bar becomes a time-out in a later frame than the wrong answer, so one step is
    // needed before the verdict is read.
    game.step();
    EXPECT_EQ(game.text("evaluationText"), "Süre Doldu\n" + target + ":");
    EXPECT_EQ(colorOf(game, cityNoOf(game, target)), colors::yellow);
    // Missed targets are collected with a separator after each, including the last.
    EXPECT_EQ(find.couldntFounds, target + ", ");
    EXPECT_EQ(find.score, 0);
    EXPECT_TRUE(game.isShown("nextButton"));
    EXPECT_FALSE(game.gm().isMapClickable);
}

// A plate alone would not tell the player which province was meant, so the plate modes add the
// name in brackets. In the name modes the verdict is the name itself.
TEST(FindAnswers, ShowRevealsTheTargetInYellowAndNamesItInThePlateModes) {
    struct Case {
        int mode;
        std::string target, verdict;
    };
    for (const Case& c : {Case{5, "42", "42(Konya):"}, Case{2, "Konya", "Konya:"}, Case{6, "33", "33(İçel (Mersin)):"}}) {
        GameHarness game;
        SelectionScript& find = startFind(game, c.mode);
        // Sets the target by hand so that the verdict does not hang on the random choice. It must
        // come before wrongCityNo, which picks a province that is wrong for the current target.
        find.currentCity = c.target;
        const int pending = wrongCityNo(game);
        game.tapProvince(pending);
        ASSERT_TRUE(game.press("showButton"));
        const int answer = cityNoOf(game, c.target);
        EXPECT_EQ(colorOf(game, answer), colors::yellow) << c.target;
        EXPECT_EQ(colorOf(game, pending), game.gm().firstColor) << "the pending selection is dropped";
        EXPECT_EQ(game.text("evaluationText"), c.verdict);
        EXPECT_EQ(find.couldntFounds, c.target + ", ");
        EXPECT_EQ(find.score, 0);
        ASSERT_TRUE(game.press("nextButton"));
        EXPECT_EQ(colorOf(game, answer), game.gm().firstColor);
        EXPECT_EQ(game.text("evaluationText"), "");
        // Cuts off the score line and compares what follows the line break, the round count, which
        // has moved on to 2.
        EXPECT_EQ(game.text("pointText").substr(game.text("pointText").find('\n') + 1), "2/" + std::to_string(find.maxRound));
    }
}

TEST(FindPause, ContinuingResumesTheClocksOnlyIfARoundWasRunning) {
    GameHarness game;
    SelectionScript& find = startFind(game, 1);
    // The bar's remaining time and the chronometer's elapsed time, read together. One falls and
    // the other rises, so equal pairs mean that both stood still.
    auto clocks = [&] { return std::pair{find.timerBar->timeLeft, find.chronometer->timerTime}; };
    auto& group = *find.panelInGame->getComponent<CanvasGroup>();
    game.run(1);

    ASSERT_TRUE(game.press("backButton"));
    auto paused = clocks();
    game.run(1);
    EXPECT_EQ(clocks(), paused);
    EXPECT_FALSE(game.gm().map->activeSelf());
    // The game panel is made transparent and closed to input through its group, while the map
    // object is switched off altogether.
    EXPECT_EQ(group.alpha, 0.0f);
    EXPECT_FALSE(group.interactable);
    EXPECT_TRUE(game.isShown("panelPause"));
    // A second back key over the pause panel must not leave the game or undo the pause: the
    // continue button still has to work afterwards.
    game.back();  // the back key again, over the pause panel
    ASSERT_TRUE(game.press("continueButton"));
    game.run(0.5f);
    EXPECT_LT(clocks().first, paused.first);
    EXPECT_GT(clocks().second, paused.second);
    EXPECT_TRUE(game.gm().map->activeSelf());
    EXPECT_EQ(group.alpha, 1.0f);
    EXPECT_FALSE(game.isShown("panelPause"));

    // The round is over before this pause, so continuing must not start the clocks; that is left
    // to the next button.
    answerRight(game);
    game.back();
    ASSERT_TRUE(game.press("continueButton"));
    auto over = clocks();
    game.run(1);
    EXPECT_EQ(clocks(), over) << "after the round both clocks wait for the next button";
    ASSERT_TRUE(game.press("nextButton"));
    game.run(0.5f);
    // Below the full time half a second after the next button, so the bar is running again for the
    // new round.
    EXPECT_LT(clocks().first, find.timerBar->maxTime);
    EXPECT_GT(clocks().second, over.second);
}

// Leaves between rounds, with a province still painted and the next button showing, since that is
// the state a new game could wrongly inherit.
TEST(FindPause, LeavingForTheMenuClearsTheGameAndANewGameStartsAfresh) {
    GameHarness game;
    SelectionScript& find = startFind(game, 1);
    int target = cityNoOf(game, find.currentCity);
    answerRight(game);
    ASSERT_TRUE(game.press("backButton"));
    ASSERT_TRUE(game.press("returnMenuButton"));
    EXPECT_FALSE(game.isShown("GAMEMODE_Selection"));
    EXPECT_FALSE(game.isShown("FindScreen"));
    EXPECT_FALSE(game.gm().map->activeSelf());
    EXPECT_EQ(colorOf(game, target), game.gm().firstColor);

    // Starts a different mode. The reference `find` from the first game is used again below, so
    // both games run on the same script object and its fields have to be reset.
    startFind(game, 4);
    EXPECT_EQ(game.text("pointText"), "Puan: 0\n1/10");
    // Titles count from 0 and modes from 1, so mode 4 has the title at index 3.
    EXPECT_EQ(find.modeTitle, game.gm().gameModesFind[3]);
    EXPECT_EQ(find.couldntFounds, "");
    EXPECT_TRUE(game.isShown("okButton"));
    EXPECT_FALSE(game.isShown("nextButton"));
    EXPECT_EQ(game.text("evaluationText"), "");
    EXPECT_GT(barValue(find), 0.99f) << "a full bar for the new game";
}

TEST(FindSettings, SoundsPlayOnlyWithTheSoundSettingOn) {
    for (bool muted : {false, true}) {
        // The setting is stored the other way round from what its key suggests: 1 under "Sound"
        // means muted, and without a stored value the sounds play.
        GameHarness game(muted ? storing("Sound", 1) : GameHarness::Options{});
        startFind(game, 1);
        answerWrong(game, wrongCityNo(game));
        answerRight(game);
        // The order matters too: the wrong answer is given first, so its sound must be heard
        // first.
        const std::vector<std::string> heard = muted ? std::vector<std::string>{} : std::vector<std::string>{"wrong", "correct"};
        EXPECT_EQ(game.audio().names(), heard);
    }
}

// Checked in the first round and again in the second, because the text is emptied when a round
// ends and the setting must still hold after that.
TEST(FindSettings, TheChosenProvincesNameShowsOnlyWithTheSettingOnAtTheStart) {
    for (bool on : {false, true}) {
        GameHarness game(on ? storing("isShowSelectedTextActive", 1) : GameHarness::Options{});
        startFind(game, 1);
        answerWrong(game, wrongCityNo(game));
        EXPECT_EQ(game.isShown("showSelectedText"), on);
        answerRight(game);
        game.press("nextButton");
        answerWrong(game, wrongCityNo(game));
        EXPECT_EQ(game.isShown("showSelectedText"), on);
    }
}

// The camera may move for a revealed answer when that answer cannot be seen. The first part
// expects an untouched view; the second zooms in far from Van and expects the view to move, once
// for each way of revealing.
TEST(FindAnswers, ARevealedAnswerOutOfSightIsBroughtIntoViewAndOneInSightLeavesTheViewAlone) {
    GameHarness::Options small;
    small.width = 1280;
    small.height = 720;
    GameHarness game(small);
    SelectionScript& find = startFind(game, 1);
    Camera& cam = *game.scene().mainCamera();
    const int van = cityNoOf(game, "Van");
    // In sight means that the middle of the province's bounds is on the 1280 by 720 screen and not
    // covered by a button or panel.
    auto vanOnScreen = [&] {
        const Vec2 p = cam.worldToScreenPoint(game.gm().map->child(van)->getComponent<HitShape>()->worldBounds().center());
        return p.x >= 0 && p.y >= 0 && p.x <= 1280 && p.y <= 720 && !EventSystem::of(game.scene())->isPointerOverUi(p);
    };
    // Whole map: in sight, and the view stays.
    const float whole = cam.orthographicSize;
    find.currentCity = "Van";
    // Leaves a hundredth of a second on the bar, so the round times out within the next two frames
    // without playing through the whole time.
    find.timerBar->timeLeft = 0.01f;
    game.step(2);
    // Half a second in which a camera movement would show, so an unchanged view afterwards means
    // that none was started.
    game.run(0.5f);
    ASSERT_EQ(game.text("evaluationText"), "Süre Doldu\nVan:");
    EXPECT_TRUE(vanOnScreen());
    EXPECT_EQ(cam.orthographicSize, whole);
    EXPECT_EQ(cam.transform().position().x, 0);

    // Zoomed in on the far west: the answer in the east comes into view, through both ways of
    // revealing it (the time running out, the show button).
    for (bool byButton : {false, true}) {
        SCOPED_TRACE(byButton ? "show button" : "time out");
        ASSERT_TRUE(game.press("nextButton"));
        // The wheel zooms towards the pointer, so it is placed over Edirne first, and four small
        // turns carry the view west.
        game.backend().pointerMove(game.screenOfProvince(cityNoOf(game, "Edirne")));
        for (int i = 0; i < 4; ++i) {
            game.backend().wheel(0.3f);
            game.step();
        }
        // Both conditions have to hold before the reveal. If the view were still wide, or Van
        // still visible, the checks after it would prove nothing.
        ASSERT_LT(cam.orthographicSize, whole * 0.7f);
        ASSERT_FALSE(vanOnScreen());
        // Set after the next button, which picks a target of its own and would overwrite this one.
        find.currentCity = "Van";
        if (byButton) {
            ASSERT_TRUE(game.press("showButton"));
        } else {
            find.timerBar->timeLeft = 0.01f;
            game.step(2);
        }
        game.run(0.5f);
        EXPECT_TRUE(vanOnScreen());
        // Stricter than being on screen: the province's point has to lie inside the area set aside
        // for revealed answers.
        EXPECT_TRUE(uiScreenRect(*game.find("revealArea")).contains(game.screenOfProvince(van)));
    }
}
