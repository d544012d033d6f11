// Reading the whole map asset from disk, as the game does once at start-up.
#include "bench/ShippedMap.h"
#include "map/MapAsset.h"

#include <benchmark/benchmark.h>

namespace {

void BM_LoadMapAsset(benchmark::State& state) {
    for (auto _ : state) {
        std::string why;
        auto asset = ilavi::loadMapAsset(ilavi::bench::kAssets, why);
        if (!asset) {
            state.SkipWithError("map asset missing or damaged");
            break;
        }
        benchmark::DoNotOptimize(asset);
    }
}
BENCHMARK(BM_LoadMapAsset)->Unit(benchmark::kMillisecond);

}  // namespace
