// The ring that shows where a small province lies: around a revealed answer in the find mode
// and around a found province in the elimination mode, read from the frame's draw list as the
// window, the page and a screenshot get it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/ui/Canvas.h"
#include "scene/Theme.h"
#include "tests/EliminationTesting.h"
#include "tests/FindTesting.h"

using namespace ilavi;

namespace {

struct SeenRing {
    Vec2 centre;
    float inner = 0, outer = 0;  // screen pixels
};

bool sameHue(Color a, Color b) {
    return std::abs(a.r - b.r) < 0.01f && std::abs(a.g - b.g) < 0.01f && std::abs(a.b - b.b) < 0.01f;
}

// The ring of this colour among the overlay's triangles, if the last frame drew one.
std::optional<SeenRing> ringOf(GameHarness& game, Color colour) {
    std::vector<Vec2> points;
    for (const DrawCommand& c : game.backend().drawList().commands)
        if (c.kind == DrawCommand::Kind::Triangles)
            for (const Vertex& v : c.vertices)
                if (sameHue(v.color, colour) && v.color.a > 0) points.push_back(v.position);
    if (points.empty()) return std::nullopt;
    Vec2 lo = points[0], hi = points[0];
    for (Vec2 p : points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    SeenRing ring{{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2}, 1e9f, 0};
    for (Vec2 p : points) {
        const float d = std::hypot(p.x - ring.centre.x, p.y - ring.centre.y);
        ring.inner = std::min(ring.inner, d);
        ring.outer = std::max(ring.outer, d);
    }
    return ring;
}

float canvasScale(GameHarness& game) { return game.findAny("Canvas")->getComponent<Canvas>()->scaleFactor(); }

// Whether the ring is centred on the province's label point and leaves all its box inside.
void expectAround(GameHarness& game, const SeenRing& ring, int cityNo, const std::string& where) {
    Vec2 at = game.screenOfProvince(cityNo);
    EXPECT_NEAR(ring.centre.x, at.x, 2) << where;
    EXPECT_NEAR(ring.centre.y, at.y, 2) << where;
    Rect box = game.gm().map->child(cityNo)->getComponent<SpriteRenderer>()->worldBounds();
    Camera& cam = *game.scene().mainCamera();
    for (Vec2 corner : {Vec2{box.x, box.y}, Vec2{box.xMax(), box.y}, Vec2{box.x, box.yMax()}, Vec2{box.xMax(), box.yMax()}}) {
        Vec2 p = cam.worldToScreenPoint(corner);
        EXPECT_LT(std::hypot(p.x - ring.centre.x, p.y - ring.centre.y), ring.inner) << where << ": the ring cuts the province";
    }
}

GameHarness::Options screen(int w, int h) {
    GameHarness::Options o;
    o.width = w;
    o.height = h;
    return o;
}

// Starts a hard find game (all 81 provinces), asks for `target` and gives up on it.
SelectionScript& reveal(GameHarness& game, const std::string& target) {
    SelectionScript& find = findtest::startFind(game, 3);
    find.currentCity = target;
    game.backend().setDrawing(true);
    EXPECT_TRUE(game.press("showButton"));
    return find;
}

}  // namespace

TEST(ProvinceRing, ARevealedSmallProvinceIsRingedAtTheSameSizeOnAPhoneAndADesktop) {
    std::vector<SeenRing> rings;  // in canvas units
    for (auto [w, h] : {std::pair{844, 390}, std::pair{1280, 720}, std::pair{1920, 1080}}) {
        GameHarness game(screen(w, h));
        reveal(game, "Yalova");
        const std::string where = std::to_string(w) + "x" + std::to_string(h);
        std::optional<SeenRing> ring = ringOf(game, colors::yellow);
        ASSERT_TRUE(ring) << where;
        expectAround(game, *ring, cityNoOf(game, "Yalova"), where);
        rings.push_back({{}, ring->inner / canvasScale(game), ring->outer / canvasScale(game)});
    }
    for (std::size_t i = 0; i + 1 < rings.size(); ++i) {
        EXPECT_NEAR(rings[i].inner, rings.back().inner, 1) << "the ring is not the same size on every screen";
        EXPECT_NEAR(rings[i].outer, rings.back().outer, 1) << "the ring is not as thick on every screen";
    }
}

TEST(ProvinceRing, ALargeProvinceOrOneZoomedInToIsNotRinged) {
    for (const std::string target : {"Konya", "Sivas"}) {
        GameHarness game(screen(1280, 720));
        reveal(game, target);
        EXPECT_FALSE(ringOf(game, colors::yellow)) << target;
    }
    GameHarness game(screen(1280, 720));
    reveal(game, "Yalova");
    ASSERT_TRUE(ringOf(game, colors::yellow));
    game.backend().pointerMove(game.screenOfProvince(cityNoOf(game, "Yalova")));
    for (int i = 0; i < 30 && game.scene().mainCamera()->pixelsPerUnit() < 400; ++i) {
        game.backend().wheel(1);
        game.step();
    }
    game.step();
    EXPECT_FALSE(ringOf(game, colors::yellow)) << "Yalova fills the screen, yet it is still ringed";
}

TEST(ProvinceRing, ARingPulsesWhileTheTimedOutAnswerShowsAndGoesWhenTheRoundMovesOn) {
    GameHarness game(screen(1280, 720));
    SelectionScript& find = findtest::startFind(game, 3);
    find.currentCity = "Kilis";
    game.backend().setDrawing(true);
    game.run(find.hardModeMaxTime + 0.1f);  // the time runs out: the answer is revealed
    ASSERT_EQ(game.text("evaluationText"), "Süre Doldu\nKilis:");
    std::optional<SeenRing> first = ringOf(game, colors::yellow);
    ASSERT_TRUE(first);
    expectAround(game, *first, cityNoOf(game, "Kilis"), "Kilis");
    float smallest = first->inner, largest = first->inner;
    for (int i = 0; i < 60; ++i) {
        game.step(1, theme::ringPulseSeconds / 20);
        std::optional<SeenRing> ring = ringOf(game, colors::yellow);
        ASSERT_TRUE(ring) << "gone after " << i << " frames while the answer still shows";
        smallest = std::min(smallest, ring->inner);
        largest = std::max(largest, ring->inner);
    }
    EXPECT_GT(largest, smallest * 1.1f) << "the ring does not pulse";

    game.back();  // the pause panel covers the playing screen, and the ring with it
    game.step();
    EXPECT_FALSE(ringOf(game, colors::yellow));
    ASSERT_TRUE(game.press("continueButton"));
    game.step();
    EXPECT_TRUE(ringOf(game, colors::yellow));

    ASSERT_TRUE(game.press("nextButton"));
    game.step();
    EXPECT_FALSE(ringOf(game, colors::yellow)) << "the next round still rings the last answer";
}

TEST(ProvinceRing, ASmallFoundProvinceIsRingedForAMomentInEliminationALargeOneNot) {
    using namespace elimtest;
    GameHarness game(screen(844, 390));
    startElimination(game, 1);
    game.backend().setDrawing(true);
    auto findProvince = [&](const std::string& name) {
        for (int i = 0; i < 2000 && target(game) != name; ++i) ASSERT_TRUE(game.press("skipButton"));
        ASSERT_EQ(target(game), name);
        answerRight(game);
        game.step();
    };
    findProvince("Konya");
    EXPECT_FALSE(ringOf(game, theme::eliminatedProvince));

    // Sakarya is nearly a touch target across: the ring must widen to clear it.
    findProvince("Sakarya");
    std::optional<SeenRing> ring = ringOf(game, theme::eliminatedProvince);
    ASSERT_TRUE(ring);
    expectAround(game, *ring, cityNoOf(game, "Sakarya"), "Sakarya");
    game.run(theme::foundRingSeconds);
    EXPECT_FALSE(ringOf(game, theme::eliminatedProvince)) << "the found ring outstays its moment";
}
