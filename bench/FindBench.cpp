// One frame of a running find round at 1280×720: the real scene's update (the grey fade of a
// pending selection, the countdown bar, the chronometer, the camera) and its drawing with the
// software renderer (the map, the playing screen); and the update alone.
#include <benchmark/benchmark.h>

#include "bench/GameFixture.h"
#include "modes/SelectionScript.h"
#include "modes/TimerScript.h"
#include "shell/GameManager.h"

using namespace ilavi;

namespace {

// The game with a find round running and a province selected.
struct RunningRound {
    bench::Game game{{bench::kW, bench::kH}, false};
    HeadlessBackend* backend = &game.backend();

    RunningRound() {
        backend->step();
        GameManager::instance->startGame(1, 3);
        backend->step();
        // A selection fading to grey: the mode recolours a province every frame.
        GameManager::instance->GAMEMODE_Selection->getComponent<SelectionScript>()->cityClicked(41);
        backend->step();
    }
};

void BM_FindRoundFrame(benchmark::State& state) {
    RunningRound game;
    // Drawn whole every frame, without the layer the window keeps between frames.
    SoftwareRenderer renderer(bench::kW, bench::kH, std::make_shared<const FontLibrary>());
    if (!renderer.ok()) return state.SkipWithError("no software renderer");
    auto& find = *GameManager::instance->GAMEMODE_Selection->getComponent<SelectionScript>();
    DrawList list;
    for (auto _ : state) {
        // Keep the round from running out however long the measurement takes.
        find.timerBar->timeLeft = find.timerBar->maxTime;
        game.backend->step();
        game.backend->engine().draw(list);
        renderer.render(list);
    }
    state.counters["drawCommands"] = static_cast<double>(list.commands.size());
}
BENCHMARK(BM_FindRoundFrame)->Unit(benchmark::kMillisecond);

// The frame without its picture: the behaviours, the camera and the UI layout.
void BM_FindRoundUpdate(benchmark::State& state) {
    RunningRound game;
    auto& find = *GameManager::instance->GAMEMODE_Selection->getComponent<SelectionScript>();
    for (auto _ : state) {
        find.timerBar->timeLeft = find.timerBar->maxTime;
        game.backend->step();
    }
}
BENCHMARK(BM_FindRoundUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace
