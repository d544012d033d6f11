// İstatistikler, played headless from a fixture history and game log: the games per mode, each
// region's share found, the provinces missed most (each opening the explorer on itself) and the
// plot of a mode's best times; empty on a fresh device; whole and finger-sized on a phone and a
// desktop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modes/ViewMap.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/LinePlot.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "rules/GameLog.h"
#include "rules/MissHistory.h"
#include "scene/ScreenWhole.h"
#include "scene/TouchSizes.h"
#include "shell/GameManager.h"
#include "tests/support/GameHarness.h"

using namespace ilavi;

namespace {

// Adana (Akdeniz) missed 3 of 4, Antalya (Akdeniz) 0 of 2, İstanbul (Marmara) 3 of 5 by plate
// and 0 of 1 by name, Erzurum (Doğu Anadolu) 2 of 2; nothing else asked.
const char* const kHistory = "ilavi-misses 1\nn 1 4 3 1\nn 7 2 0 2\np 34 5 3 3\nn 34 1 0 4\nn 25 2 2 5\n";
// Two timed modes, one game whose record has no time, and practice.
const char* const kLog =
    "ilavi-games 1\n"
    "m 2 Eliminasyon: Plaka\ng 81 20000 20000\ng 81 15000 15000\n"
    "m 1 Bul: Plaka (Kolay)\ng 7 3000 -1\n"
    "m 3 Alıştırma\n"
    "m 1 Bul: Şehir Adı (Kolay)\ng 10 4512 4512\n";

GameHarness::Options fixture(int w = 1920, int h = 1080, float ratio = 1) {
    GameHarness::Options o;
    o.width = w;
    o.height = h;
    o.pixelRatio = ratio;
    o.beforeStart = [](const std::filesystem::path& dir) {
        auto prefs = Prefs::open(dir.string());
        prefs->setString(MissHistory::kKey, kHistory);
        prefs->setString(GameLog::kKey, kLog);
    };
    return o;
}

void openStats(GameHarness& game) {
    game.step(2);
    ASSERT_TRUE(game.press("statsButton"));
    game.run(0.3f);
    ASSERT_TRUE(game.isShown("panelStats"));
}

// The text of the label at `path` under the object named `name`.
std::string textUnder(GameHarness& game, const std::string& name, const std::string& path) {
    GameObject* o = game.findAny(name);
    GameObject* at = o ? o->find(path) : nullptr;
    if (!at) {
        ADD_FAILURE() << "no " << path << " under " << name;
        return {};
    }
    return at->getComponent<Text>()->text;
}

std::string regionValue(GameHarness& game, const std::string& region) {
    return textUnder(game, "statsRegion " + region, "value");
}

float regionFill(GameHarness& game, const std::string& region) {
    GameObject* fill = game.findAny("statsRegion " + region)->find("track/fill");
    return fill->activeSelf() ? fill->getComponent<RectTransform>()->anchorMax.x : 0;
}

bool interactable(GameHarness& game, const std::string& name) {
    return game.findAny(name)->getComponent<Button>()->interactable;
}

}  // namespace

TEST(StatsScreen, TheNumbersComeFromTheHistoryAndTheGameLog) {
    GameHarness game(fixture());
    openStats(game);

    EXPECT_EQ(game.text("statsGamesText"),
              "Toplam 7 oyun\n1 · Bul: Şehir Adı (Kolay)\n1 · Bul: Plaka (Kolay)\n2 · Eliminasyon: Plaka\n3 · Alıştırma");

    const struct {
        const char* region;
        const char* value;
        float fill;
    } regions[] = {{"Akdeniz", "%50 · 3/6", 0.5f},
                   {"Marmara", "%50 · 3/6", 0.5f},
                   {"Doğu Anadolu", "%0 · 0/2", 0},
                   {"Ege", "—", 0}};
    for (const auto& r : regions) {
        SCOPED_TRACE(r.region);
        EXPECT_EQ(regionValue(game, r.region), r.value);
        EXPECT_FLOAT_EQ(regionFill(game, r.region), r.fill);
    }

    // The most misses first, then the higher share: Adana's 3 of 4 before İstanbul's 3 of 6.
    const std::vector<std::pair<std::string, std::string>> missed = {
        {"Adana", "%75 · 3/4"}, {"İstanbul", "%50 · 3/6"}, {"Erzurum", "%100 · 2/2"}};
    for (std::size_t i = 0; i < missed.size(); ++i) {
        const std::string row = "statsMissed" + std::to_string(i + 1);
        EXPECT_EQ(textUnder(game, row, "Text"), missed[i].first);
        EXPECT_EQ(textUnder(game, row, "value"), missed[i].second);
    }
    EXPECT_FALSE(game.isShown("statsMissed4"));
    EXPECT_FALSE(game.isShown("statsMissedEmpty"));

    // The plot: the modes with a timed game in the table's order, a press of › or ‹ each.
    EXPECT_EQ(game.text("statsPlotTitle"), "Bul: Şehir Adı (Kolay)");
    ASSERT_TRUE(game.press("statsPlotNext"));
    EXPECT_EQ(game.text("statsPlotTitle"), "Eliminasyon: Plaka");
    EXPECT_EQ(game.text("statsPlotSlowest"), "02:00:00");
    EXPECT_EQ(game.text("statsPlotFastest"), "01:50:00");
    EXPECT_EQ(game.text("statsPlotCaption"), "Son 2 oyun");
    const auto& series = game.find("statsPlot")->getComponent<LinePlot>()->series;
    ASSERT_EQ(series.size(), 2u);
    EXPECT_EQ(series[1].points, (std::vector<Vec2>{{0, 1}, {1, 0}})) << "the best time, from 2:00 down to 1:50";
    ASSERT_TRUE(game.press("statsPlotNext"));
    EXPECT_EQ(game.text("statsPlotTitle"), "Bul: Şehir Adı (Kolay)") << "round again";
    ASSERT_TRUE(game.press("statsPlotPrevious"));
    EXPECT_EQ(game.text("statsPlotTitle"), "Eliminasyon: Plaka");
    EXPECT_EQ(game.text("statsPlotCaption"), "Son 2 oyun");

    // Back on the menu, and the screen reads the stores afresh when it opens again.
    ASSERT_TRUE(game.press("statsBackButton"));
    EXPECT_FALSE(game.isShown("panelStats"));
    game.prefs().setString(GameLog::kKey, "ilavi-games 1\nm 4 Alıştırma\n");
    ASSERT_TRUE(game.press("statsButton"));
    game.step();
    EXPECT_EQ(game.text("statsGamesText"), "Toplam 4 oyun\n4 · Alıştırma");
    EXPECT_TRUE(game.isShown("statsPlotEmpty"));
}

