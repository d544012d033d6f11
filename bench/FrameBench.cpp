// Frames of the real game at 1280×720 on the software renderer, the world layer kept between
// frames as the window does: update + draw (tick, draw list, pixels) at rest, while panning,
// while zooming and while the leaderboard fills. Each case reports the median, 95th and 99th
// percentile of one frame over the frames it ran, in milliseconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/GameFixture.h"
#include "modes/SelectionScript.h"
#include "modes/TimerScript.h"
#include "modes/ViewMap.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseReference.h"
#include "scoreboard/ScoreboardScript.h"
#include "shell/GameManager.h"

using namespace ilavi;

namespace {

using bench::Game;
using bench::kH;
using bench::kW;

void report(benchmark::State& state, std::vector<double> ms, const Game& game) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * static_cast<double>(ms.size())))]; };
    state.counters["p50_ms"] = at(0.50);
    state.counters["p95_ms"] = at(0.95);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = ms.back();
    state.counters["full_renders"] = static_cast<double>(game.cache().fullRenders);
}

// Runs the benchmark's frames, `before` each one, after a few that are not counted. How many
// frames there are follows --benchmark_min_time: ./benchmark asks for seconds of them.
void measure(benchmark::State& state, Game& game, const std::function<void(int)>& before) {
    if (!game.ok()) return state.SkipWithError("no software renderer");
    const int warmup = static_cast<int>(std::min<benchmark::IterationCount>(30, state.max_iterations));
    for (int i = 0; i < warmup; ++i) {
        before(i);
        game.frame();
    }
    std::vector<double> ms;
    int i = warmup;
    for (auto _ : state) {
        before(i++);
        ms.push_back(game.frame());
    }
    report(state, std::move(ms), game);
}

// A find round running: only the countdown and the chronometer move.
struct FindRound {
    Game game;
    TimerScript* timer = nullptr;
    FindRound() {
        GameManager::instance->startGame(1, 1);
        game.frame();
        timer = GameManager::instance->GAMEMODE_Selection->getComponent<SelectionScript>()->timerBar;
    }
    void keepGoing() { timer->timeLeft = timer->maxTime; }  // never runs out while measured
};

// The explorer with the regions coloured and the names on.
struct Explorer {
    Game game;
    Explorer() {
        GameManager::instance->startGame(0, 0);
        game.frame();
        auto* view = GameManager::instance->GAMEMODE_ViewMap->getComponent<ViewMap>();
        view->regionButtonPressed();
        view->showNamesButtonPressed();
        game.frame();
    }
};

// Arg 0: the whole map in view; 1: the closest zoom.
void BM_FrameAtRestFind(benchmark::State& state) {
    FindRound round;
    if (state.range(0) == 1) round.game.closest();
    measure(state, round.game, [&](int) { round.keepGoing(); });
}
BENCHMARK(BM_FrameAtRestFind)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FrameAtRestExplorer(benchmark::State& state) {
    Explorer explorer;
    if (state.range(0) == 1) explorer.game.closest();
    measure(state, explorer.game, [](int) {});
}
BENCHMARK(BM_FrameAtRestExplorer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A finger dragging the map to and fro, 12 pixels a frame, a second each way, in the explorer
// with regions and names on. Arg: the view size in hundredths of a world unit.
void BM_FramePan(benchmark::State& state) {
    Explorer explorer;
    Game& game = explorer.game;
    game.zoomTo(static_cast<float>(state.range(0)) / 100.0f);
    Vec2 at{kW / 2.0f, kH / 2.0f};
    measure(state, game, [&](int i) {
        const int phase = i % 120;
        if (phase == 0) {
            at = {kW / 2.0f - 360, kH / 2.0f - 120};
            game.backend().pointerPress(at);
            return;
        }
        if (phase == 119) {
            game.backend().pointerRelease(at);
            return;
        }
        const float step = phase < 60 ? 12.0f : -12.0f;
        at = {at.x + step, at.y + step / 3};
        game.backend().pointerMove(at);
    });
}
BENCHMARK(BM_FramePan)->Arg(80)->Arg(200)->Arg(450)->Unit(benchmark::kMillisecond);

// The wheel turning a notch every frame, in for a second and out for a second, over a find
// round: the view changes size every frame.
void BM_FrameWheelZoom(benchmark::State& state) {
    FindRound round;
    Game& game = round.game;
    measure(state, game, [&](int i) {
        round.keepGoing();
        game.backend().pointerMove({kW * 0.45f, kH * 0.5f});
        game.backend().wheel(i % 120 < 60 ? 0.1f : -0.1f);
    });
}
BENCHMARK(BM_FrameWheelZoom)->Unit(benchmark::kMillisecond);

// Two fingers pinching in and out around the middle of the screen, over the explorer.
void BM_FramePinch(benchmark::State& state) {
    Explorer explorer;
    Game& game = explorer.game;
    const Vec2 c{kW / 2.0f, kH / 2.0f};
    measure(state, game, [&](int i) {
        const int phase = i % 90;
        auto spread = [&](int p) { return 120.0f + 6.0f * static_cast<float>(p < 45 ? p : 90 - p); };
        const float d = spread(phase) / 2;
        if (phase == 0) {
            game.backend().touchBegin(1, {c.x - d, c.y});
            game.backend().touchBegin(2, {c.x + d, c.y});
        } else if (phase == 89) {
            game.backend().touchEnd(1, {c.x - d, c.y});
            game.backend().touchEnd(2, {c.x + d, c.y});
        } else {
            game.backend().touchMove(1, {c.x - d, c.y});
            game.backend().touchMove(2, {c.x + d, c.y});
        }
    });
}
BENCHMARK(BM_FramePinch)->Unit(benchmark::kMillisecond);

// The leaderboard screen opened over the menu again and again, its 100 rows coming from an
// embedded store of 2,000 records; frames while the read runs and the rows arrive.
void BM_FrameLeaderboardLoad(benchmark::State& state) {
    Game game;
    const std::string category = GameManager::instance->gameModesFind[0];
    Database* db = game.scene().service<Database>();
    for (int i = 0; i < 2000; ++i)
        db->rootReference().child(category).push().setValueAsync(
            {{"username", "Oyuncu " + std::to_string(i)}, {"score", 10}, {"time", 10000 + (i * 7919) % 90000}});
    GameObject* board = game.scene().find("Canvas")->find("panelLeaderboard");
    auto& script = *board->getComponent<ScoreboardScript>();
    board->setActive(true);
    for (int i = 0; i < 120; ++i) game.frame();  // the writes land
    measure(state, game, [&](int i) {
        if (i % 30 == 0) script.BtnRefresh();
        // The read runs on its own thread; a frame's worth of waiting, as a real frame would.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
}
BENCHMARK(BM_FrameLeaderboardLoad)->Unit(benchmark::kMillisecond);

}  // namespace
