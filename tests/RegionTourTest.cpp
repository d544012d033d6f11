// The region tour through the real scene: each region's provinces as the map's facts give them,
// a tour that asks its region alone with the rest dimmed and out of play and the view on the
// region, a miss's five seconds, the best time kept and uploaded in the tour's own category,
// and the leaderboard's chooser reaching every category, a tour's among them.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "map/PanZoom.h"
#include "map/RegionFocus.h"
#include "platform/render/Camera.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/RectTransform.h"
#include "rules/Regions.h"
#include "scene/ScoredModes.h"
#include "scene/Theme.h"
#include "scoreboard/ScoreboardScript.h"
#include "shell/StartGameButton.h"
#include "tests/EliminationTesting.h"
#include "tests/ScoreboardTesting.h"

using namespace ilavi;
using namespace ilavi::elimtest;
using json = nlohmann::json;

namespace {

// Ege: with Akdeniz the smallest region, eight provinces; second on the card after the country.
const Region& ege() { return *regionNamed("Ege"); }
const char* const kEgeByName = "Bölge Turu: Ege (Şehir Adı)";

std::set<int> setOf(const std::vector<int>& v) { return {v.begin(), v.end()}; }

bool inEge(int cityNo) { return setOf(cityNosOf(ege())).count(cityNo) > 0; }

// Steps the elimination card to Ege and starts its tour: by name (button 1) or by plate (2).
void startEgeTour(GameHarness& game, int button) {
    ASSERT_TRUE(game.press("placeNext"));
    ASSERT_TRUE(game.press("placeNext"));
    ASSERT_EQ(game.text("placeName"), "Ege");
    startElimination(game, button);
}

}  // namespace

TEST(RegionTour, EveryRegionHoldsTheProvincesTheMapsFactsGiveIt) {
    struct Case {
        const char* region;
        std::size_t count;
    };
    const Case cases[] = {{"Marmara", 11},   {"Ege", 8},           {"Akdeniz", 8},           {"İç Anadolu", 13},
                          {"Karadeniz", 18}, {"Doğu Anadolu", 14}, {"Güneydoğu Anadolu", 9}};
    const MapAsset& asset = shippedMapAsset();
    ASSERT_EQ(asset.provinces.size(), 81u);
    ASSERT_EQ(regions().size(), std::size(cases));
    std::set<int> every;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.region);
        const Region& r = regions()[i];
        EXPECT_EQ(r.name, c.region) << "the legend's order";
        std::set<int> facts;
        for (std::size_t p = 0; p < asset.provinces.size(); ++p)
            if (asset.provinces[p].region == std::string(c.region) + " Bölgesi") facts.insert(static_cast<int>(p));
        EXPECT_EQ(setOf(cityNosOf(r)), facts);
        EXPECT_EQ(r.plates.size(), c.count);
        every.insert(facts.begin(), facts.end());

        // Its two tours: named as the leaderboard keys them, as many rounds as provinces.
        for (const char* asks : {"Şehir Adı", "Plaka"}) {
            const std::string title = "Bölge Turu: " + std::string(c.region) + " (" + asks + ")";
            auto row = std::find_if(gameModes().begin(), gameModes().end(),
                                    [&](const ScoredMode& m) { return m.title == title; });
            ASSERT_NE(row, gameModes().end()) << title;
            EXPECT_EQ(row->category, 2);
            EXPECT_EQ(row->region, c.region);
            EXPECT_EQ(row->rounds, static_cast<int>(c.count));
            EXPECT_EQ(row->record, RecordKind::Time);
            EXPECT_EQ(row->leaderboardLabel, title);
        }
    }
    EXPECT_EQ(every.size(), 81u) << "every province lies in a region";
}

