// Starting modes from the menu's buttons, and the pause panel's two ways out, with stand-in
// modes that record the named messages they receive.
#include <gtest/gtest.h>

#include "map/PanZoom.h"
#include "modes/SelectionScript.h"
#include "platform/render/Camera.h"
#include "shell/BackgroundScript.h"
#include "shell/GameManager.h"
#include "shell/ModeBehaviour.h"
#include "shell/UIManager.h"
#include "tests/support/GameHarness.h"

using namespace ilavi;

namespace {

// Does what a mode does to the screens, and notes what it was told.
class RecordingMode : public ModeBehaviour {
public:
    // Counts rather than flags, so that a mode told twice fails the tests as surely as one never
    // told.
    int started = 0, continued = 0, exited = 0;
    // Each starts as the opposite of what the pause test expects, so an exit that never came
    // cannot pass for a good one.
    bool activeAtExit = false, menuShownAtExit = true, outlineShownAtExit = true;

    // Leaves the screens as a running mode would: menu and outline hidden, map shown, panning on.
    // The return to the menu then has something to undo, and the checks after it can fail.
    void startGame() override {
        ++started;
        GameManager& gm = *GameManager::instance;
        UIManager::instance->panelMenu->setActive(false);
        gm.backgroundScript->outline->setActive(false);
        gm.map->setActive(true);
        scene().mainCamera()->gameObject().getComponent<PanZoom>()->panAndZoomOn = true;
    }
    // The mode's back button: clocks stop, map hidden, pause panel shown.
    void pause() {
        GameManager::instance->map->setActive(false);
        UIManager::instance->panelPause->setActive(true);
    }
    void continueGame() override {
        ++continued;
        UIManager::instance->panelPause->setActive(false);
        GameManager::instance->map->setActive(true);
    }
    void exitMode() override {
        ++exited;
        // The three states are read before the object is switched off below; read after it,
        // activeAtExit would be false whatever the shell had done.
        activeAtExit = gameObject().activeSelf();
        menuShownAtExit = UIManager::instance->panelMenu->activeSelf();
        outlineShownAtExit = GameManager::instance->backgroundScript->outline->activeSelf();
        gameObject().setActive(false);
    }
};

struct StandIns {
    RecordingMode* explorer;
    RecordingMode* find;
    RecordingMode* elimination;
};

StandIns standInModes(GameHarness& game) {
    // `field` is a reference to the manager's own pointer, so assigning it below swaps the mode
    // there and not in a copy.
    auto make = [&](const char* name, GameObject*& field) {
        GameObject& o = game.scene().createObject(name);
        auto& mode = o.addComponent<RecordingMode>();
        // Left off, so that an active object after a button press shows that starting the mode
        // switched it on.
        o.setActive(false);
        field = &o;
        return &mode;
    };
    GameManager& gm = game.gm();
    // Braces evaluate from left to right, and the order must match the members of StandIns, since
    // all three have the same type and a swap would still compile.
    return {make("standInExplorer", gm.GAMEMODE_ViewMap), make("standInFind", gm.GAMEMODE_Selection),
            make("standInElimination", gm.GAMEMODE_Elimination)};
}

}  // namespace

