// The explorer laid out at every window size, played headless: the regions' legend reads whole
// and apart, the info panel hides neither the legend nor the chosen province and its
// neighbours and lets taps through to the land beneath it, a province picked from the list
// comes into view beside the list, and the map's names show with the regions, in a portrait
// window, never through a panel, İstanbul's included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "modes/InfoPanelPlacement.h"
#include "modes/ProvinceNeighbours.h"
#include "modes/ViewMap.h"
#include "platform/physics/HitShape.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMetrics.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/GameManager.h"
#include "tests/support/GameHarness.h"

using namespace ilavi;

namespace {

struct Size {
    int w, h;
};
// Wide, 4:3, portrait and very low windows, since the interface and the map have to share the
// space differently in each.
const Size kSizes[] = {{1920, 1080}, {1280, 720}, {1366, 768}, {800, 600}, {1080, 1920}, {844, 390}};

std::string named(Size s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

GameHarness::Options at(Size s) {
    GameHarness::Options o;
    o.width = s.w;
    o.height = s.h;
    return o;
}

// Strict comparisons, so boxes that merely touch do not overlap: one ending at x = 10 is clear of
// one starting at 10.
bool overlap(const Rect& a, const Rect& b) { return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax(); }

// A game opened on the explorer in a window of a given size, with the measurements the tests
// share. Positions and boxes are in screen pixels, and province numbers index the asset's list and
// the map's children alike.
class Explorer {
public:
    explicit Explorer(Size s) : game(at(s)) {
        // EXPECT and not ASSERT, because a fatal assertion returns from the function and a
        // constructor cannot do that. The short run lets the screen settle before the first tap.
        EXPECT_TRUE(game.press("startExplorer"));
        game.run(0.3f);
    }
    ViewMap& mode() { return *game.gm().GAMEMODE_ViewMap->getComponent<ViewMap>(); }
    Camera& camera() { return *game.scene().mainCamera(); }
    int cityNo(const std::string& name) {
        const auto& ps = game.asset().provinces;
        for (std::size_t i = 0; i < ps.size(); ++i)
            if (ps[i].name == name) return static_cast<int>(i);
        // An unknown name is reported as a failure, and 0 keeps the number valid for the lookups
        // that follow.
        ADD_FAILURE() << "no province " << name;
        return 0;
    }
    Vec2 labelPoint(int c) { return game.screenOfProvince(c); }
    // Found through findAny, so it can be asked for while the panel is hidden; rectOf below needs
    // an element that is shown.
    Rect panel() { return game.findAny("infoPanel")->getComponent<InfoPanelPlacement>()->placedRect(); }
    Rect rectOf(const std::string& name) { return uiScreenRect(*game.find(name)); }
    // Whether a player sees the point and can tap it: on the screen, on no element of the
    // interface, not under the info panel's glass.
    bool inSight(Vec2 p) {
        const float w = static_cast<float>(game.scene().screenWidth()), h = static_cast<float>(game.scene().screenHeight());
        if (p.x < 0 || p.y < 0 || p.x > w || p.y > h) return false;
        if (EventSystem::of(game.scene())->isPointerOverUi(p)) return false;
        // The panel is checked apart from the interface because taps pass through its glass, so a
        // point beneath it can be tapped and still not be seen.
        return !(game.isShown("infoPanel") && panel().contains(p));
    }
    // The labels of a group drawn now, with their boxes on screen.
    std::vector<std::pair<std::string, Rect>> drawn(const std::string& group, bool all = false) {
        std::vector<std::pair<std::string, Rect>> out;
        const TextMetrics& metrics = game.scene().textMetrics();
        for (GameObject* o : game.findAny(group)->children()) {
            auto* t = o->getComponent<WorldText>();
            // With `all` set, labels that are hidden or switched off are returned too, which lets
            // a test compare what is drawn with what could be.
            if (!all && (!o->activeInHierarchy() || !t->enabled)) continue;
            // The label's size is in world units, so its pixels depend on the zoom. The box is
            // centred on the label's point and 1.2 times the letter size high: 20 pixel letters
            // give a box 24 high, 12 to each side of the middle.
            const float px = t->size * camera().pixelsPerUnit();
            const float w = metrics.width(t->text, px, t->bold);
            const Vec2 c = camera().worldToScreenPoint(o->transform().position().xy());
            out.push_back({t->text, Rect{c.x - w / 2, c.y - px * 0.6f, w, px * 1.2f}});
        }
        return out;
    }
    // Scrolls the open list by the wheel, as a player would, until the row lies in its view.
    void scrollListTo(const std::string& row) {
        const Rect view = rectOf("cityListScroll");
        // The limit turns a row that can never be reached into a failure instead of an endless
        // loop. The row is measured again on each pass because every turn of the wheel moves it.
        for (int i = 0; i < 200; ++i) {
            const Rect r = uiScreenRect(*game.findAny(row));
            if (r.y >= view.y && r.yMax() <= view.yMax()) return;
            game.backend().pointerMove(view.center());
            // The sign follows the side on which the row lies outside the view, and the small turn
            // keeps the list from jumping past it.
            game.backend().wheel(r.y < view.y ? 0.1f : -0.1f);
            game.step();
        }
        ADD_FAILURE() << row << " never scrolled into view";
    }

    GameHarness game;
};

}  // namespace

TEST(ExplorerLayout, TheLegendsNamesReadWholeApartAndClearOfTheInfoPanelAtEverySize) {
    for (Size s : kSizes) {
        SCOPED_TRACE(named(s));
        Explorer e(s);
        ASSERT_TRUE(e.game.press("regionButton"));
        e.game.step();
        const Rect legend = e.rectOf("regionLegend");
        EXPECT_GE(legend.x, 0);
        EXPECT_LE(legend.xMax(), static_cast<float>(s.w));
        EXPECT_LE(legend.yMax(), static_cast<float>(s.h));
        const TextMetrics& metrics = e.game.scene().textMetrics();
        std::vector<Rect> drawnNames;
        for (GameObject* item : e.game.find("regionLegend")->children()) {
            // The second child of a legend entry carries the region's name.
            GameObject* name = item->child(1);
            const Text& t = *name->getComponent<Text>();
            const Rect box = uiScreenRect(*name);
            // Measured at the size it is drawn at: the letters snap to whole pixels there.
            const float px = t.fontSize * uiFrame(*name).scale.y;
            const float width = metrics.width(t.text, px, t.bold);
            EXPECT_LE(width, box.w) << t.text << " is cut or wraps";
            // Only the width the letters take counts, from the box's left edge: the empty rest of
            // a box may lie under a neighbour without harm.
            const Rect ink{box.x, box.y, width, box.h};
            for (const Rect& other : drawnNames) EXPECT_FALSE(overlap(ink, other)) << t.text << " runs into another name";
            drawnNames.push_back(ink);
            EXPECT_TRUE(legend.contains(ink.center()));
        }
        // Makes sure that all seven regions were measured, since a legend without entries would
        // pass the loop above.
        EXPECT_EQ(drawnNames.size(), 7u);
        // Provinces from the middle and from every side of the country, so that the panel is tried
        // against the legend for selections all over the map.
        for (const char* province : {"Ankara", "Van", "Edirne", "Antalya", "Rize", "Hatay", "İzmir"}) {
            e.game.tapProvince(province);
            e.game.run(0.4f);
            ASSERT_EQ(e.mode().selectedCityNo, e.cityNo(province));
            EXPECT_FALSE(overlap(e.panel(), legend)) << "the info panel of " << province << " covers the legend";
            // A second tap on the chosen province lets it go, so the next one starts with nothing
            // selected.
            e.game.tapProvince(province);
            e.game.run(0.4f);
            e.game.backend().wheel(-100);  // back to the whole map for the next
            e.game.step();
        }
    }
}

TEST(ExplorerLayout, EveryProvinceUnderTheInfoPanelTakesATapThroughIt) {
    Explorer e({1280, 720});
    const int ankara = e.cityNo("Ankara");
    e.game.tapProvince(ankara);
    e.game.run(0.4f);
    std::vector<int> under;
    // Collected while Ankara's panel stands. The list is fixed before the loop because each tap
    // below can move the panel.
    for (int c = 0; c < 81; ++c)
        if (e.panel().contains(e.labelPoint(c))) under.push_back(c);
    // The south-east, Van to Kilis, lies under the panel of a province in the west.
    for (const char* name : {"Van", "Hakkari", "Şırnak", "Siirt", "Batman", "Mardin", "Diyarbakır", "Şanlıurfa",
                             "Adıyaman", "Gaziantep", "Kilis"})
        EXPECT_NE(std::find(under.begin(), under.end(), e.cityNo(name)), under.end()) << name << " is not under it";
    for (int c : under) {
        SCOPED_TRACE(e.game.asset().provinces[static_cast<std::size_t>(c)].name);
        // The previous turn left another province chosen. Tapping Ankara brings its panel back,
        // but on the first turn it is already chosen and a tap would deselect it.
        if (e.mode().selectedCityNo != ankara) e.game.tapProvince(ankara);
        e.game.run(0.4f);
        ASSERT_EQ(e.mode().selectedCityNo, ankara);
        // Confirms that the panel again covers this province; otherwise the tap would prove
        // nothing about passing through the glass.
        ASSERT_TRUE(e.panel().contains(e.labelPoint(c)));
        e.game.tapProvince(c);
        EXPECT_EQ(e.mode().selectedCityNo, c) << "the panel swallowed the tap";
        // Once the province is chosen the panel belongs to it, and after the move it must no
        // longer cover it.
        e.game.run(0.4f);
        EXPECT_TRUE(e.inSight(e.labelPoint(c))) << "the panel did not make room for it";
    }
}

TEST(ExplorerLayout, TheChosenProvinceAndItsNeighboursStayInSightAndTakeTaps) {
    // Worked out once from the shipped map, whose province numbers are the ones the game uses.
    const auto neighbours = provinceNeighbours(shippedMapAsset());
    for (Size s : {Size{1280, 720}, Size{844, 390}, Size{1080, 1920}}) {
        SCOPED_TRACE(named(s));
        Explorer e(s);
        ASSERT_TRUE(e.game.press("regionButton"));  // the legend too
        for (int c = 0; c < 81; ++c) {
            SCOPED_TRACE(e.game.asset().provinces[static_cast<std::size_t>(c)].name);
            // Choosing a province may have moved the view, so each turn goes back to the whole map
            // before it taps.
            e.game.backend().wheel(-100);  // the whole map
            e.game.step();
            e.game.tapProvince(c);
            e.game.run(0.4f);
            ASSERT_EQ(e.mode().selectedCityNo, c);
            // The province itself comes first and its neighbours after it, so shown[1] below is
            // the first neighbour, if there is one.
            std::vector<int> shown{c};
            shown.insert(shown.end(), neighbours[static_cast<std::size_t>(c)].begin(),
                         neighbours[static_cast<std::size_t>(c)].end());
            for (int n : shown)
                EXPECT_TRUE(e.inSight(e.labelPoint(n))) << e.game.asset().provinces[static_cast<std::size_t>(n)].name;
            // A neighbour takes the tap, and the province it leaves takes it back.
            if (shown.size() > 1) {
                e.game.tapProvince(shown[1]);
                EXPECT_EQ(e.mode().selectedCityNo, shown[1]);
            }
            // Taps whichever province is chosen now, the neighbour or the original one, and so
            // ends with -1. Without this, the next turn could start on a province already chosen,
            // and its tap would let it go.
            e.game.tapProvince(e.mode().selectedCityNo);
            ASSERT_EQ(e.mode().selectedCityNo, -1);
        }
    }
}

TEST(ExplorerLayout, AProvincePickedFromTheListComesIntoViewBesideIt) {
    for (Size s : {Size{1280, 720}, Size{844, 390}}) {
        SCOPED_TRACE(named(s));
        Explorer e(s);
        ASSERT_TRUE(e.game.press("listButton"));
        e.game.run(0.4f);
        // The west lies under the open list at the whole-map view.
        for (const char* name : {"Edirne", "Kırklareli", "Tekirdağ", "Çanakkale", "İzmir", "Muğla", "Van", "Ankara"}) {
            SCOPED_TRACE(name);
            const int c = e.cityNo(name);
            // The rows are named after the plate code and not after the province's number in the
            // list.
            const std::string row = "listEntry" + e.game.asset().provinces[static_cast<std::size_t>(c)].plate;
            e.scrollListTo(row);
            ASSERT_TRUE(e.game.press(row));
            e.game.run(0.5f);
            ASSERT_EQ(e.mode().selectedCityNo, c);
            // Measured after the half second, when the view has finished moving. The point must
            // lie to the right of the open list and also clear of the info panel.
            const Vec2 p = e.labelPoint(c);
            EXPECT_GT(p.x, e.rectOf("cityListPanel").xMax()) << "under the list";
            EXPECT_TRUE(e.inSight(p));
        }
    }
}

TEST(ExplorerLayout, TheInfoPanelsCloseButtonClosesIt) {
    Explorer e({1280, 720});
    const int konya = e.cityNo("Konya");
    e.game.tapProvince(konya);
    e.game.run(0.4f);
    // The colour an unselected province has in this mode, which closing the panel must give back.
    const Color before = e.mode().firstColor;
    ASSERT_TRUE(e.game.press("infoCloseButton"));
    EXPECT_EQ(e.mode().selectedCityNo, -1);
    EXPECT_EQ(e.game.gm().map->child(konya)->getComponent<SpriteRenderer>()->color, before);
    // The selection ends at once, but the panel is given half a second before it has to be gone.
    e.game.run(0.5f);
    EXPECT_FALSE(e.game.isShown("infoPanel"));
}

TEST(ExplorerLayout, NamesAndRegionsShowTogetherTheRegionsOverTheProvincesAtTheOverview) {
    Explorer e({1920, 1080});
    ASSERT_TRUE(e.game.press("namesButton"));
    ASSERT_TRUE(e.game.press("regionButton"));
    e.game.step();
    const auto names = e.drawn("cityTexts"), regions = e.drawn("regionTexts");
    EXPECT_EQ(regions.size(), 7u);
    // Not all 81 are expected: at this zoom a province's name has to give way where it would run
    // into a region's.
    EXPECT_GT(names.size(), 50u) << "the provinces' names show with the regions'";
    for (const auto& [name, box] : names)
        for (const auto& [region, rbox] : regions) EXPECT_FALSE(overlap(box, rbox)) << name << " under " << region;

    // The middle of the 1920 by 1080 window, so the wheel zooms in about the centre of the view.
    e.game.backend().pointerMove({960, 540});
    e.game.backend().wheel(5);
    e.game.step();
    EXPECT_EQ(e.drawn("regionTexts").size(), 0u) << "close in, the regions' names give way";
    // Every province's name, but for those the legend covers.
    const Rect legend = e.rectOf("regionLegend");
    // Counts the names whose boxes miss the legend, hidden ones included. The names actually drawn
    // must be exactly as many, and more than 70 of them shows that the legend costs only a few.
    std::size_t clear = 0;
    for (const auto& [name, box] : e.drawn("cityTexts", true)) clear += !overlap(box, legend);
    EXPECT_GT(clear, 70u);
    EXPECT_EQ(e.drawn("cityTexts").size(), clear);
}

TEST(ExplorerLayout, NoMapLabelShowsThroughAPanel) {
    Explorer e({1280, 720});
    ASSERT_TRUE(e.game.press("namesButton"));
    ASSERT_TRUE(e.game.press("regionButton"));
    ASSERT_TRUE(e.game.press("listButton"));
    e.game.tapProvince("Van");  // its panel on the left, beside the list
    e.game.run(0.5f);
    // Taken after the run, when the panels have reached their places; measured earlier, they could
    // be compared with labels laid out for other positions.
    const std::vector<Rect> panels{e.rectOf("infoPanel"), e.rectOf("cityListPanel"), e.rectOf("regionLegend")};
    int drawn = 0;
    for (const char* group : {"cityTexts", "regionTexts"})
        for (const auto& [text, box] : e.drawn(group)) {
            ++drawn;
            for (const Rect& p : panels) EXPECT_FALSE(overlap(box, p)) << text << " shows through a panel";
        }
    // Without enough labels on screen the overlap checks would pass with nothing to compare.
    EXPECT_GT(drawn, 20);
}

TEST(ExplorerLayout, NamesShowInAPortraitWindowAndIstanbulsOnTheWholeMap) {
    for (Size s : {Size{1080, 1920}, Size{1920, 1080}, Size{1280, 720}}) {
        SCOPED_TRACE(named(s));
        Explorer e(s);
        ASSERT_TRUE(e.game.press("namesButton"));
        e.game.step();
        const auto names = e.drawn("cityTexts");
        // A portrait window shows the country smaller, so fewer names find room: more than 30 are
        // asked for there and more than 60 in a wide one.
        EXPECT_GT(names.size(), s.w < s.h ? 30u : 60u);
        EXPECT_TRUE(std::any_of(names.begin(), names.end(), [](const auto& n) { return n.first == "İstanbul"; }));
        // Over the city, where the player looks for it.
        for (const auto& [name, box] : names)
            if (name == "İstanbul") {
                // Goes from the label's box on screen back to the map, so the check covers where
                // the name is drawn and not just that it is drawn. Index 33 is İstanbul in the
                // list, which counts from 0.
                const Vec2 world = e.camera().screenToWorldPoint(box.center()).xy();
                const auto& ist = e.game.asset().provinces[33].bounds;
                EXPECT_TRUE(ist.contains(world));
            }
    }
}
