// The map explorer played headless: selecting provinces and reading their facts, colouring by
// regions, the controls that hold the map still, and leaving for the menu.
#include <gtest/gtest.h>

#include <cmath>

#include "map/PanZoom.h"
#include "map/cityScript.h"
#include "modes/ViewMap.h"
#include "platform/anim/Animator.h"
#include "platform/physics/HitShape.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "shell/BackgroundScript.h"
#include "shell/GameManager.h"
#include "shell/UIManager.h"
#include "tests/support/GameHarness.h"

using namespace ilavi;

namespace {

// A province's number is its plate minus one, so Konya with plate 42 is 41. The same number picks
// the province in the asset, its child on the map and the mode's selection.
constexpr int kAdana = 0, kAnkara = 5, kKonya = 41, kDuzce = 80;

// Each test gets its own harness with the explorer already open, so a test may change provinces or
// switches without putting them back.
class Explorer : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(game.press("startExplorer")); }
    ViewMap& mode() { return *game.gm().GAMEMODE_ViewMap->getComponent<ViewMap>(); }
    SpriteRenderer& sprite(int cityNo) { return *game.gm().map->child(cityNo)->getComponent<SpriteRenderer>(); }
    Color colourOf(int cityNo) { return sprite(cityNo).color; }
    Color base() { return game.gm().firstColor; }
    Animator& infoAnimator() { return *game.findAny("infoPanel")->getComponent<Animator>(); }
    Camera& camera() { return *game.scene().mainCamera(); }
    PanZoom& panZoom() { return *camera().gameObject().getComponent<PanZoom>(); }
    std::string info() { return game.text("infoText"); }
    // The province whose shape lies under a screen point, or -1.
    int provinceAt(Vec2 screen) {
        // Asks the shapes directly, so it tells which province lies under a point even where a
        // control covers the map.
        Vec2 world = camera().screenToWorldPoint(screen).xy();
        for (int i = 0; i < game.gm().map->childCount(); ++i)
            if (game.gm().map->child(i)->getComponent<HitShape>()->containsWorldPoint(world)) return i;
        return -1;
    }
    void zoomIn() {
        Vec2 centre{960, 540};
        game.backend().pointerMove(centre);
        game.backend().wheel(0.5f);
        game.step();
    }

    GameHarness game;
};

// The colour lies on the fade from `from` to grey (some way along it).
::testing::AssertionResult onFadeFrom(Color c, Color from) {
    // Solves the fade for its progress from the red channel, then checks that green and blue are
    // equally far along. From red 0.9, a red of 0.7 gives t = 0.2 / 0.4 = 0.5. A start with red
    // 0.5 would divide by zero, so t is taken as 0. A fade that has not begun also passes; tests
    // that need progress check that the colour has changed.
    float t = from.r == 0.5f ? 0 : (from.r - c.r) / (from.r - 0.5f);
    Color expected = lerp(from, colors::grey, t);
    if (t >= 0 && t <= 1 && std::abs(expected.g - c.g) < 1e-3f && std::abs(expected.b - c.b) < 1e-3f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << c.r << ", " << c.g << ", " << c.b << ") is not on the fade from ("
                                         << from.r << ", " << from.g << ", " << from.b << ")";
}

}  // namespace

TEST_F(Explorer, KonyasInfoIsTheFourteenPiecesInOrder) {
    // The phone code, population, area and fame are read from the asset, so editing those facts
    // does not break the test. The markup, name, region and plate are spelled out.
    const ProvinceShape& k = game.asset().provinces[kKonya];
    game.tapProvince("Konya");
    EXPECT_EQ(info(),
              "<align=center><size=+5><color=#FF8C00><u><b>Konya</b></u></color></size></align>\n"
              "<color=#FF8C00><b>Bölge:</b></color> İç Anadolu Bölgesi\n"
              "<color=#FF8C00><b>Plaka:</b></color> 42\n"
              "<color=#FF8C00><b>Telefon Kodu:</b></color> " + k.phoneCode + "\n"
              "<color=#FF8C00><b>Nüfus:</b></color> " + k.population + "\n"
              "<color=#FF8C00><b>Alan:</b></color> " + k.area + "\n"
              "<color=#FF8C00><b>Neyiyle Meşhur:</b></color> " + k.famousWith);
    EXPECT_TRUE(game.isShown("infoPanel"));
    EXPECT_EQ(infoAnimator().currentState(), "infoOpenAnimation");
}