TEST(RegionTour, ATourAsksItsRegionAloneWithTheRestDimmedOutOfPlayAndTheViewOnIt) {
    GameHarness game;
    Camera& cam = *game.scene().mainCamera();
    const float wholeMap = cam.orthographicSize;
    startEgeTour(game, 1);
    EXPECT_EQ(shownText(game, "remainText"), "Kalan: 8");
    for (int i = 0; i < 81; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(city(game, i).isCityClickable, inEge(i));
        EXPECT_EQ(colorOf(game, i), inEge(i) ? game.gm().firstColor : theme::outOfTourProvince);
    }

    // The view glides in until the region fills the map's part of the screen.
    game.run(1.5f);
    EXPECT_LT(cam.orthographicSize, wholeMap * 0.6f);
    const Rect area = uiScreenRect(*game.find("mapArea"));
    const Rect box = boundsOf(*game.gm().map, cityNosOf(ege()));
    for (Vec2 corner : {Vec2{box.x, box.y}, Vec2{box.xMax(), box.yMax()}}) {
        const Vec2 at = cam.worldToScreenPoint(corner);
        EXPECT_TRUE(at.x >= area.x - 1 && at.x <= area.xMax() + 1 && at.y >= area.y - 1 && at.y <= area.yMax() + 1)
            << at.x << "," << at.y;
    }

    // A tap on a dimmed neighbour, in view, is no answer: nothing is selected, nothing costs.
    const int konya = cityNoOf(game, "Konya");
    const Vec2 at = game.screenOfProvince(konya);
    ASSERT_TRUE(area.contains(at));
    const float before = chronometer(game).timerTime;
    game.tapProvince(konya);
    game.tapProvince(konya);
    EXPECT_FALSE(okEnabled(game));
    EXPECT_LT(chronometer(game).timerTime - before, 1.0f);
    EXPECT_EQ(shownText(game, "remainText"), "Kalan: 8");
    EXPECT_EQ(colorOf(game, konya), theme::outOfTourProvince);

    // Every target is one of the region's, each once.
    std::set<int> asked;
    while (game.find("cityText")) {
        const int cityNo = cityNoOf(game, target(game));
        EXPECT_TRUE(inEge(cityNo)) << target(game);
        asked.insert(cityNo);
        answerRight(game);
    }
    EXPECT_EQ(asked, setOf(cityNosOf(ege())));
    EXPECT_EQ(shownText(game, "remainText"), "Kalan: 0");
    ASSERT_TRUE(game.press("endGameButton"));
    EXPECT_EQ(shownText(game, "summarySubtitle"), "Ege Bölgesi'nin 8 ilinin hepsini buldun.");

    // Back on the menu the card still offers Ege; the whole country's game that follows has
    // every province back in play, in its base colour.
    ASSERT_TRUE(game.press("endBackButton"));
    EXPECT_EQ(game.text("placeName"), "Ege");
    ASSERT_TRUE(game.press("placePrevious"));
    ASSERT_TRUE(game.press("placePrevious"));
    EXPECT_EQ(game.text("placeName"), "Tüm Türkiye");
    EXPECT_EQ(game.text("eliminationCardHeading"), "Eliminasyon");
    startElimination(game, 1);
    EXPECT_EQ(shownText(game, "remainText"), "Kalan: 81");
    for (int i = 0; i < 81; ++i) {
        EXPECT_TRUE(city(game, i).isCityClickable) << i;
        EXPECT_EQ(colorOf(game, i), game.gm().firstColor) << i;
    }
    ASSERT_TRUE(game.press("skipButton"));
    ASSERT_TRUE(game.find("cityText"));
}

TEST(RegionTour, AMissInTheRegionAddsFiveSecondsAndCountsAtTheEnd) {
    GameHarness game;
    startEgeTour(game, 2);
    ASSERT_EQ(target(game).size(), 2u) << "by plate";
    const int right = cityNoOf(game, target(game));
    int wrong = -1;
    for (int cityNo : cityNosOf(ege()))
        if (cityNo != right) wrong = cityNo;
    const float before = chronometer(game).timerTime;
    answer(game, wrong);
    EXPECT_NEAR(chronometer(game).timerTime - before, 5.0f, 0.1f);
    EXPECT_EQ(shownText(game, "remainText"), "Kalan: 8");
    finish(game);
    ASSERT_TRUE(game.press("endGameButton"));
    EXPECT_NE(shownText(game, "endText").find("Yanlış Sayısı: 1"), std::string::npos);
}

