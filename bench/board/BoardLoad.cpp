// The board under a class's and a host's load, for ./benchmark: simulated players against the
// real ilavi-board program on each store, and the same statements straight on that store as
// the yardstick (the store itself for SQLite, pgbench with a script of them for PostgreSQL).
// Prints one JSON object of figures. Loopback only, bounded in count and time.
//
//   ilavi_board_load [--players N] [--at-once N]
#include "server/SqliteStore.h"
#include "server/Secret.h"
#include "tests/support/BoardServer.h"
#include "tests/support/PostgresCluster.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <random>
#include <thread>

namespace {

using namespace ilavi;
using Clock = std::chrono::steady_clock;

const char* const kCategory = "Bul: Şehir Adı (Kolay)";
// The category above as a URL path, percent-encoded from UTF-8: Ş is %C5%9E and ı is %C4%B1. The
// board is driven with this form and the bare store with the plain one, so change both together.
const char* const kCategoryPath = "/Bul%3A%20%C5%9Eehir%20Ad%C4%B1%20%28Kolay%29";

// simulate() fills this by position, so the order of the fields is part of the contract. The
// percentiles include requests that failed, and failed counts requests, not players.
struct Figures {
    double playersPerSecond = 0;
    double p50 = 0, p99 = 0;  // ms, over every request
    double writeP99 = 0, readP99 = 0;
    int failed = 0;
};

// Makes 43 URL-safe base64 digits, the length of 32 bytes without padding.
std::string secretFor(std::mt19937_64& random) {
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string s;
    for (int i = 0; i < 42; ++i) s += kDigits[random() % 64];
    // 42 digits carry 252 bits, so the last one holds the 4 remaining bits and its two low bits
    // must be zero. Multiplying by 4 picks from indices 0, 4 … 60; a draw of 15 gives index 60,
    // the digit 8.
    return s + kDigits[(random() % 16) * 4];
}

std::string record(int time) { return R"({"username":"Oyuncu","score":10,"time":)" + std::to_string(time) + "}"; }

// Takes its own copy to sort, so the caller's order is kept. The index is q times the count,
// rounded down: 1000 values at 0.99 give index 990. The clamp keeps q = 1 inside the vector, and
// no values give 0.
double percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())))];
}

// Each of `atOnce` threads plays its share of the players one after another: a first write,
// a faster rewrite and two top-100 reads, each player over a connection of its own.
template <class Play>
Figures simulate(int players, int atOnce, Play play) {
    std::vector<double> latencies, writes, reads;
    std::mutex mutex;
    std::atomic<int> next{0}, failed{0};
    const auto started = Clock::now();
    std::vector<std::thread> threads;
    for (int t = 0; t < atOnce; ++t) {
        threads.emplace_back([&, t] {
            // Seeded from the thread's index, so each thread draws the same sequence on every run.
            // Which player gets which draw still depends on how the threads interleave.
            std::mt19937_64 random(static_cast<unsigned>(t) * 7919u + 1);
            std::vector<double> mine, myWrites, myReads;
            // The shared counter hands each player number out once, so no two threads write the
            // same key, and a fast thread takes more players than a slow one. Each thread
            // overshoots once before it stops: 1000 players on 200 threads leave the counter at
            // 1200.
            for (int p; (p = next++) < players;) {
                // The play callback wraps each request in this. A failed request is counted and
                // its latency is still kept. The samples go to the thread's own vectors, so no
                // lock is taken between requests.
                const auto timed = [&](bool write, const std::function<bool()>& request) {
                    const auto at = Clock::now();
                    if (!request()) ++failed;
                    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - at).count();
                    mine.push_back(ms);
                    (write ? myWrites : myReads).push_back(ms);
                };
                play(p, random, timed);
            }
            std::lock_guard lock(mutex);
            latencies.insert(latencies.end(), mine.begin(), mine.end());
            writes.insert(writes.end(), myWrites.begin(), myWrites.end());
            reads.insert(reads.end(), myReads.begin(), myReads.end());
        });
    }
    // The merged vectors are read without the lock below, which is sound only once every thread
    // has been joined.
    for (auto& t : threads) t.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    return {players / seconds,        percentile(latencies, 0.5), percentile(latencies, 0.99),
            percentile(writes, 0.99), percentile(reads, 0.99),    failed};
}

