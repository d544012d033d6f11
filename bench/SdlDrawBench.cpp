// Drawing frames in memory with the software renderer at 1280×720: a screen of 40 labels with
// the text cache on and off, and the whole map's triangles filled opaque and translucent.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "bench/ShippedMap.h"
#include "map/MapAsset.h"
#include "platform/render/DrawList.h"
#include "platform/sdl/SdlPainter.h"
#include "platform/sdl/SoftwareRenderer.h"

using namespace ilavi;

namespace {

constexpr int kW = 1280, kH = 720;

// Arg 1: the cache keeps rendered labels; 0: every label goes through SDL_ttf every frame.
void BM_SoftwareFrameOf40Labels(benchmark::State& state) {
    SoftwareRenderer r(kW, kH);
    if (!r.ok()) return state.SkipWithError("no software renderer");
    if (state.range(0) == 0) r.painter()->setTextCacheBytes(0);
    DrawList list;
    list.clearColor = Color::rgb(0x2C5F8A);
    for (int i = 0; i < 40; ++i) {
        const float x = 40.0f + 300.0f * static_cast<float>(i % 4), y = 40.0f + 64.0f * static_cast<float>(i / 4);
        list.rect({x - 8, y - 6, 280, 52}, Color::rgb(0x101418, 0.8f));
        list.text("Kahramanmaraş " + std::to_string(i + 1), {x, y}, 34, colors::white, i % 3 == 0);
    }
    for (auto _ : state) r.render(list);
    state.counters["renders"] = static_cast<double>(r.painter()->textRenders());
}
BENCHMARK(BM_SoftwareFrameOf40Labels)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Arg: the alpha of the fill, in hundredths.
void BM_SoftwareMapFill(benchmark::State& state) {
    const MapAsset* asset = &bench::shippedMap();
    const Rect b = asset->bounds;
    const float scale = std::min(kW * 0.9f / b.w, kH * 0.9f / b.h);
    const Color land = Color::rgb(0xF2E6C9, static_cast<float>(state.range(0)) / 100.0f);
    std::vector<Vertex> v;
    for (const auto& p : asset->provinces)
        for (Vec2 q : p.triangles) v.push_back({{kW / 2 + (q.x - b.center().x) * scale, kH / 2 - (q.y - b.center().y) * scale}, land});
    DrawList list;
    list.clearColor = Color::rgb(0x2C5F8A);
    list.triangles(std::move(v));
    SoftwareRenderer r(kW, kH);
    for (auto _ : state) r.render(list);
    state.counters["triangles"] = static_cast<double>(list.commands[0].vertices.size() / 3);
}
BENCHMARK(BM_SoftwareMapFill)->Arg(100)->Arg(18)->Unit(benchmark::kMillisecond);

}  // namespace