TEST(RegionTour, TheBestTimeIsKeptAndUploadedInTheToursOwnCategoryOnlyWhenFaster) {
    struct Case {
        const char* what;
        std::string before;  // the stored best, "" for none
        float played;
        std::string after;
        int uploaded;  // the time code sent, 0 for none
    };
    const Case cases[] = {
        {"first finish", "", 30.5f, "003050", 3050},
        {"slower", "002000", 30.5f, "002000", 0},
        {"faster", "004000", 30.5f, "003050", 3050},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameHarness::Options o;
        o.beforeStart = [&c](const std::filesystem::path& dir) {
            if (!c.before.empty()) Prefs::open(dir.string() + "/")->setString(std::string(kEgeByName) + "time", c.before);
        };
        GameHarness game(o);
        startEgeTour(game, 1);
        // Seven found, the eighth selected; the clock set and the confirm in frames too short to move it.
        for (int left = 8; left > 1; --left) answerRight(game);
        const int last = cityNoOf(game, target(game));
        game.tapProvince(last);
        chronometer(game).timerTime = c.played + 0.0025f;
        const Vec2 at = game.screenOfProvince(last);
        game.backend().pointerPress(at);
        game.step(1, 0.0001f);
        game.backend().pointerRelease(at);
        game.step(1, 0.0001f);
        ASSERT_TRUE(game.press("endGameButton"));

        EXPECT_EQ(game.prefs().getString(std::string(kEgeByName) + "time"), c.after);
        EXPECT_EQ(game.prefs().getString("Eliminasyon: Şehir Adıtime"), "") << "the country's record is its own";
        const std::string key = game.prefs().getString("UserKey");
        if (c.uploaded == 0) {
            EXPECT_EQ(key, "") << "nothing was sent";
        } else {
            ASSERT_FALSE(key.empty());
            EXPECT_EQ(test::valueAt(game, std::string(kEgeByName) + "/" + key),
                      (json{{"username", "Oyuncu"}, {"score", 8}, {"time", c.uploaded}}));
        }
        ASSERT_TRUE(game.press("endBackButton"));
        EXPECT_EQ(game.text("textRegion_Ege_CityName_time"),
                  "<sprite=0> " + c.after.substr(0, 2) + ":" + c.after.substr(2, 2) + ":" + c.after.substr(4, 2));
    }
}

TEST(RegionTour, TheLeaderboardsChooserReachesEveryCategory) {
    GameHarness game;
    ASSERT_TRUE(game.press("leaderboardButton"));
    auto* board = game.findAny("panelLeaderboard")->getComponent<ScoreboardScript>();
    for (const ScoredMode& row : game.gm().scoredModes.rows()) {
        SCOPED_TRACE(std::string(row.title));
        ASSERT_TRUE(game.press("categoryButton"));
        const std::string button(row.leaderboardButton);
        const Rect window = uiScreenRect(*game.find("buttonPanel")->find("chooserScroll/Viewport"));
        // Dragged towards it, a short stroke at a time, until the button is in the window: the
        // chooser keeps its scroll, so the next category may lie above or below.
        for (int drags = 0; drags < 40 && !window.contains(game.screenOf(button)); ++drags) {
            const Vec2 step{0, game.screenOf(button).y < window.y ? -40.0f : 40.0f};
            game.drag(window.center() + step, window.center() - step);
            game.run(60);  // the fling settles before the next look
        }
        ASSERT_TRUE(window.contains(game.screenOf(button)));
        ASSERT_TRUE(game.press(button));
        // The daily tour's button opens today's category.
        const bool daily = row.record == RecordKind::Daily;
        EXPECT_EQ(board->currentCategory, daily ? categoryOn(row, game.gm().today()) : std::string(row.title));
        EXPECT_EQ(game.text("categoryButton"),
                  daily ? shownCategoryOn(row, game.gm().today()) : std::string(row.leaderboardLabel));
        EXPECT_FALSE(game.isShown("buttonPanel"));
    }
}