// The client, path and secret are made outside the timed calls, so they weigh on players per
// second but not on the latencies.
Figures throughBoard(const test::BoardServer& board, int players, int atOnce) {
    return simulate(players, atOnce, [&](int p, std::mt19937_64& random, const auto& timed) {
        auto http = board.client();
        const std::string path = std::string(kCategoryPath) + "/-Nplayer" + std::to_string(p) + ".json";
        const httplib::Headers secret{{"X-Ilavi-Secret", secretFor(random)}};
        // Times run from 20000 to 99999, so the rewrite, 1000 lower, is still positive and always
        // an improvement on the first write.
        const int time = 20000 + static_cast<int>(random() % 80000);
        // A result without a response tests false, so the status is read only when there is one.
        const auto ok = [](const httplib::Result& r) { return r && r->status == 200; };
        timed(true, [&] { return ok(http->Put(path, secret, record(time), "application/json")); });
        timed(true, [&] { return ok(http->Put(path, secret, record(time - 1000), "application/json")); });
        for (int i = 0; i < 2; ++i) {
            timed(false, [&] {
                return ok(http->Get(std::string(kCategoryPath) + ".json?orderBy=%22time%22&limitToFirst=100"));
            });
        }
    });
}

Figures straightOnSqlite(const std::filesystem::path& file, int players, int atOnce) {
    // One store is shared by all the threads, so their contention for it is part of the figure.
    board::SqliteStore store(file);
    return simulate(players, atOnce, [&](int p, std::mt19937_64& random, const auto& timed) {
        const std::string key = "-Nplayer" + std::to_string(p);
        // Hashed before the timed call, so the write latencies hold the store's work alone.
        const std::string hash = board::secretHash(secretFor(random));
        const int time = 20000 + static_cast<int>(random() % 80000);
        for (int t : {time, time - 1000}) {
            timed(true, [&] {
                // Ignores the record already stored and always decides to put, so no rule about
                // better times is measured here.
                const auto put = [&](const std::optional<board::Record>&) {
                    return board::WriteDecision{board::WriteDecision::Kind::Put, {"Oyuncu", 10, t}};
                };
                return store.write(kCategory, key, hash, put) == board::WriteResult::Done;
            });
        }
        // This player's own writes come first, so an empty list counts as a failed request.
        for (int i = 0; i < 2; ++i) timed(false, [&] { return !store.firstByTime(kCategory, 100).empty(); });
    });
}

// The board's statements as one pgbench transaction per player.
const char* const kPgbenchScript = R"(\set key random(1, 1000000000)
\set t random(20000, 100000)
BEGIN;
SELECT secret_hash FROM players WHERE player_key = :key::text FOR UPDATE;
SELECT username, score, time FROM records WHERE category = 'Bul' AND player_key = :key::text FOR UPDATE;
INSERT INTO players(player_key, secret_hash) VALUES(:key::text, md5(:key::text)) ON CONFLICT DO NOTHING RETURNING 1;
INSERT INTO records(category, player_key, username, score, time) VALUES('Bul', :key::text, 'Oyuncu', 10, :t) ON CONFLICT(category, player_key) DO UPDATE SET username = EXCLUDED.username, score = EXCLUDED.score, time = EXCLUDED.time;
COMMIT;
BEGIN;
SELECT secret_hash FROM players WHERE player_key = :key::text FOR UPDATE;
SELECT username, score, time FROM records WHERE category = 'Bul' AND player_key = :key::text FOR UPDATE;
INSERT INTO records(category, player_key, username, score, time) VALUES('Bul', :key::text, 'Oyuncu', 10, :t - 1000) ON CONFLICT(category, player_key) DO UPDATE SET username = EXCLUDED.username, score = EXCLUDED.score, time = EXCLUDED.time;
COMMIT;
SELECT player_key, username, score, time FROM records WHERE category = 'Bul' ORDER BY time, player_key LIMIT 100;
SELECT player_key, username, score, time FROM records WHERE category = 'Bul' ORDER BY time, player_key LIMIT 100;
)";

