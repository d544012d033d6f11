// The elimination mode played through the real scene: a fresh game, the first target, wrong
// answers and their five seconds, skipping, found provinces leaving play, taps that belong to
// the buttons, sounds, and the pause panel's ways back into the game and out of it.
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/storage/Prefs.h"
#include "platform/system/Random.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "rules/Catalogue.h"
#include "shell/UIManager.h"
#include "tests/EliminationTesting.h"

using namespace ilavi;
using namespace ilavi::elimtest;

namespace {

// One frame at sixty a second. The clock checks below allow three of these, 0.05 s, for the frames
// that pass while a tap or a press is carried out.
constexpr float kFrame = 1.0f / 60.0f;

// The root object that copies a found province (the map's own shape is not a root).
GameObject* copyOf(GameHarness& game, int cityNo) {
    // The copy is recognised by carrying the province's own name; a root already marked destroyed
    // does not count, even if the scene still lists it.
    const std::string& name = game.gm().map->child(cityNo)->name();
    for (GameObject* root : game.scene().roots())
        if (root->name() == name && !root->destroyed()) return root;
    return nullptr;
}

// Writes one stored setting before the game starts, so the scene comes up with it already in
// place. The lambda copies the key and the value because it runs after this function has returned.
GameHarness::Options storing(std::string key, int value) {
    GameHarness::Options o;
    o.beforeStart = [key, value](const std::filesystem::path& dir) { Prefs::open(dir.string() + "/")->setInt(key, value); };
    return o;
}

}  // namespace

// Leaves a game of the names mode with one province found and one penalty on its clock, then
// starts the plate mode: neither the count, the clock nor the provinces may carry anything over.
TEST(EliminationPlay, AGameStartsAtEightyOneAndZeroWhateverTheGameBefore) {
    GameHarness game;
    startElimination(game, 1);
    answerRight(game);
    answer(game, wrongCityNo(game));
    // Two more seconds on top of the penalty put the old clock far beyond the 0.05 s allowed to
    // the new one.
    game.run(2);
    game.back();
    ASSERT_TRUE(game.press("returnMenuButton"));
    ASSERT_TRUE(game.isShown("panelMenu"));

    startElimination(game, 2);
    EXPECT_EQ(shownText(game, "remainText"), "Kalan: 81");
    EXPECT_LE(chronometer(game).timerTime, 3 * kFrame);
    // Seven characters leave only the last digit free, so the label must agree with the clock that
    // hardly any time has passed.
    EXPECT_EQ(shownText(game, "chronometer").substr(0, 7), "00:00:0");
    std::string plate = target(game);
    // No province name is as short as two bytes, so the length alone tells a code from a name.
    EXPECT_EQ(plate.size(), 2u) << "the plate variant asks for codes";
    // A province found in the earlier game would still be unclickable and in the eliminated colour
    // if the new start did not reset it.
    for (int i = 0; i < 81; ++i) {
        EXPECT_TRUE(city(game, i).isCityClickable) << i;
        EXPECT_EQ(colorOf(game, i), game.gm().firstColor) << i;
    }
    EXPECT_TRUE(game.find("okButton") && game.find("skipButton"));
    EXPECT_EQ(game.find("endGameButton"), nullptr);
}

TEST(EliminationPlay, TheFirstTargetOfAFreshModeIsNeverTheFirstInTheList) {
    // A seed whose first draw out of 81 is position 0: the mode must draw again.
    std::uint32_t seed = 1;
    while (Random(seed).range(0, 81) != 0) ++seed;
    // The game is seeded with the number just found, which forces the redraw. This holds only
    // while the mode's draw is the first one taken from the seeded generator.
    GameHarness::Options o;
    o.seed = seed;
    GameHarness game(o);
    startElimination(game, 1);
    // Mode 1's list is built afresh from the catalogue, so its first entry is the very text the
    // prompt would show for position 0.
    std::vector<std::string> names;
    catalogue::addEliminationTargets(names, 1);
    EXPECT_NE(target(game), names[0]);
}