TEST_F(Explorer, PlatesHaveTwoDigitsFromTheFirstProvinceToTheLast) {
    struct Case {
        int cityNo;
        const char* plateLine;
    };
    // The line break in the expected text makes sure that nothing follows the two digits. Düzce is
    // tapped while Adana is still selected, so its text has to replace the old one.
    for (Case c : {Case{kAdana, "Plaka:</b></color> 01\n"}, Case{kDuzce, "Plaka:</b></color> 81\n"}}) {
        game.tapProvince(c.cityNo);
        EXPECT_NE(info().find(c.plateLine), std::string::npos) << info();
    }
}

TEST_F(Explorer, TappingTheSelectedProvinceAgainClosesTheInfoAndGivesItsColourBack) {
    game.tapProvince(kKonya);
    game.run(1.0f);
    EXPECT_EQ(colourOf(kKonya), colors::grey) << "the selection fades to grey and stays there";
    game.tapProvince(kKonya);
    EXPECT_EQ(mode().selectedCityNo, -1);
    EXPECT_EQ(colourOf(kKonya), base());
    EXPECT_EQ(infoAnimator().currentState(), "infoCloseAnimation");
    // The colour is checked again after more frames, because a fade still running after the
    // deselection would turn the province grey once more.
    game.run(0.5f);
    EXPECT_FALSE(game.isShown("infoPanel")) << "the info hides itself once it has closed";
    EXPECT_EQ(colourOf(kKonya), base());
}

TEST_F(Explorer, ASecondProvinceTakesTheSelectionAndReplaysTheOpening) {
    game.tapProvince(kKonya);
    // Half a second moves the first opening on. The animation's state has the same name before and
    // after the second tap, so only a time below one half shows that it began anew.
    game.run(0.5f);
    game.tapProvince(kAnkara);
    EXPECT_EQ(colourOf(kKonya), base());
    EXPECT_EQ(mode().selectedCityNo, kAnkara);
    // A search from the end limited to position 0 matches only at the very start of the text.
    EXPECT_EQ(info().rfind("<align=center><size=+5><color=#FF8C00><u><b>Ankara</b>", 0), 0u);
    EXPECT_EQ(infoAnimator().currentState(), "infoOpenAnimation");
    EXPECT_LT(infoAnimator().normalizedTime(), 0.5f);
    game.run(0.2f);
    EXPECT_TRUE(onFadeFrom(colourOf(kAnkara), base()));
    // The check before this one also accepts a fade that has not moved, so this one makes sure
    // that it has.
    EXPECT_NE(colourOf(kAnkara), base());
}

TEST_F(Explorer, WithRegionsOnTheSelectionFadesFromItsRegionColourAndReturnsToIt) {
    Color region = mode().colorIcAnadolu;
    game.tapProvince(kKonya);
    // Konya is already fading from the default colour when the regions come on. Ankara, in the
    // same region and not selected, takes the colour at once, while Konya's fade must change its
    // starting point.
    ASSERT_TRUE(game.press("regionButton"));
    EXPECT_EQ(colourOf(kAnkara), region);
    EXPECT_TRUE(onFadeFrom(colourOf(kKonya), region)) << "switched on during the selection";
    game.tapProvince(kKonya);
    EXPECT_EQ(colourOf(kKonya), region);

    // This time the regions are on before the tap, and the second tap comes in the middle of the
    // fade, so the colour must return from a partly grey state.
    game.tapProvince(kKonya);
    game.run(0.2f);
    EXPECT_TRUE(onFadeFrom(colourOf(kKonya), region));
    EXPECT_NE(colourOf(kKonya), region);
    game.tapProvince(kKonya);
    EXPECT_EQ(colourOf(kKonya), region);
}