// pgbench's players (transactions) a second, without its connection time.
double pgbenchPlayersPerSecond(const std::string& url, const std::filesystem::path& dir, int players, int atOnce) {
    const auto script = dir / "players.sql";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before pgbench opens it.
    std::ofstream(script) << kPgbenchScript;
    const auto out = dir / "pgbench.txt";
    // Here -t is per client, so the players are divided among them: 1000 over 200 clients is 5
    // each. The division rounds down and never goes below 1, so 10 players over 200 clients run as
    // 200. -n skips vacuuming pgbench's standard tables, which this schema does not use.
    const std::string command = "/usr/lib/postgresql/15/bin/pgbench -n -c " + std::to_string(atOnce) + " -j 8 -t " +
                                std::to_string(std::max(1, players / atOnce)) + " -f '" + script.string() + "' '" +
                                url + "' >'" + out.string() + "' 2>&1";
    if (std::system(command.c_str()) != 0) return 0;
    std::ifstream in(out);
    for (std::string line; std::getline(in, line);) {
        // stod stops at the first character after the number, so the note pgbench prints behind
        // the rate does no harm. A failed run or a missing line gives 0.
        if (line.rfind("tps = ", 0) == 0) return std::stod(line.substr(6));
    }
    return 0;
}

// VmHWM is the peak resident size in kB, so 20480 reads as 20. The process must still be running:
// once its status file is gone the result is 0.
double peakMegabytes(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024;
    }
    return 0;
}

nlohmann::json figures(const Figures& f) {
    return {{"players_per_s", f.playersPerSecond}, {"p50_ms", f.p50},          {"p99_ms", f.p99},
            {"write_p99_ms", f.writeP99},          {"read_p99_ms", f.readP99}, {"failed", f.failed}};
}

std::filesystem::path tempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ilavi-board-load-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern itself holds the new folder's name afterwards.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
    return pattern;
}

}  // namespace

int main(int argc, char** argv) {
    int players = 1000, atOnce = 200;
    // Arguments are read in pairs: an unknown flag is skipped with its value, and a last flag
    // without a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::string(argv[i]) == "--players") players = std::stoi(argv[i + 1]);
        if (std::string(argv[i]) == "--at-once") atOnce = std::stoi(argv[i + 1]);
    }
    const auto dir = tempDir();
    // The rate limit is off: every simulated player comes from this one address.
    const std::vector<std::string> common{"--data-dir", dir.string(), "--writes-per-minute", "0"};
    nlohmann::json out;
    {
        test::BoardServer board(common);
        if (!board.ready()) {
            std::fprintf(stderr, "the board did not start: %s\n", board.program().errorsSoFar().c_str());
            return 1;
        }
        auto& o = out["sqlite"];
        o["board"] = figures(throughBoard(board, players, atOnce));
        o["peak_mb"] = peakMegabytes(board.program().pid());
        // Uses a file of its own in the same folder, so it starts without the board's rows. The
        // board is still up but gets no requests from here by then.
        o["yardstick"] = figures(straightOnSqlite(dir / "yardstick.sqlite", players, atOnce));
    }
    // Without PostgreSQL the output simply has no postgresql entry, and the SQLite figures are
    // still printed.
    if (test::PostgresCluster::available()) {
        test::PostgresCluster cluster;
        if (cluster.ok()) {
            auto& o = out["postgresql"];
            std::vector<std::string> args = common;
            args.insert(args.end(), {"--store", cluster.newDatabase()});
            {
                test::BoardServer board(args);
                // If this board does not start, its figures are left out and the yardstick below
                // still runs.
                if (board.ready()) {
                    o["board"] = figures(throughBoard(board, players, atOnce));
                    o["peak_mb"] = peakMegabytes(board.program().pid());
                }
            }  // gone before the yardstick, with its connections
            // The yardstick's database has the board's schema: a board made it, then went.
            const std::string url = cluster.newDatabase();
            std::vector<std::string> schema = common;
            schema.insert(schema.end(), {"--store", url});
            { test::BoardServer maker(schema); }
            // pgbench gives a rate only, so this yardstick has no latencies or failure count.
            o["yardstick"] = {{"players_per_s", pgbenchPlayersPerSecond(url, dir, players, atOnce)}};
        }
    }
    // With an error code, a folder that cannot be removed does not throw and lose the figures
    // printed next.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::printf("%s\n", out.dump(2).c_str());
    return 0;
}