TEST(EliminationPlay, SelectingFadesToGreyAndASecondTapOrOkConfirms) {
    GameHarness game;
    startElimination(game, 1);
    EXPECT_FALSE(okEnabled(game));
    int a = wrongCityNo(game);
    // Both numbers are read before any tap, while the prompt still shows the target they are
    // worked out from.
    int b = cityNoOf(game, target(game));
    game.tapProvince(a);
    // The colour fades in, so the grey is exact only once the fade has had time to end.
    game.run(1);
    EXPECT_TRUE(okEnabled(game));
    EXPECT_EQ(colorOf(game, a), colors::grey);
    // Tapping a different province moves the selection instead of confirming: the first one has
    // its own colour back with no wait, and the count drops only when the button confirms the
    // second.
    game.tapProvince(b);
    EXPECT_EQ(colorOf(game, a), game.gm().firstColor);
    ASSERT_TRUE(game.press("okButton"));
    EXPECT_EQ(shownText(game, "remainText"), "Kalan: 80");
    EXPECT_FALSE(city(game, b).isCityClickable);
}

TEST(EliminationPlay, AWrongAnswerFlashesDrawsAnotherTargetAndCostsFiveSeconds) {
    GameHarness game;
    startElimination(game, 1);
    std::string before = target(game);
    int wrong = wrongCityNo(game);
    game.tapProvince(wrong);
    // Read between the two taps, so that the difference holds the confirming tap alone: five
    // seconds and at most three frames.
    float t0 = chronometer(game).timerTime;
    game.tapProvince(wrong);
    float added = chronometer(game).timerTime - t0;
    EXPECT_GE(added, 5.0f);
    EXPECT_LE(added, 5.0f + 3 * kFrame);
    EXPECT_EQ(colorOf(game, wrong), colors::red);
    EXPECT_NE(target(game), before);
    EXPECT_EQ(shownText(game, "remainText"), "Kalan: 81");
    ASSERT_TRUE(game.isShown("timePenaltyText"));
    auto* penalty = game.find("timePenaltyText")->getComponent<Animator>();
    EXPECT_EQ(penalty->currentState(), "timePenaltyAnim");
    EXPECT_TRUE(penalty->isPlaying());
    // The label is read only after one more frame, which lets it catch up with the clock.
    game.step();
    EXPECT_GE(chronometer(game).timerTime, 5.0f);
    EXPECT_EQ(shownText(game, "chronometer").substr(0, 5), "00:05") << "the label shows the jump";

    // The red is a short flash: 0.3 s later the province has its first colour again, while the
    // penalty's own animation is given another second to end.
    game.run(0.3f);
    EXPECT_EQ(colorOf(game, wrong), game.gm().firstColor);
    EXPECT_TRUE(city(game, wrong).isCityClickable) << "a wrong province stays in play";
    game.run(1);
    EXPECT_FALSE(penalty->isPlaying());
}

TEST(EliminationPlay, ThePenaltysPlateGoesWithItsFadeEdgeAndAll) {
    GameHarness game;
    startElimination(game, 1);
    // The check below reads the backend's draw list, so drawing has to be on before the frames it
    // looks at.
    game.backend().setDrawing(true);
    // Whether anything of the interface still paints inside the plate's box.
    auto painted = [&] {
        // The box is measured anew at each call because the plate moves, and through findAny
        // because the text may be hidden by then. A vertex counts from an alpha of 0.004, just
        // above 1/255, the smallest visible step of an eight-bit channel.
        const Rect box = uiScreenRect(*game.findAny("timePenaltyText"));
        for (const DrawCommand& c : game.backend().drawList().commands)
            for (const Vertex& v : c.vertices)
                if (box.contains(v.position) && v.color.a > 0.004f) return true;
        return false;
    };
    // Kept in a variable because the confirming tap draws another target, and a second lookup
    // could then pick a different province.
    const int wrong = wrongCityNo(game);
    game.tapProvince(wrong);
    game.tapProvince(wrong);
    game.run(0.2f);
    ASSERT_TRUE(painted()) << "the plate shows while it rises";
    game.run(0.8f);
    EXPECT_FALSE(painted()) << "an edge of the plate stayed after its fade";
    // Long after the fade the plate must still be gone, which rules out an animation that starts
    // over.
    game.run(20);
    EXPECT_FALSE(painted());
}

