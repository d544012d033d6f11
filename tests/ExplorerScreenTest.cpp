// The explorer's screen played headless: the province list, the names and regions labels on the
// map, and where those labels stand.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <set>

#include "map/MapAsset.h"
#include "map/cityScript.h"
#include "modes/ViewMap.h"
#include "platform/anim/Animator.h"
#include "platform/physics/HitShape.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMetrics.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ScrollView.h"
#include "shell/GameManager.h"
#include "tests/support/GameHarness.h"

using namespace ilavi;

namespace {

// Each test gets a fresh fixture, whose SetUp presses the start button, so every test body begins
// inside the explorer. The helpers look their objects up again on each call and keep no pointers,
// so they still work after a test leaves the mode and calls start() again. They dereference what
// they find at once, so the names they use must exist in the scene.
class ExplorerScreen : public ::testing::Test {
protected:
    void SetUp() override { start(); }
    // Kept apart from SetUp so that a test can enter the explorer a second time. A failed ASSERT
    // returns from this function alone: gtest skips the test body when that happens during SetUp,
    // but a body that calls start() itself carries on.
    void start() { ASSERT_TRUE(game.press("startExplorer")); }
    ViewMap& mode() { return *game.gm().GAMEMODE_ViewMap->getComponent<ViewMap>(); }
    Camera& camera() { return *game.scene().mainCamera(); }
    GameObject* uiSelection() { return EventSystem::of(game.scene())->currentSelectedGameObject(); }
    ScrollView& list() { return *game.findAny("cityListScroll")->getComponent<ScrollView>(); }
    // The button toggles the list, so call this with the list closed. The 0.3 seconds give the
    // opening time to run before rows are pressed or dragged.
    void openList() {
        ASSERT_TRUE(game.press("listButton"));
        game.run(0.3f);
    }
    // The region of the province under a world point ("" over the sea).
    std::string regionAt(Vec2 world) {
        // Takes the first child whose shape contains the point. Every child is expected to carry a
        // HitShape and a cityScript, which is why the label folder must not hang under the map.
        for (GameObject* s : game.gm().map->children())
            if (s->getComponent<HitShape>()->containsWorldPoint(world)) return s->getComponent<cityScript>()->region;
        return {};
    }
    // The labels of a group that are drawn now, with their boxes on screen.
    std::vector<std::pair<const WorldText*, Rect>> drawn(const std::string& group) {
        std::vector<std::pair<const WorldText*, Rect>> out;
        const TextMetrics& metrics = game.scene().textMetrics();
        for (GameObject* o : game.findAny(group)->children()) {
            auto* t = o->getComponent<WorldText>();
            // A label can be hidden in two ways, by an inactive object somewhere above it or by
            // its own disabled component; both are left out.
            if (!o->activeInHierarchy() || !t->enabled) continue;
            // Text size is in world units, so the size in pixels follows the camera's zoom.
            float px = t->size * camera().pixelsPerUnit();
            float w = metrics.width(t->text, px, t->bold);
            Vec2 c = camera().worldToScreenPoint(o->transform().position().xy());
            // The box is centred on the label and 1.2 times the text size high: 20-pixel text
            // gives a box from 12 above to 12 below the centre. Dividing the height by 1.2 gives
            // the text size back, as the overlap test does.
            out.push_back({t, Rect{c.x - w / 2, c.y - px * 0.6f, w, px * 1.2f}});
        }
        return out;
    }