TEST_F(Explorer, RegionsSwitchedOffDuringASelectionMakeItFadeFromTheDefault) {
    ASSERT_TRUE(game.press("regionButton"));
    game.tapProvince(kKonya);
    ASSERT_TRUE(game.press("regionButton"));
    EXPECT_TRUE(onFadeFrom(colourOf(kKonya), base()));
    EXPECT_EQ(colourOf(kAnkara), base());
    // After this second the province no longer shows what it faded from. The tap must give back
    // the default, not the region colour it had when it was selected.
    game.run(1.0f);
    game.tapProvince(kKonya);
    EXPECT_EQ(colourOf(kKonya), base());
}

TEST_F(Explorer, EachRegionHasItsOwnColourAndAnUnknownRegionIsWhite) {
    struct Case {
        const char* region;
        // A pointer to a member, so the expected colours are read from the running mode and not
        // repeated here.
        Color ViewMap::*colour;
    };
    const Case cases[] = {
        {"İç Anadolu Bölgesi", &ViewMap::colorIcAnadolu},     {"Karadeniz Bölgesi", &ViewMap::colorKaradeniz},
        {"Marmara Bölgesi", &ViewMap::colorMarmara},          {"Ege Bölgesi", &ViewMap::colorEge},
        {"Akdeniz Bölgesi", &ViewMap::colorAkdeniz},          {"Doğu Anadolu Bölgesi", &ViewMap::colorDoguAnadolu},
        {"Güneydoğu Anadolu Bölgesi", &ViewMap::colorGuneydoguAnadolu},
    };
    // Changed before the button is pressed, so that colouring sees the odd name. The loop below
    // stops before this province, because it no longer belongs to a known region.
    game.gm().map->child(kDuzce)->getComponent<cityScript>()->region = "Karadeniz";  // not the full name
    ASSERT_TRUE(game.press("regionButton"));
    EXPECT_EQ(colourOf(kDuzce), colors::white);
    for (const Case& c : cases) {
        int count = 0;
        for (int i = 0; i < kDuzce; ++i) {
            if (game.gm().map->child(i)->getComponent<cityScript>()->region != c.region) continue;
            ++count;
            EXPECT_EQ(colourOf(i), mode().*c.colour) << game.gm().map->child(i)->name();
        }
        // Without this count, a misspelled region in the table would match no province and pass
        // unnoticed.
        EXPECT_GT(count, 0) << c.region;
        for (const Case& other : cases)
            if (&other != &c) {
                EXPECT_NE(mode().*c.colour, mode().*other.colour) << c.region << " / " << other.region;
            }
    }
}

TEST_F(Explorer, APressStartingOnAControlNeitherPansNorSelects) {
    zoomIn();
    ASSERT_TRUE(game.press("listButton"));
    game.run(0.4f);
    struct Case {
        const char* control;
        Vec2 offset;  // from the control's centre
    };
    for (Case c : {Case{"cityListPanel", {60, 120}}, Case{"listButton", {}}, Case{"regionButton", {}},
                   Case{"namesButton", {}}}) {
        SCOPED_TRACE(c.control);
        // The panel is pressed away from its centre, at a point that the check below confirms has
        // a province beneath it; otherwise a missing selection would prove nothing.
        Vec2 at = game.screenOf(c.control) + c.offset;
        if (std::string(c.control) == "cityListPanel") {
            ASSERT_NE(provinceAt(at), -1) << "a province lies under the list";
        }
        Vec3 before = camera().transform().position();
        game.backend().pointerMove(at);
        game.backend().pointerPress(at);
        game.step();
        // Both flags go off while the press is held and must come back after the release; if they
        // stayed off, the map would remain locked.
        EXPECT_FALSE(panZoom().panAndZoomOn);
        EXPECT_FALSE(game.gm().isMapClickable);
        // Six moves of 40 px, one a frame, end at the 240 px where the button is released, far
        // enough to pan if the map were listening.
        for (int i = 1; i <= 6; ++i) {
            game.backend().pointerMove(at + Vec2{0, 40.0f * static_cast<float>(i)});
            game.step();
        }
        game.backend().pointerRelease(at + Vec2{0, 240});
        game.step();
        EXPECT_EQ(camera().transform().position(), before);
        EXPECT_EQ(mode().selectedCityNo, -1);
        EXPECT_TRUE(panZoom().panAndZoomOn);
        EXPECT_TRUE(game.gm().isMapClickable);
        EXPECT_TRUE(panZoom().positions.empty());
    }
    Vec3 before = camera().transform().position();
    // Shows that the camera can move at this zoom, so its standing still above was due to the
    // controls.
    game.drag({1200, 500}, {1000, 600});
    EXPECT_NE(camera().transform().position(), before) << "a drag on the map pans again";
}

