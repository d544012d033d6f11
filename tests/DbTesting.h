// Shared by the database tests: a fresh data folder, waiting for tasks by draining the
// main-thread queue as the frame loop would, and the two backends behind one face so one
// suite of tree semantics runs against both.
#pragma once

#include "platform/db/Database.h"
#include "platform/db/rest/RestDatabase.h"
#include "platform/engine/MainThreadQueue.h"
#include "tests/support/StandInServer.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

namespace ilavi::test {

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::path(::testing::TempDir()) / "ilavi-db-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Drains the queue, as a frame would, until `done` holds; false if it never did in time.
inline bool drainUntil(MainThreadQueue& queue, const std::function<bool()>& done,
                       std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        queue.drain();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

inline bool finish(MainThreadQueue& queue, const std::shared_ptr<DbTask>& task) {
    return drainUntil(queue, [&] { return task->isCompleted(); });
}

// The embedded database in a fresh data folder.
struct LocalBackend {
    TempDir dir;
    MainThreadQueue queue;
    std::unique_ptr<Database> db;

    DbSettings settings() const {
        DbSettings s;
        s.dataDir = dir.path();
        return s;
    }
    void open() { db = openDatabase(settings(), queue); }
    // Local writes are made by the time their task completes.
    bool settle() { return true; }
};

// The hosted backend against the stand-in server, with short pauses between retries.
struct RestBackend {
    TempDir dir;
    StandInServer server;
    MainThreadQueue queue;
    std::unique_ptr<Database> db;

    DbSettings settings() const {
        DbSettings s;
        s.databaseUrl = server.url();
        s.dataDir = dir.path();
        s.connectTimeout = std::chrono::seconds(2);
        s.requestTimeout = std::chrono::seconds(4);
        s.retryFirst = std::chrono::milliseconds(5);
        s.retryMax = std::chrono::milliseconds(40);
        return s;
    }
    void open() { db = openDatabase(settings(), queue); }
    // A write's task completes once it is queued; this waits until the server has it.
    bool settle() {
        auto* rest = dynamic_cast<db::RestDatabase*>(db.get());
        return drainUntil(queue, [&] { return rest->queuedWrites() == 0; });
    }
};

}  // namespace ilavi::test
