// Database figures: the leaderboard's ordered top-100 read over 100,000 records in the
// embedded database (through the whole client: worker, SQLite, main-thread queue), and
// parsing and ordering a 100-record reply of the hosted service.
#include <benchmark/benchmark.h>

#include "platform/db/Database.h"
#include "platform/db/rest/Reply.h"
#include "platform/engine/MainThreadQueue.h"

#include <stdlib.h>

#include <filesystem>
#include <random>
#include <stdexcept>
#include <thread>

using namespace ilavi;
using json = nlohmann::json;

namespace {

json records(int count, unsigned seed) {
    std::mt19937 random(seed);
    db::PushKeyGenerator keys;
    json category = json::object();
    for (int i = 0; i < count; ++i) {
        category[keys.next()] = {{"username", "oyuncu " + std::to_string(i)},
                                 {"score", 81},
                                 {"time", 10000 + static_cast<int>(random() % 500000)}};
    }
    return category;
}

void wait(MainThreadQueue& queue, const std::shared_ptr<DbTask>& task) {
    while (!task->isCompleted()) {
        queue.drain();
        std::this_thread::yield();
    }
    if (task->isFaulted()) throw std::runtime_error(task->error());
}

// One embedded database holding 100,000 records in one category, made once for all runs.
struct FilledLocal {
    std::filesystem::path dir;
    MainThreadQueue queue;
    std::unique_ptr<Database> db;

    FilledLocal() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ilavi-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
        dir = pattern;
        DbSettings settings;
        settings.dataDir = dir;
        db = openDatabase(settings, queue);
        const auto category = db->getReference("Bul: Şehir Adı (Kolay)");
        wait(queue, category.setValueAsync(records(100000, 7)));
        // The first read after the fill pays for warming SQLite's page cache; keep it out.
        wait(queue, category.orderByChild("time").limitToFirst(100).getValueAsync());
    }
    ~FilledLocal() {
        db.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

void BM_LocalTop100Of100k(benchmark::State& state) {
    static FilledLocal local;
    const auto query = local.db->getReference("Bul: Şehir Adı (Kolay)").orderByChild("time").limitToFirst(100);
    for (auto _ : state) {
        auto task = query.getValueAsync();
        wait(local.queue, task);
        if (task->result().childrenCount() != 100) state.SkipWithError("not 100 records");
        benchmark::DoNotOptimize(task);
    }
}
BENCHMARK(BM_LocalTop100Of100k)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ParseAndOrderReplyOf100(benchmark::State& state) {
    // Members in key order, which is not the time order: the device has to sort.
    const std::string body = records(100, 11).dump();
    DbQuery query;
    query.orderByChild = "time";
    query.limitToFirst = 100;
    for (auto _ : state) {
        auto reply = db::parseReadReply(body, "cat", query);
        int rows = 0;
        for (const auto& record : reply.snapshot.children()) rows += record.child("time").exists();
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_ParseAndOrderReplyOf100)->Unit(benchmark::kMicrosecond);

}  // namespace
