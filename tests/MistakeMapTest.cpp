// Hatalarım, the explorer's map of the player's own misses, played headless from a fixture
// history: each province in the step of its share of misses, grey for one never asked; one
// colouring at a time beside the regions; its legend whole on a phone and a desktop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modes/InfoPanelPlacement.h"
#include "modes/ViewMap.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMetrics.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "rules/MissHistory.h"
#include "scene/ScreenWhole.h"
#include "scene/Theme.h"
#include "shell/GameManager.h"
#include "tests/support/GameHarness.h"

using namespace ilavi;

namespace {

// Konya found 5 times of 5 by name; Yalova missed 2 of 4 by name and 1 of 1 by plate: 3 of 5.
const char* const kHistory = "ilavi-misses 1\nn 42 5 0 5\nn 77 4 2 9\np 77 1 1 10\n";
// City numbers count from 0 and the history's from 1, so 42 and 77 there are 41 and 76 here.
// Ankara has no entry, which makes it the province never asked.
constexpr int kKonya = 41, kYalova = 76, kAnkara = 5;

// Width and height are in pixels and ratio is pixels per point, so 2532x1170 at 3 is a screen of
// 844x390 points.
GameHarness::Options withHistory(int w = 1920, int h = 1080, float ratio = 1) {
    GameHarness::Options o;
    o.width = w;
    o.height = h;
    o.pixelRatio = ratio;
    // The history goes into the preferences before the game starts, so it is already there when
    // the game first reads them.
    o.beforeStart = [](const std::filesystem::path& dir) {
        Prefs::open(dir.string())->setString(MissHistory::kKey, kHistory);
    };
    return o;
}

// Reads the sprite's colour at this moment; during a fade that is a colour in between, so let the
// fade finish before comparing.
Color fillOf(GameHarness& game, int cityNo) {
    return game.gm().map->child(cityNo)->getComponent<SpriteRenderer>()->color;
}

ViewMap& explorer(GameHarness& game) { return *game.gm().GAMEMODE_ViewMap->getComponent<ViewMap>(); }

// The comparisons are strict, so rectangles that only share an edge do not overlap: one ending at
// x = 100 and one starting there give false.
bool overlap(const Rect& a, const Rect& b) { return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax(); }

}  // namespace

// One game runs through all the states in turn, so each block starts from what the block before
// left switched on.
TEST(MistakeMap, EachProvinceTakesTheStepOfItsMissesAndGreyWhenNeverAsked) {
    GameHarness game(withHistory());
    ASSERT_TRUE(game.press("startExplorer"));
    ASSERT_TRUE(game.press("mistakesButton"));
    EXPECT_EQ(fillOf(game, kKonya), theme::mistakeScale[0]) << "never missed: the palest";
    EXPECT_EQ(fillOf(game, kYalova), theme::mistakeScale[3]) << "3 of 5, by name and plate together: 60 %";
    EXPECT_EQ(fillOf(game, kAnkara), theme::mistakeNeverAsked);
    EXPECT_NE(theme::mistakeNeverAsked, colors::grey) << "apart from the selection's grey";
    EXPECT_TRUE(game.isShown("mistakeLegend"));

    // Chosen, a province fades to grey, shows its finds and misses, and comes back to its step.
    game.tapProvince(kYalova);
    // Gives the fade time to end, since the next line expects the exact grey.
    game.run(1);
    EXPECT_EQ(fillOf(game, kYalova), colors::grey);
    // Name and plate questions are added up: 4 + 1 asked and 2 + 1 missed leave 2 found.
    EXPECT_NE(game.text("infoText").find("Bu ili 2 kez buldun, 3 kez kaçırdın"), std::string::npos);
    game.tapProvince(kYalova);
    EXPECT_EQ(fillOf(game, kYalova), theme::mistakeScale[3]);

    // One colouring at a time: the regions take the mistakes' place, and the other way round.
    ASSERT_TRUE(game.press("regionButton"));
    EXPECT_FALSE(game.isShown("mistakeLegend"));
    EXPECT_TRUE(game.isShown("regionLegend"));
    // Konya's fill must change from its mistake step to its region's colour, not merely lose the
    // legend.
    EXPECT_EQ(fillOf(game, kKonya), explorer(game).colorIcAnadolu);
    ASSERT_TRUE(game.press("mistakesButton"));
    EXPECT_FALSE(game.isShown("regionLegend"));
    EXPECT_FALSE(game.isShown("regionTexts"));
    // The button's label has to go back as well, or it would offer to hide regions that are no
    // longer shown.
    EXPECT_EQ(game.text("regionButton"), "Bölgeleri Göster");
    EXPECT_EQ(fillOf(game, kKonya), theme::mistakeScale[0]);

    // Off again: the base colour; and the next visit starts without them.
    ASSERT_TRUE(game.press("mistakesButton"));
    EXPECT_EQ(fillOf(game, kYalova), game.gm().firstColor);
    EXPECT_FALSE(game.isShown("mistakeLegend"));
    // Switched on again so that the explorer is left with the colouring active; otherwise the
    // checks after the return would pass without any reset.
    ASSERT_TRUE(game.press("mistakesButton"));
    game.back();
    game.step();
    ASSERT_TRUE(game.press("startExplorer"));
    EXPECT_FALSE(explorer(game).isMistakesOn);
    EXPECT_FALSE(game.isShown("mistakeLegend"));
    EXPECT_EQ(fillOf(game, kYalova), game.gm().firstColor);
}