TEST(StatsScreen, AFreshDeviceOrADamagedLogShowsAnEmptyScreen) {
    for (const char* log : {"", "ilavi-games 1\ng 1 2 3\n"}) {
        SCOPED_TRACE(*log ? "damaged log" : "fresh device");
        GameHarness::Options o;
        o.beforeStart = [log](const std::filesystem::path& dir) {
            if (*log) Prefs::open(dir.string())->setString(GameLog::kKey, log);
        };
        GameHarness game(o);
        openStats(game);
        EXPECT_EQ(game.text("statsGamesText"), "Henüz oyun oynamadın.");
        EXPECT_EQ(regionValue(game, "Marmara"), "—");
        EXPECT_FALSE(game.isShown("statsMissed1"));
        EXPECT_TRUE(game.isShown("statsMissedEmpty"));
        EXPECT_TRUE(game.isShown("statsPlotEmpty"));
        EXPECT_FALSE(game.isShown("statsPlot"));
        EXPECT_FALSE(interactable(game, "statsPlotNext"));
        EXPECT_EQ(elementsCutOff(game.scene()), std::vector<std::string>{});
    }
}

class StatsTaps : public ::testing::TestWithParam<GameHarness::TapFrames> {};

TEST_P(StatsTaps, AMostMissedRowOpensTheExplorerOnItsProvinceWithTheMistakesShown) {
    GameHarness game(fixture());
    game.setTapFrames(GetParam());
    openStats(game);
    ASSERT_TRUE(game.press("statsMissed2"));  // İstanbul
    game.run(0.5f);
    EXPECT_FALSE(game.isShown("panelStats"));
    EXPECT_FALSE(game.isShown("panelMenu"));
    ViewMap& explorer = *game.gm().GAMEMODE_ViewMap->getComponent<ViewMap>();
    EXPECT_EQ(game.gm().script, &explorer);
    EXPECT_EQ(explorer.selectedCityNo, 33);
    EXPECT_TRUE(explorer.isMistakesOn);
    EXPECT_TRUE(game.isShown("mistakeLegend"));
    EXPECT_NE(game.text("infoText").find("İstanbul"), std::string::npos);
    EXPECT_NE(game.text("infoText").find("Bu ili 3 kez buldun, 3 kez kaçırdın"), std::string::npos);

    // The explorer's way back leads to the menu, as from any visit.
    ASSERT_TRUE(game.press("viewMapBackButton"));
    game.step();
    EXPECT_TRUE(game.isShown("panelMenu"));
    EXPECT_FALSE(explorer.isMistakesOn);
}

INSTANTIATE_TEST_SUITE_P(, StatsTaps, ::testing::Values(GameHarness::TapFrames::Two, GameHarness::TapFrames::One),
                         ::testing::PrintToStringParamName());

TEST(StatsScreen, TheFullScreenIsWholeAndFingerSizedOnAPhoneAndWholeOnADesktop) {
    const struct {
        int w, h;
        float ratio;
        bool phone;
    } sizes[] = {{2532, 1170, 3, true}, {2745, 1236, 3, true}, {1280, 720, 1, false}, {1920, 1080, 1, false}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        GameHarness game(fixture(s.w, s.h, s.ratio));
        openStats(game);
        EXPECT_EQ(elementsCutOff(game.scene()), std::vector<std::string>{});
        if (s.phone) {
            EXPECT_EQ(touchSizeFaults(game.scene(), TouchSizeLimits{44, 8, 12}), std::vector<std::string>{});
        }
        // Every panel within the screen and none over another.
        std::vector<Rect> panels;
        for (const char* p : {"statsGamesPanel", "statsPlotPanel", "statsRegionsPanel", "statsMissedPanel"}) {
            const Rect r = uiScreenRect(*game.find(p));
            for (const Rect& q : panels) EXPECT_FALSE(r.x < q.xMax() && q.x < r.xMax() && r.y < q.yMax() && q.y < r.yMax()) << p;
            panels.push_back(r);
        }
        // The last region's bar stands inside its panel.
        const Rect bars = uiScreenRect(*game.find("statsRegionsPanel"));
        EXPECT_LE(uiScreenRect(*game.find("statsRegion Güneydoğu Anadolu")).yMax(), bars.yMax());
    }
}
