// The main menu and its settings as a player meets them: what a fresh device shows, what the
// stored settings restore, and what each press stores.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "shell/GameManager.h"
#include "shell/UIManager.h"
#include "tests/support/GameHarness.h"

using namespace ilavi;

namespace {

// Makes options that put one integer into the store before the game first reads it, as if an
// earlier run had left it there.
GameHarness::Options storing(const std::string& key, int value) {
    GameHarness::Options o;
    // Key and value are captured by copy because the function runs after storing() has returned,
    // when references to its parameters would dangle.
    o.beforeStart = [key, value](const std::filesystem::path& dir) { Prefs::open(dir.string() + "/")->setInt(key, value); };
    return o;
}

// Uses findAny() because the settings toggles are also read while their panel is hidden. A toggle
// that does not exist counts as off, so only a true result proves that it is there.
bool isOn(GameHarness& game, const std::string& toggle) {
    GameObject* o = game.findAny(toggle);
    return o && o->getComponent<Toggle>()->isOn();
}

// "%C3%A7" back to the bytes it stands for.
std::string percentDecoded(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // An escape needs two characters after the percent sign; a cut-off one such as "%4" at the
        // end is copied as it stands. The two characters must be hex digits, since std::stoi
        // throws when it finds no number.
        if (s[i] == '%' && i + 2 < s.size()) {
            // For "%C3" the digits "C3" read in base 16 give 195, which becomes the single byte
            // 0xC3. A letter such as ç takes two escapes and comes out as two bytes.
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            // Moves to the second digit, and the loop's own step then goes past it.
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

}  // namespace

TEST(ShellMenu, FreshDeviceShowsTheDefaultSettingsAndTheDefaultName) {
    GameHarness game;
    EXPECT_TRUE(game.isShown("mainMenuPanel"));
    EXPECT_FALSE(game.isShown("settingsPanel"));
    EXPECT_EQ(game.text("settingsZoomText"), "Göster");
    // Label and flag go together in all these tests: "Göster" while the flag is true, "Gizle"
    // while it is false.
    EXPECT_TRUE(game.gm().isZoomButtonsActive);
    EXPECT_FALSE(isOn(game, "settingsShowSelectedToggle"));
    EXPECT_TRUE(isOn(game, "settingsSoundsOnToggle"));
    EXPECT_EQ(game.text("textUsername"), game.gm().firstUsername);
    EXPECT_EQ(game.ui().getUsername(), game.gm().firstUsername);

    // The toggles for sound and selection were read above with the panel still closed; the
    // background toggles are checked after it opens, because opening it is what sets them.
    ASSERT_TRUE(game.press("settingsButton"));
    EXPECT_TRUE(game.isShown("settingsPanel"));
    EXPECT_FALSE(game.isShown("mainMenuPanel"));
    EXPECT_TRUE(isOn(game, "backgroundToggleGreen"));
    // Fails if either of the two is on, so green has to be the single choice.
    EXPECT_FALSE(isOn(game, "backgroundToggleBlue") || isOn(game, "backgroundToggleGrey"));
    // Turning green on for display must not count as the player's choice, or the default would be
    // written to the store on the first visit.
    EXPECT_FALSE(game.prefs().hasKey("Background")) << "opening the settings stores nothing";

    ASSERT_TRUE(game.press("settingsBackButton"));
    EXPECT_TRUE(game.isShown("mainMenuPanel"));
    EXPECT_FALSE(game.isShown("settingsPanel"));
}

TEST(ShellMenu, StoredSettingsComeBackAtStartUp) {
    // Each case stores one key, so the columns of the other settings must show their defaults.
    struct Case {
        const char* key;
        int stored;
        const char* zoomLabel;
        bool zoomShown, showSelected, sound;
    };
    // A stored 1 does not mean the same everywhere. For the zoom buttons it means hidden and for
    // the sound it means off, while for the selected text it means on.
    const Case cases[] = {
        {"isZoomButtonsActive", 1, "Gizle", false, false, true},
        {"isShowSelectedTextActive", 1, "Göster", true, true, true},
        {"Sound", 1, "Göster", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        GameHarness game(storing(c.key, c.stored));
        EXPECT_EQ(game.text("settingsZoomText"), c.zoomLabel);
        EXPECT_EQ(game.gm().isZoomButtonsActive, c.zoomShown);
        EXPECT_EQ(isOn(game, "settingsShowSelectedToggle"), c.showSelected);
        EXPECT_EQ(isOn(game, "settingsSoundsOnToggle"), c.sound);
    }

    // The name is a string, so storing(), which writes integers, does not serve here.
    GameHarness::Options named;
    named.beforeStart = [](const std::filesystem::path& dir) { Prefs::open(dir.string() + "/")->setString("Username", "Çağla"); };
    GameHarness game(named);
    EXPECT_EQ(game.ui().getUsername(), "Çağla");
}

// Run from both stored values, so the setting is shown to flip in each direction and not just away
// from the default.
TEST(ShellMenu, TwoPressesOfTheZoomSettingComeBackToWhereTheyStarted) {
    for (int stored : {0, 1}) {
        SCOPED_TRACE(stored);
        GameHarness game(storing("isZoomButtonsActive", stored));
        // Label and flag are noted before the first press, as the state that the second press has
        // to restore.
        const std::string label = game.text("settingsZoomText");
        const bool shown = game.gm().isZoomButtonsActive;
        ASSERT_TRUE(game.press("settingsButton"));

        ASSERT_TRUE(game.press("settingsZoomButton"));
        // With 0 stored the buttons are shown, so the first press gives "Gizle", a false flag and
        // a stored 1. With 1 stored the same press goes the other way.
        EXPECT_EQ(game.text("settingsZoomText"), shown ? "Gizle" : "Göster");
        EXPECT_EQ(game.gm().isZoomButtonsActive, !shown);
        EXPECT_EQ(game.prefs().getInt("isZoomButtonsActive"), 1 - stored);

        ASSERT_TRUE(game.press("settingsZoomButton"));
        EXPECT_EQ(game.text("settingsZoomText"), label);
        EXPECT_EQ(game.gm().isZoomButtonsActive, shown);
        EXPECT_EQ(game.prefs().getInt("isZoomButtonsActive"), stored);
    }
}

TEST(ShellMenu, TheSettingsPanelTurnsOnTheStoredBackgroundOnly) {
    struct Case {
        int stored;
        const char* on;  // nullptr: none
    };
    // 0 and 1 both select green. 7 and -1 belong to no toggle, so all three stay off and no
    // default is put in their place.
    const Case cases[] = {{0, "backgroundToggleGreen"}, {1, "backgroundToggleGreen"}, {2, "backgroundToggleBlue"},
                          {3, "backgroundToggleGrey"},  {7, nullptr},                {-1, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        GameHarness game(storing("Background", c.stored));
        ASSERT_TRUE(game.press("settingsButton"));
        // All three toggles are compared with the expected name. When that is null the test on
        // c.on comes first and stops the comparison, because a std::string must not be built from
        // a null pointer.
        for (const char* t : {"backgroundToggleGreen", "backgroundToggleBlue", "backgroundToggleGrey"})
            EXPECT_EQ(isOn(game, t), c.on && std::string(c.on) == t) << t;
        // The number stays exactly as stored: 0 is not rewritten to 1 although both show green,
        // and 7 is not corrected.
        EXPECT_EQ(game.prefs().getInt("Background"), c.stored) << "opening the settings stores nothing";
    }
}

// The store is read while the panel is still open, so saving cannot depend on leaving the
// settings.
TEST(ShellMenu, EachToggleStoresItsStateTheMomentItChanges) {
    GameHarness game;
    ASSERT_TRUE(game.press("settingsButton"));

    ASSERT_TRUE(game.press("settingsSoundsOnToggle"));
    EXPECT_FALSE(isOn(game, "settingsSoundsOnToggle"));
    EXPECT_EQ(game.prefs().getInt("Sound"), 1) << "1 means muted";
    ASSERT_TRUE(game.press("settingsSoundsOnToggle"));
    EXPECT_EQ(game.prefs().getInt("Sound"), 0);

    // This setting is stored the direct way round, 1 for on, unlike the sound above.
    ASSERT_TRUE(game.press("settingsShowSelectedToggle"));
    EXPECT_EQ(game.prefs().getInt("isShowSelectedTextActive"), 1);
    ASSERT_TRUE(game.press("settingsShowSelectedToggle"));
    EXPECT_EQ(game.prefs().getInt("isShowSelectedTextActive"), 0);
}

TEST(ShellMenu, PagesAndQuitGoToTheSystem) {
    {
        // The inner block ends this game before the next one is built, since both would be reached
        // through the same static GameManager and UIManager instances.
        GameHarness game;
        ASSERT_TRUE(game.press("settingsButton"));
        ASSERT_TRUE(game.press("privacyPolicyButton"));
        // Asserted, not just expected, because the first element is read next.
        ASSERT_EQ(game.system().openedUrls.size(), 1u);
        const std::string url = game.system().openedUrls[0];
        ASSERT_TRUE(url.starts_with("file:///")) << url;
        EXPECT_TRUE(std::filesystem::is_regular_file(percentDecoded(url.substr(7)))) << "the shipped page: " << url;

        ASSERT_TRUE(game.press("settingsBackButton"));
        EXPECT_FALSE(game.find("starButton")->getComponent<Button>()->isInteractable())
            << "no store page is configured";
        ASSERT_TRUE(game.press("exitButton"));
        EXPECT_TRUE(game.system().quit);
    }
    GameHarness::Options o;
    o.privacyUrl = "https://example.org/gizlilik";
    o.storeUrl = "https://example.org/magaza";
    GameHarness game(o);
    ASSERT_TRUE(game.press("starButton"));
    ASSERT_TRUE(game.press("settingsButton"));
    ASSERT_TRUE(game.press("privacyPolicyButton"));
    // Comparing the whole list checks the order of the two presses and also that nothing else was
    // opened.
    EXPECT_EQ(game.system().openedUrls, (std::vector<std::string>{o.storeUrl, o.privacyUrl}));
}

TEST(ShellMenu, UsernameAndLeaderboardButtonsOpenTheirPanels) {
    struct Case {
        const char* button;
        const char* panel;
    };
    for (const Case& c : {Case{"usernameButton", "changeUsernamePanel"}, Case{"leaderboardButton", "panelLeaderboard"}}) {
        SCOPED_TRACE(c.button);
        GameHarness game;
        // The panel is still hidden at this point, so it is looked up with findAny() and the
        // pointer kept for the check after the press.
        GameObject* panel = game.findAny(c.panel);
        ASSERT_NE(panel, nullptr) << "the scene builds " << c.panel;
        // Without this a panel that was open from the beginning would pass the check below.
        ASSERT_FALSE(panel->activeInHierarchy());
        ASSERT_TRUE(game.press(c.button));
        EXPECT_TRUE(panel->activeInHierarchy());
    }
}

TEST(ShellMenu, TheBackKeyClosesOnlyTheTopmostThingOverTheMenu) {
    struct Case {
        // The presses run in order and the last thing they open is the one named in closed. Text
        // is typed after them, into the field that was pressed last.
        std::vector<std::string> presses;
        std::string typed;
        const char* closed;
        const char* stillShown;
    };
    // The last case stacks two things. The first back closes the category list and leaves the
    // leaderboard, which is closed by the first of the three further backs.
    const Case cases[] = {
        {{"settingsButton"}, "", "settingsPanel", "mainMenuPanel"},
        {{"usernameButton", "inputField"}, "Yeni", "changeUsernamePanel", "mainMenuPanel"},
        {{"leaderboardButton"}, "", "panelLeaderboard", "mainMenuPanel"},
        {{"leaderboardButton", "categoryButton"}, "", "buttonPanel", "panelLeaderboard"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.closed);
        GameHarness game;
        // Read before anything is typed, to compare with the label after the cancel.
        const std::string name = game.text("textUsername");
        for (const std::string& p : c.presses) ASSERT_TRUE(game.press(p));
        if (!c.typed.empty()) game.type(c.typed);
        ASSERT_TRUE(game.isShown(c.closed));

        game.back();
        EXPECT_FALSE(game.isShown(c.closed));
        EXPECT_TRUE(game.isShown(c.stillShown));

        // Back on the bare menu does nothing, however often.
        for (int i = 0; i < 3; ++i) game.back();
        for (const char* over : {"settingsPanel", "changeUsernamePanel", "panelLeaderboard"}) EXPECT_FALSE(game.isShown(over));
        EXPECT_TRUE(game.isShown("mainMenuPanel"));
        EXPECT_FALSE(game.system().quit);
        EXPECT_EQ(game.text("textUsername"), name) << "back cancels: the name typed is not taken";
        EXPECT_EQ(game.prefs().getString("Username"), "");
    }
}

// A store that could not be used as it was is told on the first menu of the run, and only there.
TEST(ShellMenu, AStoreThatCouldNotBeUsedIsToldOnTheFirstMenuOnly) {
    namespace fs = std::filesystem;
    // The damage is done in the data folder before the game starts. Text in place of a database
    // gives a file that opens but cannot be read, and a folder of that name gives one that cannot
    // be opened, so each has its own notice.
    const struct {
        const char* name;
        std::function<void(const fs::path&)> damage;
        const char* notice;
    } cases[] = {
        {"unreadable", [](const fs::path& dir) { std::ofstream(dir / "prefs.sqlite") << "bozuk dosya"; },
         "Ayarlar okunamadı; varsayılanlarla başlandı."},
        {"cannot be opened", [](const fs::path& dir) { fs::create_directories(dir / "prefs.sqlite"); },
         "Ayarlar kaydedilemiyor; bu oturumdaki değişiklikler saklanmayacak."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness::Options o;
        o.beforeStart = c.damage;
        GameHarness game(o);
        // The notice is looked for after one step, here and on the undamaged device below, so that
        // its absence there is not just a matter of looking too early.
        game.step();
        ASSERT_TRUE(game.isShown("menuNotice"));
        EXPECT_EQ(game.text("menuNoticeText"), c.notice);
        EXPECT_TRUE(game.isShown("startFind1")) << "the menu works as ever";

        // The leaderboard lies over the menu: the notice is still there behind it.
        game.press("leaderboardButton");
        game.press("leaderboardBackButton");
        // Covering the menu does not use the notice up; leaving the menu for a game does.
        EXPECT_TRUE(game.isShown("menuNotice"));

        game.press("startFind1");
        // Makes sure the menu was really left, since otherwise the last check would not be about a
        // second showing.
        ASSERT_FALSE(game.isShown("panelMenu"));
        game.back();
        ASSERT_TRUE(game.press("returnMenuButton"));
        ASSERT_TRUE(game.isShown("panelMenu"));
        EXPECT_FALSE(game.isShown("menuNotice")) << "told once";
    }

    // The control case: with no damage done to the store there is nothing to tell.
    GameHarness fresh;
    fresh.step();
    EXPECT_FALSE(fresh.isShown("menuNotice"));
}

// A browser's page cannot end the game (its tab is the player's): its menu offers no quit, and
// the other buttons of the band stay there.
TEST(ShellMenu, ASystemThatCannotQuitShowsNoQuitButton) {
    GameHarness::Options o;
    // The default allows quitting, as the test that presses exitButton relies on.
    o.canQuit = false;
    GameHarness game(o);
    EXPECT_EQ(game.find("exitButton"), nullptr);
    // The star button is shown here although no store address is set; being without one disables
    // it but does not hide it.
    for (const char* name : {"leaderboardButton", "settingsButton", "starButton"})
        EXPECT_TRUE(game.isShown(name)) << name;
}
