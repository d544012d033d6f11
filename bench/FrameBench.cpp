// Frames of the real game on the software renderer, the world layer kept between frames as the
// window does: update + draw (tick, draw list, pixels) at rest, while panning and while zooming
// at 1280×720, 1920×1080 and 2560×1440, with a revealed answer's ring pulsing, with the loupe
// open, the first frame after the screen changes size, and frames while the leaderboard fills.
// Each case reports the median, 95th and 99th percentile of one frame over the frames it ran,
// in milliseconds.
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
using bench::ScreenSize;

// Registers a case at each screen size measured, its arguments the width, the height and then
// one of Extra (the case once a size when there is none).
template <int... Extra>
void atEachSize(benchmark::internal::Benchmark* b) {
    for (ScreenSize s : {ScreenSize{1280, 720}, ScreenSize{1920, 1080}, ScreenSize{2560, 1440}}) {
        if constexpr (sizeof...(Extra) == 0)
            b->Args({s.w, s.h});
        else
            (b->Args({s.w, s.h, Extra}), ...);
    }
}

// The size given by the benchmark's arguments `at` and `at` + 1.
ScreenSize sizeOf(const benchmark::State& state, int at = 0) {
    return {static_cast<int>(state.range(at)), static_cast<int>(state.range(at + 1))};
}

// Gestures reach as far across every screen: this many pixels for one of a screen 720 high.
float scaleOf(ScreenSize s) { return static_cast<float>(s.h) / 720.0f; }
Vec2 middleOf(ScreenSize s) { return {static_cast<float>(s.w) / 2, static_cast<float>(s.h) / 2}; }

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
    explicit FindRound(ScreenSize size) : game(size) {
        GameManager::instance->startGame(1, 1);
        game.frame();
        timer = GameManager::instance->GAMEMODE_Selection->getComponent<SelectionScript>()->timerBar;
    }
    void keepGoing() { timer->timeLeft = timer->maxTime; }  // never runs out while measured
};

// The explorer with the regions coloured and the names on.
struct Explorer {
    Game game;
    explicit Explorer(ScreenSize size) : game(size) {
        GameManager::instance->startGame(0, 0);
        game.frame();
        auto* view = GameManager::instance->GAMEMODE_ViewMap->getComponent<ViewMap>();
        view->regionButtonPressed();
        view->showNamesButtonPressed();
        game.frame();
    }
};

// Args: the screen size; 0: the whole map in view, 1: the closest zoom.
void BM_FrameAtRestFind(benchmark::State& state) {
    FindRound round(sizeOf(state));
    if (state.range(2) == 1) round.game.closest();
    measure(state, round.game, [&](int) { round.keepGoing(); });
}
BENCHMARK(BM_FrameAtRestFind)->Apply(atEachSize<0, 1>)->Unit(benchmark::kMillisecond);

void BM_FrameAtRestExplorer(benchmark::State& state) {
    Explorer explorer(sizeOf(state));
    if (state.range(2) == 1) explorer.game.closest();
    measure(state, explorer.game, [](int) {});
}
BENCHMARK(BM_FrameAtRestExplorer)->Apply(atEachSize<0, 1>)->Unit(benchmark::kMillisecond);

// A finger dragging the map to and fro, a second each way, 12 pixels a frame (on a screen 720
// high), in the explorer with regions and names on. The way back stops a step short, as a drag
// that ended where it began would be a tap on a province; every other drag goes the other way,
// so the map stays where it is. Args: the screen size, the view size in hundredths of a world
// unit.
void BM_FramePan(benchmark::State& state) {
    const ScreenSize size = sizeOf(state);
    Explorer explorer(size);
    Game& game = explorer.game;
    game.zoomTo(static_cast<float>(state.range(2)) / 100.0f);
    const float px = scaleOf(size);
    const Vec2 c = middleOf(size);
    Vec2 at = c;
    measure(state, game, [&](int i) {
        const int phase = i % 120;
        const float way = (i / 120) % 2 == 0 ? px : -px;
        if (phase == 0) {
            at = {c.x - 360 * way, c.y - 120 * way};
            game.backend().pointerPress(at);
            return;
        }
        if (phase == 119) {
            game.backend().pointerRelease(at);
            return;
        }
        const float step = (phase < 60 ? 12.0f : phase < 118 ? -12.0f : 0.0f) * way;
        at = {at.x + step, at.y + step / 3};
        game.backend().pointerMove(at);
    });
}
BENCHMARK(BM_FramePan)->Apply(atEachSize<80, 200, 450>)->Unit(benchmark::kMillisecond);