TEST(MistakeMap, TheShareOfMissesFallsInFiveEqualStepsTheLastClosed) {
    // No history is needed, because mistakeColor is given its numbers directly.
    GameHarness game;
    const ViewMap& map = explorer(game);
    const struct {
        // The step is 5 × missed / asked rounded down, at most 4. 1 of 10 gives 0.5, so step 0; 2
        // of 5 is exactly 40 % and already belongs to step 2; 3 of 3 would give 5 and is held at
        // 4.
        int asked, missed, step;
    } cases[] = {{10, 0, 0}, {10, 1, 0}, {10, 2, 1}, {5, 2, 2}, {10, 7, 3}, {10, 8, 4}, {3, 3, 4}, {1, 1, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.missed) + " of " + std::to_string(c.asked));
        EXPECT_EQ(map.mistakeColor(c.asked, c.missed), theme::mistakeScale[static_cast<std::size_t>(c.step)]);
    }
    // With nothing asked there is no share to work out, so the result is the separate grey and not
    // the palest step.
    EXPECT_EQ(map.mistakeColor(0, 0), theme::mistakeNeverAsked);
}

TEST(MistakeMap, TheLegendIsWholeAndClearOfTheInfoPanelOnAPhoneAndADesktop) {
    const struct {
        int w, h;
        float ratio;
    } sizes[] = {{2532, 1170, 3}, {1280, 720, 1}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        GameHarness game(withHistory(s.w, s.h, s.ratio));
        ASSERT_TRUE(game.press("startExplorer"));
        ASSERT_TRUE(game.press("mistakesButton"));
        game.step();
        EXPECT_EQ(elementsCutOff(game.scene()), std::vector<std::string>{});
        const Rect legend = uiScreenRect(*game.find("mistakeLegend"));
        const TextMetrics& metrics = game.scene().textMetrics();
        std::vector<std::string> names;
        std::vector<Rect> inks;
        for (GameObject* item : game.find("mistakeLegend")->children()) {
            GameObject* name = item->find("name");
            ASSERT_NE(name, nullptr);
            const Text& t = *name->getComponent<Text>();
            const Rect box = uiScreenRect(*name);
            // The font size is scaled by the element's frame so that the measured width is in
            // screen pixels, like the box it is compared with.
            const float width = metrics.width(t.text, t.fontSize * uiFrame(*name).scale.y, t.bold);
            EXPECT_LE(width, box.w) << t.text << " is cut or wraps";
            // The space the letters really take, counted from the box's left edge; the boxes
            // themselves may be wider than their text.
            const Rect ink{box.x, box.y, width, box.h};
            // Each name is checked against those already collected, so every pair is compared
            // once.
            for (const Rect& other : inks) EXPECT_FALSE(overlap(ink, other)) << t.text << " runs into another name";
            EXPECT_TRUE(legend.contains(ink.center())) << t.text;
            inks.push_back(ink);
            names.push_back(t.text);
        }
        // Checks the order too: the title, the five steps from low to high, then the grey for
        // never asked.
        EXPECT_EQ(names, (std::vector<std::string>{"Kaçırma oranı", "%0–19", "%20–39", "%40–59", "%60–79", "%80–100",
                                                   "Hiç sorulmadı"}));
        for (int cityNo : {kYalova, kKonya, kAnkara}) {
            game.tapProvince(cityNo);
            game.run(0.4f);
            // Stops here if the tap chose nothing, since the panel's rectangle would then say
            // nothing about this province.
            ASSERT_EQ(explorer(game).selectedCityNo, cityNo);
            const Rect panel = game.findAny("infoPanel")->getComponent<InfoPanelPlacement>()->placedRect();
            EXPECT_FALSE(overlap(panel, legend)) << "the info panel covers the legend";
            // A second tap on the same province clears the choice, so the next one starts with
            // nothing selected.
            game.tapProvince(cityNo);
            game.run(0.4f);
        }
    }
}