    GameHarness game;
};

// CIE L*a*b* (D65) of an sRGB colour.
std::array<double, 3> lab(Color c) {
    // Undoes the sRGB transfer curve, straight near black and a power above it; the matrix below
    // is valid for linear light alone. Channels are expected in the range 0 to 1.
    auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    const double r = linear(c.r), g = linear(c.g), b = linear(c.b);
    // X and Z are divided by the D65 white point, and Y's white is already 1, so pure white comes
    // out as about (1, 1, 1).
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047, y = 0.2126 * r + 0.7152 * g + 0.0722 * b,
                 z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    // The straight piece replaces the cube root near zero. At t = 0 it gives 16/116, which makes
    // the lightness of black exactly 116 * 16/116 - 16 = 0.
    auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// Plain Euclidean distance in Lab, so a difference in lightness counts as much as one in hue.
double deltaE(Color a, Color b) {
    const auto p = lab(a), q = lab(b);
    return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
}

// The pairs of provinces whose outlines touch: a point of one within `gap` of a point of the
// other (neighbours share their border's points, give or take the simplification).
std::set<std::pair<int, int>> touching(const MapAsset& asset, float gap) {
    // Points are sorted into square cells of side `gap`. Two points within `gap` of each other
    // then lie in the same cell or in adjoining ones, which saves comparing every point with every
    // other.
    std::map<std::pair<int, int>, std::vector<std::pair<int, Vec2>>> cells;
    // Floor, not a cast, because a cast rounds towards zero: with a gap of 0.01, x = -0.005 and x
    // = 0.005 would both land in cell 0, making that cell twice as wide.
    auto cellOf = [gap](Vec2 p) { return std::pair{int(std::floor(p.x / gap)), int(std::floor(p.y / gap))}; };
    for (int i = 0; i < int(asset.provinces.size()); ++i)
        for (const auto& polygon : asset.provinces[std::size_t(i)].polygons)
            for (const auto& ring : polygon)
                for (Vec2 p : ring) cells[cellOf(p)].push_back({i, p});
    std::set<std::pair<int, int>> out;
    for (const auto& [cell, points] : cells)
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                // Looked up with find, since operator[] would add empty cells to the map being
                // walked.
                auto other = cells.find({cell.first + dx, cell.second + dy});
                if (other == cells.end()) continue;
                for (const auto& [i, p] : points)
                    for (const auto& [j, q] : other->second)
                        if (i < j && std::hypot(p.x - q.x, p.y - q.y) <= gap) out.insert({i, j});
            }
    return out;
}

}  // namespace

TEST_F(ExplorerScreen, NeighbouringRegionsFillsLieFarApartInLab) {
    ASSERT_TRUE(game.press("regionButton"));
    const MapAsset& asset = game.asset();
    GameObject& map = *game.gm().map;
    std::set<std::pair<std::string, std::string>> borders;
    int provinceNeighbours = 0;
    // The indices serve both the asset's provinces and the map's children, so the two must be in
    // the same order.
    for (auto [i, j] : touching(asset, 0.01f)) {
        ++provinceNeighbours;
        const std::string &a = asset.provinces[std::size_t(i)].region, &b = asset.provinces[std::size_t(j)].region;
        if (a == b) continue;
        // Putting the smaller name first makes (a, b) and (b, a) one entry. The lookups at the end
        // must use the same byte order, in which "Ege" comes before "İç".
        borders.insert(std::minmax(a, b));
        const Color ca = map.child(i)->getComponent<SpriteRenderer>()->color;
        const Color cb = map.child(j)->getComponent<SpriteRenderer>()->color;
        EXPECT_GE(deltaE(ca, cb), 39) << asset.provinces[std::size_t(i)].name << " (" << a << ") and "
                                       << asset.provinces[std::size_t(j)].name << " (" << b << ")";
    }
    // The outlines really were read as a map: about two and a half borders a province, and
    // among them the two closest pairs of the palette.
    EXPECT_GT(provinceNeighbours, 150);
    EXPECT_TRUE(borders.count({"Ege Bölgesi", "İç Anadolu Bölgesi"}));
    EXPECT_TRUE(borders.count({"Akdeniz Bölgesi", "Doğu Anadolu Bölgesi"}));
}