// The wheel turning a notch every frame, in for a second and out for a second, over a find
// round: the view changes size every frame.
void BM_FrameWheelZoom(benchmark::State& state) {
    const ScreenSize size = sizeOf(state);
    FindRound round(size);
    Game& game = round.game;
    measure(state, game, [&](int i) {
        round.keepGoing();
        game.backend().pointerMove({size.w * 0.45f, size.h * 0.5f});
        game.backend().wheel(i % 120 < 60 ? 0.1f : -0.1f);
    });
}
BENCHMARK(BM_FrameWheelZoom)->Apply(atEachSize<>)->Unit(benchmark::kMillisecond);

// Two fingers pinching in and out around the middle of the screen, over the explorer.
void BM_FramePinch(benchmark::State& state) {
    const ScreenSize size = sizeOf(state);
    Explorer explorer(size);
    Game& game = explorer.game;
    const float px = scaleOf(size);
    const Vec2 c = middleOf(size);
    measure(state, game, [&](int i) {
        const int phase = i % 90;
        auto spread = [&](int p) { return (120.0f + 6.0f * static_cast<float>(p < 45 ? p : 90 - p)) * px; };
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
BENCHMARK(BM_FramePinch)->Apply(atEachSize<>)->Unit(benchmark::kMillisecond);

// A find round over, Yalova's answer shown with its ring pulsing around it (the ring moves every
// frame, the map does not), to set beside BM_FrameAtRestFind at the whole-map view.
void BM_FrameRevealRing(benchmark::State& state) {
    FindRound round(sizeOf(state));
    auto* find = GameManager::instance->GAMEMODE_Selection->getComponent<SelectionScript>();
    find->currentCity = "Yalova";
    find->showButtonPressed();
    measure(state, round.game, [](int) {});
}
BENCHMARK(BM_FrameRevealRing)->Apply(atEachSize<>)->Unit(benchmark::kMillisecond);

// The loupe open over the explorer (regions and names on), its crosshair circling a finger
// held by the middle of the screen: the magnified map drawn again every frame. Args: the
// screen size; 0: the whole map in view, 1: the closest zoom.
void BM_FrameLoupe(benchmark::State& state) {
    const ScreenSize size = sizeOf(state);
    Explorer explorer(size);
    Game& game = explorer.game;
    if (state.range(2) == 1) game.closest();
    const Vec2 c = middleOf(size);
    game.backend().pointerPress(c);
    measure(state, game, [&](int i) {
        // Within the stillness allowed until the loupe shows (the warm-up's half second).
        const float a = static_cast<float>(i) * 0.1f, r = i < 30 ? 2.0f : 40.0f * scaleOf(size);
        game.backend().pointerMove({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    });
}
BENCHMARK(BM_FrameLoupe)->Apply(atEachSize<0, 1>)->Unit(benchmark::kMillisecond);

// The screen changing size under a find round, from one size to the other and back every
// frame: the first frame at each new size, the size's change with it. Args: the two sizes.
void BM_FrameAfterResize(benchmark::State& state) {
    const ScreenSize a = sizeOf(state), b = sizeOf(state, 2);
    FindRound round(a);
    measure(state, round.game, [&](int i) {
        round.keepGoing();
        round.game.resize(i % 2 == 0 ? b : a);
    });
}
BENCHMARK(BM_FrameAfterResize)
    ->Args({1920, 1080, 2560, 1440})
    ->Args({1280, 720, 2340, 1080})
    ->Unit(benchmark::kMillisecond);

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
