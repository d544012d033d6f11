// Cold start of the whole program: `ilavi --headless --frames 1` from launch to exit, which is
// the scene built, loaded and started and its first menu frame run. Measured as a player's first
// run (an empty data folder) and as a returning player's (settings and records already stored),
// with the process's peak resident memory beside each time. The program is the one built next
// to this benchmark.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/GameFixture.h"
#include "platform/storage/Prefs.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path gameProgram() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path("ilavi") : self.parent_path() / "ilavi";
}

fs::path freshFolder() {
    std::string pattern = (fs::temp_directory_path() / "ilavi-start-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    return made ? fs::path(made) : fs::path();
}

struct Run {
    bool ok = false;
    double seconds = 0;
    long peakKiB = 0;
};

// Runs the program once, quietly, with the embedded leaderboard (a configured hosted one would
// put the network into the figure).
Run runGame(const fs::path& program, const fs::path& dataDir) {
    std::vector<std::string> args = {program.string(), "--headless", "--frames", "1", "--data-dir", dataDir.string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
        if (!std::string_view(*e).starts_with("ILAVI_DATABASE_")) env.push_back(*e);
    env.push_back(nullptr);

    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    Run run;
    const auto started = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return run;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.peakKiB = usage.ru_maxrss;  // kibibytes on Linux
    return run;
}

void BM_ColdStartToFirstMenuFrame(benchmark::State& state) {
    const bool returning = state.range(0) != 0;
    const fs::path program = gameProgram();
    if (!fs::is_regular_file(program)) {
        state.SkipWithError("build the ilavi program first: it is not next to this benchmark");
        return;
    }
    fs::path returningFolder;
    if (returning) {
        // What a player who has played a while has stored: settings, a name and some bests.
        returningFolder = freshFolder();
        auto prefs = ilavi::Prefs::open(returningFolder.string() + "/");
        prefs->setInt("Background", 2);
        prefs->setInt("Sound", 1);
        prefs->setInt("isZoomButtonsActive", 1);
        prefs->setString("Username", "Deniz");
        for (const char* title : {"Bul: Şehir Adı (Kolay)", "Bul: Plaka (Zor)"}) {
            prefs->setInt(std::string(title) + "score", 10);
            prefs->setString(std::string(title) + "time", "012345");
        }
        prefs->setString("Eliminasyon: Plakatime", "120507");
    }
    std::vector<fs::path> made;
    long peak = 0;
    for (auto _ : state) {
        fs::path folder = returning ? returningFolder : freshFolder();
        if (!returning) made.push_back(folder);
        Run run = runGame(program, folder);
        if (!run.ok) {
            state.SkipWithError("the game exited with an error");
            break;
        }
        state.SetIterationTime(run.seconds);
        peak = std::max(peak, run.peakKiB);
    }
    state.counters["peak_MiB"] = static_cast<double>(peak) / 1024.0;
    std::error_code ec;
    for (const auto& f : made) fs::remove_all(f, ec);
    if (returning) fs::remove_all(returningFolder, ec);
}
BENCHMARK(BM_ColdStartToFirstMenuFrame)
    ->ArgName("returning")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The game's own share of the start, in process: the scene built (stores opened, map loaded,
// every screen made) and then its first menu frame updated and drawn into memory at 1280×720.
void BM_StartSceneBuild(benchmark::State& state) {
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        ilavi::bench::Game game({ilavi::bench::kW, ilavi::bench::kH}, false);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
}
BENCHMARK(BM_StartSceneBuild)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_StartFirstMenuFrame(benchmark::State& state) {
    for (auto _ : state) {
        ilavi::bench::Game game({ilavi::bench::kW, ilavi::bench::kH}, false);
        state.SetIterationTime(game.frame() / 1000.0);
    }
}
BENCHMARK(BM_StartFirstMenuFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
