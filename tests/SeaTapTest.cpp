// A tap on open sea goes to the one province a few points away, to none between two or far
// out, and an island is its province's: played on the real scene at the whole-map view, on a
// desktop and on a phone's page of three pixels a point.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "modes/ViewMap.h"
#include "platform/physics/HitShape.h"
#include "platform/render/Camera.h"
#include "shell/GameManager.h"
#include "tests/support/GameHarness.h"

using namespace ilavi;

namespace {

constexpr int kBalikesir = 9, kCanakkale = 16, kKocaeli = 40, kYalova = 76;

GameHarness::Options wholeMap720(float ratio = 1) {
    GameHarness::Options o;
    o.width = static_cast<int>(1280 * ratio);
    o.height = static_cast<int>(720 * ratio);
    o.pixelRatio = ratio;
    return o;
}
int explorerSelection(GameHarness& g) { return g.gm().GAMEMODE_ViewMap->getComponent<ViewMap>()->selectedCityNo; }

// The provinces with land within `radius` points of a screen point (given in points), sampled
// finely enough (a quarter point) to stand apart from the hit test under test.
std::map<int, float> landNear(GameHarness& g, Vec2 at, float radius) {
    std::map<int, float> near;
    const Camera& cam = *g.scene().mainCamera();
    const float ratio = g.scene().pixelRatio();
    for (float dy = -radius; dy <= radius; dy += 0.25f)
        for (float dx = -radius; dx <= radius; dx += 0.25f) {
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d > radius) continue;
            const Vec2 w = cam.screenToWorldPoint((at + Vec2{dx, dy}) * ratio).xy();
            for (int i = 0; i < g.gm().map->childCount(); ++i)
                if (g.gm().map->child(i)->getComponent<HitShape>()->containsWorldPoint(w) && (!near.count(i) || d < near[i]))
                    near[i] = d;
        }
    return near;
}

TEST(SeaTap, GoesToTheOneProvinceAFewPixelsAwayAndToNoneBetweenTwo) {
    // Points of the whole-map view at 1280×720 (the reach is 6 points): on a phone's page of
    // three pixels a point the Marmara Islands' 3 points are 9 pixels, beyond a reach of 6 pixels.
    struct Row {
        const char* what;
        Vec2 at;
        std::vector<int> within6;  // the land the point lies near, checked first
        int expected;
    };
    const Row rows[] = {
        {"2 px off Yalova, Bursa 13 px away", {262, 239}, {kYalova}, kYalova},
        {"9 px off Yalova, nothing nearer", {266, 228}, {}, -1},
        {"the Gulf of İzmit between Yalova and Kocaeli", {301, 228}, {kKocaeli, kYalova}, -1},
        {"3 px off the Marmara Islands", {192, 229}, {kBalikesir}, kBalikesir},
        {"the open Black Sea", {900, 150}, {}, -1},
    };
    for (float ratio : {1.0f, 3.0f})
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.what) + " at ratio " + std::to_string(ratio));
            GameHarness game(wholeMap720(ratio));
            ASSERT_TRUE(game.press("startExplorer"));
            game.run(0.5f);
            const auto near = landNear(game, row.at, 6);
            ASSERT_EQ(landNear(game, row.at, 0.5f).size(), 0u) << "not sea";
            std::vector<int> within;
            for (auto [k, d] : near) within.push_back(k);
            ASSERT_EQ(within, row.within6);
            game.tap(row.at * ratio);
            EXPECT_EQ(explorerSelection(game), row.expected);
        }

    // Every island of Çanakkale (Gökçeada, Bozcaada) and Balıkesir (the Marmara Islands) is its
    // province's, tapped at its middle.
    GameHarness game(wholeMap720());
    ASSERT_TRUE(game.press("startExplorer"));
    game.run(0.5f);
    for (int province : {kCanakkale, kBalikesir}) {
        const auto& polygons = game.asset().provinces[province].polygons;
        std::size_t largest = 0;
        for (std::size_t i = 0; i < polygons.size(); ++i)
            if (polygons[i][0].size() > polygons[largest][0].size()) largest = i;
        for (std::size_t i = 0; i < polygons.size(); ++i) {
            if (i == largest) continue;
            Vec2 sum{};
            for (Vec2 p : polygons[i][0]) sum += p;
            const Vec2 middle = game.scene().mainCamera()->worldToScreenPoint(sum / static_cast<float>(polygons[i][0].size()));
            ASSERT_EQ(landNear(game, middle, 0.5f).count(province), 1u) << "the island's middle is not on it";
            game.tap(middle);
            EXPECT_EQ(explorerSelection(game), province) << "island " << i;
            game.tap(middle);  // let it go for the next
        }
    }
}

}  // namespace
