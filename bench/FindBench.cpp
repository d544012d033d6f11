// One frame of a running find round at 1280×720: the real scene's update (the grey fade of a
// pending selection, the countdown bar, the chronometer, the camera) and its drawing with the
// software renderer (the map, the playing screen); and the update alone.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include <stdlib.h>

#include "modes/SelectionScript.h"
#include "modes/TimerScript.h"
#include "platform/audio/AudioMixer.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/render/Camera.h"
#include "platform/sdl/FontLibrary.h"
#include "platform/sdl/SoftwareRenderer.h"
#include "platform/system/FakeSystem.h"
#include "scene/GameScene.h"
#include "shell/GameManager.h"

using namespace ilavi;

namespace {

constexpr int kW = 1280, kH = 720;

// The game in a throw-away data folder, a find round running with a province selected.
struct RunningRound {
    std::filesystem::path dir;
    FakeSystem system;
    RecordingMixer mixer;
    std::shared_ptr<const FontLibrary> fonts = std::make_shared<const FontLibrary>();
    std::unique_ptr<Scene> scene = std::make_unique<Scene>();
    std::unique_ptr<HeadlessBackend> backend;

    RunningRound() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ilavi-bench-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        scene->setService<AudioMixer>(&mixer);
        scene->setTextMetrics(fonts.get());
        GameConfig config;
        config.dataDir = dir.string() + "/";
        config.seed = 1;
        config.system = &system;
        backend = std::make_unique<HeadlessBackend>(*scene, kW, kH);
        buildGameScene(*scene, config);
        backend->step();
        GameManager::instance->startGame(1, 3);
        backend->step();
        // A selection fading to grey: the mode recolours a province every frame.
        GameManager::instance->GAMEMODE_Selection->getComponent<SelectionScript>()->cityClicked(41);
        backend->step();
    }
    ~RunningRound() {
        backend.reset();
        scene.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

void BM_FindRoundFrame(benchmark::State& state) {
    RunningRound game;
    SoftwareRenderer renderer(kW, kH, game.fonts);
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