// The caption changes at the press itself, while the panel stays shown until its closing animation
// ends. The half seconds between presses let each animation finish, and the third press proves
// that a list hidden that way can be opened again.
TEST_F(ExplorerScreen, TheListButtonsCaptionFollowsTheListThroughThreePresses) {
    EXPECT_EQ(game.text("listButton"), "Listeyi Aç");
    ASSERT_TRUE(game.press("listButton"));
    EXPECT_EQ(game.text("listButton"), "Listeyi Kapat");
    EXPECT_TRUE(game.isShown("cityListPanel"));
    game.run(0.5f);
    ASSERT_TRUE(game.press("listButton"));
    EXPECT_EQ(game.text("listButton"), "Listeyi Aç");
    EXPECT_TRUE(game.isShown("cityListPanel")) << "still closing";
    game.run(0.5f);
    EXPECT_FALSE(game.isShown("cityListPanel")) << "the closing animation hides the list at its end";
    ASSERT_TRUE(game.press("listButton"));
    EXPECT_EQ(game.text("listButton"), "Listeyi Kapat");
    EXPECT_TRUE(game.isShown("cityListPanel"));
    EXPECT_TRUE(game.findAny("cityListPanel")->getComponent<Animator>()->getBool("open"));
}

// Plates count from 1, rows and selectedCityNo from 0: "listEntry06" is Ankara at index 5, and
// Konya, plate 42, is row 41. An index of -1 means that no province is selected.
TEST_F(ExplorerScreen, TheListHoldsEveryProvinceInPlateOrderAndMarksTheSelectedOne) {
    GameObject* rows = game.findAny("cityListEntries");
    ASSERT_EQ(rows->childCount(), 81);
    EXPECT_EQ(game.text("listEntry01"), "01 Adana");
    EXPECT_EQ(game.text("listEntry34"), "34 İstanbul");
    EXPECT_EQ(game.text("listEntry81"), "81 Düzce");

    openList();
    ASSERT_TRUE(game.press("listEntry06"));
    EXPECT_EQ(mode().selectedCityNo, 5);
    EXPECT_NE(game.text("infoText").find("<b>Ankara</b>"), std::string::npos);
    game.step();
    EXPECT_EQ(uiSelection(), rows->child(5));

    game.tapProvince("Konya");
    EXPECT_EQ(uiSelection(), rows->child(41)) << "a tap on the map marks its row, even out of view";
    EXPECT_EQ(list().scrollOffset(), 0) << "the list is not scrolled to it";

    // Konya is selected at this point, so the first press moves the selection to Ankara and the
    // second, on the row now selected, clears it.
    ASSERT_TRUE(game.press("listEntry06"));
    ASSERT_TRUE(game.press("listEntry06"));
    EXPECT_EQ(mode().selectedCityNo, -1) << "the selected province's row closes its info";
    EXPECT_EQ(game.findAny("infoPanel")->getComponent<Animator>()->currentState(), "infoCloseAnimation");
    EXPECT_EQ(uiSelection(), nullptr);
}

TEST_F(ExplorerScreen, TheListScrollsByDragAndWheelAndIsBackAtItsStartNextTime) {
    openList();
    Vec2 centre = game.screenOf("cityListScroll");
    game.drag(centre + Vec2{0, 300}, centre - Vec2{0, 300});
    // Waiting a second before the offset is read keeps any motion left over from the drag out of
    // the comparison with the wheel.
    game.run(1.0f);
    float dragged = list().scrollOffset();
    EXPECT_GT(dragged, 500);
    game.backend().pointerMove(centre);
    game.backend().wheel(-0.5f);
    game.step();
    EXPECT_GT(list().scrollOffset(), dragged + 100);
    EXPECT_EQ(mode().selectedCityNo, -1) << "scrolling picks nothing";

    // The list is left open and scrolled on purpose: leaving has to close it and reset its
    // caption, and the next opening has to begin at the top.
    ASSERT_TRUE(game.press("viewMapBackButton"));
    EXPECT_FALSE(game.isShown("cityListPanel"));
    EXPECT_EQ(game.text("listButton"), "Listeyi Aç");
    start();
    openList();
    EXPECT_NEAR(list().scrollOffset(), 0, 0.01f);
    EXPECT_EQ(game.text("listButton"), "Listeyi Kapat");
}