TEST(EliminationPlay, SkippingDrawsAnotherTargetForFree) {
    GameHarness game;
    startElimination(game, 2);
    int selected = wrongCityNo(game);
    game.tapProvince(selected);
    // Lets the selection's fade finish, so the first colour found after the skip comes from the
    // skip and not from a fade that had barely begun.
    game.run(0.5f);
    std::string before = target(game);
    float t0 = chronometer(game).timerTime;
    // Counted just before the press: an equal size afterwards means that skipping played no sound
    // at all.
    std::size_t sounds = game.audio().log.size();
    ASSERT_TRUE(game.press("skipButton"));
    EXPECT_LE(chronometer(game).timerTime - t0, 3 * kFrame);
    EXPECT_NE(target(game), before);
    EXPECT_EQ(colorOf(game, selected), game.gm().firstColor);
    EXPECT_EQ(game.audio().log.size(), sounds);
    game.step();
    EXPECT_FALSE(okEnabled(game));
    EXPECT_FALSE(game.find("timePenaltyText"));
}

TEST(EliminationPlay, AFoundProvinceLeavesPlayWhileItsCopyPulsesOverIt) {
    GameHarness game;
    startElimination(game, 1);
    int found = cityNoOf(game, target(game));
    // Measured before the answer, as the resting size and middle that the swollen copy is compared
    // with.
    Rect place = game.gm().map->child(found)->getComponent<SpriteRenderer>()->worldBounds();
    answerRight(game);
    EXPECT_EQ(colorOf(game, found), eliminationMode(game).eliminatedCityColor);

    GameObject* copy = copyOf(game, found);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), nullptr);
    auto* pulse = copy->getComponent<Animator>();
    ASSERT_NE(pulse, nullptr);
    EXPECT_EQ(pulse->controller(), eliminationMode(game).trueAnim);
    EXPECT_TRUE(pulse->isPlaying());
    // 0.2 s falls inside the pulse; with the half second run further down, the copy has to be gone
    // about 0.7 s after the answer.
    game.run(0.2f);
    Rect swollen = copy->getComponent<SpriteRenderer>()->worldBounds();
    EXPECT_GT(swollen.w, place.w) << "the copy swells";
    EXPECT_NEAR(swollen.center().x, place.center().x, 0.01f) << "about the province's own middle";
    EXPECT_NEAR(swollen.center().y, place.center().y, 0.01f);

    std::string next = target(game);
    game.tapProvince(found);
    game.step();
    EXPECT_FALSE(okEnabled(game)) << "a found province takes no tap";
    EXPECT_EQ(target(game), next);
    game.run(0.5f);
    EXPECT_EQ(copyOf(game, found), nullptr) << "the copy goes when its pulse is over";
    EXPECT_EQ(colorOf(game, found), eliminationMode(game).eliminatedCityColor);
}

TEST(EliminationPlay, ATapOverAButtonBelongsToTheButton) {
    for (const char* button : {"okButton", "skipButton", "backButton"}) {
        GameHarness game;
        startElimination(game, 1);
        int selected = wrongCityNo(game);
        game.tapProvince(selected);
        // The pointer only rests on the button and nothing is pressed. The map's handler is then
        // called directly for the next province, wrapping from 80 to 0, as if the tap had reached
        // the land too.
        game.backend().pointerMove(game.screenOf(button));
        game.step();
        eliminationMode(game).cityClicked((selected + 1) % 81);
        // Had that call been accepted, the selection would have moved and the first province would
        // no longer be grey.
        game.run(1);
        EXPECT_EQ(colorOf(game, selected), colors::grey) << button << ": the selection stays";
    }
}