TEST_F(Explorer, AClosedListHoldsNothingBack) {
    ASSERT_TRUE(game.press("listButton"));
    game.run(0.4f);
    // The point and the province under it are taken while the list is open; the tap comes at the
    // same point once the list has gone.
    Vec2 at = game.screenOf("cityListPanel") + Vec2{60, 120};
    int under = provinceAt(at);
    ASSERT_NE(under, -1);
    ASSERT_TRUE(game.press("listButton"));
    game.run(0.4f);
    ASSERT_FALSE(game.isShown("cityListPanel"));
    game.tap(at);
    EXPECT_EQ(mode().selectedCityNo, under) << "where the list was is map again";
}

TEST_F(Explorer, TheBackKeyLeavesEveryProvinceInTheDefaultColour) {
    ASSERT_TRUE(game.press("regionButton"));
    ASSERT_TRUE(game.press("namesButton"));
    game.tapProvince(kKonya);
    // The explorer is left with regions, names and a selection all on, so leaving has to undo the
    // three together. The loop below covers the selected province as well as the coloured ones.
    game.run(0.3f);
    game.back();
    for (int i = 0; i < game.gm().map->childCount(); ++i) EXPECT_EQ(colourOf(i), base()) << i;
    EXPECT_FALSE(game.gm().map->activeSelf());
    EXPECT_FALSE(game.gm().GAMEMODE_ViewMap->activeSelf());
    EXPECT_FALSE(game.isShown("panelViewMap"));
    EXPECT_TRUE(game.ui().panelMenu->activeInHierarchy());
    EXPECT_FALSE(game.isShown("textFolder"));
    EXPECT_TRUE(game.gm().backgroundScript->outline->activeSelf());
    EXPECT_FALSE(panZoom().panAndZoomOn);
    EXPECT_FALSE(mode().isRegionsOn);
    EXPECT_EQ(game.text("regionButton"), "Bölgeleri Göster");
    EXPECT_EQ(game.text("namesButton"), "İsimleri Göster");
}

TEST_F(Explorer, TheNextVisitStartsWithNothingSelected) {
    game.tapProvince(kKonya);
    ASSERT_TRUE(game.press("viewMapBackButton"));
    // The colour is given back on leaving, not at the start of the next visit.
    EXPECT_EQ(colourOf(kKonya), base());
    ASSERT_TRUE(game.press("startExplorer"));
    EXPECT_EQ(mode().selectedCityNo, -1);
    EXPECT_FALSE(game.ui().panelMenu->activeInHierarchy());
    EXPECT_FALSE(game.isShown("infoPanel"));
    EXPECT_TRUE(game.gm().map->activeSelf());
    EXPECT_TRUE(game.gm().isMapClickable);
    game.tapProvince(kKonya);
    // If the old selection had survived, this tap would count as a second one on the same province
    // and close the info instead of opening it.
    EXPECT_EQ(mode().selectedCityNo, kKonya) << "the first tap selects again";
}