// The names button governs the whole label folder, and the region button decides whether the
// regions' group inside it shows. Turning the names off therefore hides both groups but keeps the
// regions setting, so the next press brings the region names back with the rest.
TEST_F(ExplorerScreen, NamesAndRegionsChooseWhichLabelsTheMapShows) {
    EXPECT_FALSE(game.isShown("textFolder"));
    EXPECT_NE(game.findAny("textFolder")->parent(), game.gm().map) << "the map's children are its shapes";
    ASSERT_TRUE(game.press("namesButton"));
    EXPECT_EQ(game.text("namesButton"), "İsimleri Gizle");
    EXPECT_TRUE(game.isShown("cityTexts"));
    EXPECT_FALSE(game.isShown("regionTexts"));
    ASSERT_TRUE(game.press("regionButton"));
    EXPECT_EQ(game.text("regionButton"), "Bölgeleri Gizle");
    EXPECT_TRUE(game.isShown("cityTexts")) << "names and regions are on together";
    EXPECT_TRUE(game.isShown("regionTexts"));
    ASSERT_TRUE(game.press("namesButton"));
    EXPECT_EQ(game.text("namesButton"), "İsimleri Göster");
    EXPECT_FALSE(game.isShown("textFolder"));
    ASSERT_TRUE(game.press("namesButton"));
    EXPECT_TRUE(game.isShown("regionTexts")) << "the regions' names while the regions are on";

    game.back();
    start();
    EXPECT_FALSE(game.isShown("textFolder"));
    EXPECT_FALSE(game.isShown("regionLegend")) << "a new visit starts with the regions off";
    ASSERT_TRUE(game.press("namesButton"));
    EXPECT_TRUE(game.isShown("cityTexts"));
    EXPECT_FALSE(game.isShown("regionTexts"));
}

TEST_F(ExplorerScreen, ProvinceNamesNeverOverlapAndAllCanBeReadFromClose) {
    ASSERT_TRUE(game.press("namesButton"));
    auto whole = drawn("cityTexts");
    EXPECT_GT(whole.size(), 60u) << "most names read at the whole-map view";
    for (std::size_t i = 0; i < whole.size(); ++i)
        for (std::size_t j = i + 1; j < whole.size(); ++j) {
            Rect a = whole[i].second, b = whole[j].second;
            // Two boxes are apart when one ends before the other begins on either axis, with one
            // pixel of overlap allowed: a box ending at 101 still clears one starting at 100.
            bool apart = a.xMax() <= b.x + 1 || b.xMax() <= a.x + 1 || a.yMax() <= b.y + 1 || b.yMax() <= a.y + 1;
            EXPECT_TRUE(apart) << whole[i].first->text << " runs into " << whole[j].first->text;
        }
    for (auto& [label, box] : whole) EXPECT_GE(box.h / 1.2f, 12.0f) << label->text << " is too small to read";

    game.backend().pointerMove({960, 540});
    game.backend().wheel(5);
    game.step();
    // drawn() does not ask whether a label is within the screen, so all 81 count even though the
    // zoomed view shows a part of the map.
    EXPECT_EQ(drawn("cityTexts").size(), 81u) << "every name comes in at the closest zoom";
}

TEST_F(ExplorerScreen, EachRegionsNameLiesInsideItsRegion) {
    ASSERT_TRUE(game.press("regionButton"));
    // The region names need both buttons on, since the regions' group sits in the folder that the
    // names button shows.
    ASSERT_TRUE(game.press("namesButton"));
    auto labels = drawn("regionTexts");
    ASSERT_EQ(labels.size(), 7u);
    for (auto& [label, box] : labels) {
        std::string region = label->text + " Bölgesi";
        // The middle and both ends of the text are tested at mid-height. A point over the sea
        // yields an empty region, so a name that sticks out past the coast fails as well.
        for (Vec2 p : {box.center(), Vec2{box.x, box.center().y}, Vec2{box.xMax(), box.center().y}})
            EXPECT_EQ(regionAt(camera().screenToWorldPoint(p).xy()), region) << label->text;
    }
}