TEST(EliminationPlay, TheZoomButtonsFollowTheSetting) {
    for (int hidden : {0, 1}) {
        GameHarness game(storing("isZoomButtonsActive", hidden));
        startElimination(game, 1);
        // The stored value works against its key's name: 0 shows both zoom buttons and 1 hides
        // them.
        EXPECT_EQ(game.find("zoomInButton") != nullptr, hidden == 0) << hidden;
        EXPECT_EQ(game.find("zoomOutButton") != nullptr, hidden == 0) << hidden;
    }
}

TEST(EliminationPlay, SoundsPlayOnlyWhileTheStoredSoundIsZero) {
    for (int storedSound : {0, 1}) {
        GameHarness game(storing("Sound", storedSound));
        startElimination(game, 1);
        // Drops whatever the start and the menu press logged, so that only the two answers remain
        // to be compared, the right one first.
        game.audio().log.clear();
        answerRight(game);
        answer(game, wrongCityNo(game));
        std::vector<std::string> heard;
        if (storedSound == 0) heard = {game.gm().correctSound->name, game.gm().wrongSound->name};
        EXPECT_EQ(game.audio().names(), heard) << "stored Sound " << storedSound;
    }
}

TEST(EliminationPause, PausingStopsTheClockAndContinuingRunsItOn) {
    GameHarness game;
    startElimination(game, 1);
    game.run(1);
    game.back();
    ASSERT_TRUE(game.isShown("panelPause"));
    EXPECT_FALSE(game.gm().map->activeSelf());
    // The playing screen stays active during the pause, only transparent and closed to presses, so
    // this pointer can be used again after continuing.
    auto* group = game.find("panelInGame")->getComponent<CanvasGroup>();
    EXPECT_EQ(group->alpha, 0);
    EXPECT_FALSE(group->interactable);
    float paused = chronometer(game).timerTime;
    game.back();  // again, on the pause panel
    game.run(2);
    EXPECT_EQ(chronometer(game).timerTime, paused);

    ASSERT_TRUE(game.press("continueButton"));
    EXPECT_FALSE(game.isShown("panelPause"));
    EXPECT_TRUE(game.gm().map->activeSelf());
    EXPECT_EQ(group->alpha, 1);
    EXPECT_TRUE(group->interactable);
    game.run(1);
    EXPECT_GT(chronometer(game).timerTime, paused + 0.9f) << "a second back key must not freeze the clock";
    answerRight(game);
    EXPECT_EQ(shownText(game, "remainText"), "Kalan: 80");
}

TEST(EliminationPause, ContinuingAfterTheLastFindLeavesTheClockStopped) {
    GameHarness game;
    startElimination(game, 2);
    // Answers until the prompt is no longer shown, which leaves the clock stopped by the game's
    // end and not by the pause. Continuing must not start it again, hence the exact comparison.
    finish(game);
    float stopped = chronometer(game).timerTime;
    game.back();
    ASSERT_TRUE(game.press("continueButton"));
    game.run(1);
    EXPECT_EQ(chronometer(game).timerTime, stopped);
    EXPECT_TRUE(game.find("endGameButton"));
}

TEST(EliminationPause, GoingBackToTheMenuPutsTheMapBackInPlay) {
    GameHarness game;
    startElimination(game, 1);
    // Remembered before the answer, since the prompt names another province afterwards. It is the
    // one whose state must be restored, even though the map itself is switched off.
    int found = cityNoOf(game, target(game));
    answerRight(game);
    game.back();
    ASSERT_TRUE(game.press("returnMenuButton"));
    EXPECT_TRUE(game.isShown("panelMenu"));
    EXPECT_FALSE(game.gm().GAMEMODE_Elimination->activeSelf());
    EXPECT_FALSE(game.isShown("EliminationScreen"));
    EXPECT_FALSE(game.gm().map->activeSelf());
    EXPECT_TRUE(city(game, found).isCityClickable);
    EXPECT_EQ(colorOf(game, found), game.gm().firstColor);
}
