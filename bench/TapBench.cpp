// A tap on the real map: the hit test over the 81 province shapes of the running game (every
// other object of the scene there too), at each province's label point and out at sea; and a
// press on sea by a coast, which looks for the one province within reach.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/GameFixture.h"
#include "map/MapAsset.h"
#include "platform/physics/HitShape.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "shell/GameManager.h"

using namespace ilavi;

namespace {

void BM_HitTestRealMap(benchmark::State& state) {
    bench::Game game;
    GameManager::instance->startGame(1, 1);
    game.frame();
    const MapAsset* asset = &bench::shippedMap();
    std::vector<Vec2> points;
    for (const auto& p : asset->provinces) points.push_back(p.labelPoint);
    points.push_back({0, 9});   // the Black Sea
    points.push_back({-3, -6});  // the Mediterranean
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        HitShape* s = Physics::shapeAt(game.scene(), points[i]);
        hits += s != nullptr;
        benchmark::DoNotOptimize(s);
        i = (i + 1) % points.size();
    }
    state.counters["objects"] = static_cast<double>(game.scene().objectCount());
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HitTestRealMap)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PressOnSeaNearACoast(benchmark::State& state) {
    bench::Game game;  // 1280×720, the whole-map view
    GameManager::instance->startGame(1, 1);
    game.frame();
    const Camera& cam = *game.scene().mainCamera();
    // Screen points of that view: off Yalova alone, between Yalova and Kocaeli, off the Marmara
    // Islands, and beyond every province's reach.
    std::vector<Vec2> points;
    for (Vec2 p : {Vec2{262, 239}, Vec2{301, 228}, Vec2{192, 229}, Vec2{266, 228}})
        points.push_back(cam.screenToWorldPoint(p).xy());
    const float ppu = cam.pixelsPerUnit();
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        HitShape* s = Physics::shapeForPress(game.scene(), points[i], ppu);
        hits += s != nullptr;
        benchmark::DoNotOptimize(s);
        i = (i + 1) % points.size();
    }
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PressOnSeaNearACoast)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