TEST(ShellDispatch, EachStartButtonStartsItsModeOnceWithItsNumber) {
    struct Case {
        const char* button;
        int category;
        int mode;
    };
    const Case cases[] = {
        {"startExplorer", 0, 0},     {"startFind1", 1, 1}, {"startFind2", 1, 2},        {"startFind3", 1, 3},
        {"startFind4", 1, 4},        {"startFind5", 1, 5}, {"startFind6", 1, 6},        {"startElimination1", 2, 1},
        {"startElimination2", 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // A new game for each button keeps the counters at zero and no earlier mode current.
        GameHarness game;
        StandIns modes = standInModes(game);
        RecordingMode* expected[] = {modes.explorer, modes.find, modes.elimination};
        ASSERT_TRUE(game.press(c.button));
        EXPECT_EQ(game.gm().gameMode, c.mode);
        EXPECT_EQ(game.gm().script, expected[c.category]);
        EXPECT_TRUE(expected[c.category]->gameObject().activeSelf());
        for (int k = 0; k < 3; ++k) EXPECT_EQ(expected[k]->started, k == c.category ? 1 : 0) << "category " << k;
    }
}

TEST(ShellDispatch, AnUnknownCategoryStoresTheNumberAndRestartsTheLastMode) {
    GameHarness game;
    StandIns modes = standInModes(game);

    game.gm().startGame(9, 5);  // nothing started yet: only the number is kept
    EXPECT_EQ(game.gm().gameMode, 5);
    EXPECT_EQ(game.gm().script, nullptr);

    game.gm().startGame(1, 2);
    // No mode has category 9, so the find mode, current since the line above, starts a second
    // time, now with number 1.
    game.gm().startGame(9, 1);
    EXPECT_EQ(game.gm().gameMode, 1);
    EXPECT_EQ(game.gm().script, modes.find);
    EXPECT_EQ(modes.find->started, 2);
    EXPECT_EQ(modes.elimination->started + modes.explorer->started, 0);
}

TEST(ShellDispatch, PausePanelContinuesOrReturnsToTheMenuWithTheCameraAtItsStart) {
    GameHarness game;
    StandIns modes = standInModes(game);
    ASSERT_TRUE(game.press("startFind1"));
    PanZoom& panZoom = *game.scene().mainCamera()->gameObject().getComponent<PanZoom>();
    Camera& cam = *game.scene().mainCamera();

    modes.find->pause();
    ASSERT_TRUE(game.press("continueButton"));
    EXPECT_EQ(modes.find->continued, 1);
    EXPECT_FALSE(game.isShown("panelPause"));
    EXPECT_EQ(modes.find->exited, 0);

    // Zoomed in on a corner of the map when the player leaves.
    cam.orthographicSize = panZoom.zoomMin;
    // Only x and y move; z keeps the camera's depth. With the zoom also changed, the checks below
    // fail unless leaving resets both.
    cam.transform().setPosition({3, -2, cam.transform().position().z});
    modes.find->pause();
    ASSERT_TRUE(game.press("returnMenuButton"));

    EXPECT_FALSE(panZoom.panAndZoomOn);
    EXPECT_FLOAT_EQ(cam.orthographicSize, panZoom.zoomMax);
    Vec3 mapAt = game.gm().map->transform().position();
    EXPECT_FLOAT_EQ(cam.transform().position().x, mapAt.x);
    EXPECT_FLOAT_EQ(cam.transform().position().y, mapAt.y);
    EXPECT_FALSE(game.gm().map->activeSelf());
    EXPECT_EQ(modes.find->exited, 1);
    EXPECT_TRUE(modes.find->activeAtExit) << "the mode's object is shown before it is told to exit";
    EXPECT_FALSE(modes.find->menuShownAtExit) << "the menu shows only once the mode has left";
    // Hidden during the exit and shown in the next check, so the outline comes back only after
    // exitMode has returned.
    EXPECT_FALSE(modes.find->outlineShownAtExit);
    EXPECT_TRUE(game.isShown("Outline"));
    EXPECT_TRUE(game.isShown("panelMenu"));
    EXPECT_TRUE(game.isShown("mainMenuPanel"));
    EXPECT_FALSE(game.isShown("panelPause"));
    EXPECT_EQ(game.gm().script, modes.find) << "the last mode stays the current one";
}

TEST(ShellDispatch, TheFindModeTakesItsTitleLeavesThroughThePausePanelAndStartsAgain) {
    GameHarness game;
    ASSERT_TRUE(game.press("startFind4"));
    auto* find = dynamic_cast<SelectionScript*>(game.gm().script);
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(game.gm().gameMode, 4);
    // Mode numbers count from 1 and the titles from 0: mode 4 has title 3.
    EXPECT_EQ(find->modeTitle, game.gm().gameModesFind[3]);
    EXPECT_FALSE(game.isShown("panelMenu"));

    game.back();
    ASSERT_TRUE(game.isShown("panelPause"));
    ASSERT_TRUE(game.press("returnMenuButton"));
    EXPECT_TRUE(game.isShown("panelMenu"));
    EXPECT_TRUE(game.isShown("Outline"));
    EXPECT_FALSE(game.isShown("panelPause"));
    EXPECT_FALSE(game.gm().map->activeSelf());
    EXPECT_FALSE(find->gameObject().activeSelf());

    // The unknown category restarts the find mode after its exit. Number 1 must change the title
    // from entry 3 to entry 0, which shows that it is set at each start.
    game.gm().startGame(9, 1);
    EXPECT_EQ(game.gm().script, find);
    EXPECT_TRUE(find->gameObject().activeSelf());
    EXPECT_EQ(find->modeTitle, game.gm().gameModesFind[0]);
    EXPECT_FALSE(game.isShown("panelMenu"));
}
