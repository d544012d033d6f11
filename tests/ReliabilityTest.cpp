// What the outside world may throw at the game, tried on purpose: a leaderboard service that
// fails in every way it can or answers in shapes the game never wrote, and a data folder with
// damaged stores, stored values out of range and names no keyboard would type. The game keeps
// running, the list shows the right text, and no write waiting for the service is lost.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>

#include "platform/db/DbPath.h"
#include "platform/db/rest/RestDatabase.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "scoreboard/DatabaseHandler.h"
#include "scoreboard/User.h"
#include "shell/BackgroundScript.h"
#include "shell/GameManager.h"
#include "shell/UIManager.h"
#include "tests/EliminationTesting.h"
#include "tests/FindTesting.h"
#include "tests/ScoreboardTesting.h"
#include "tests/support/FullDisk.h"
#include "tests/support/StandInServer.h"

namespace ilavi::test {
namespace {

namespace fs = std::filesystem;
using Fault = StandInServer::Fault;
using namespace std::chrono_literals;

const char* const kCategory = "Bul: Şehir Adı (Kolay)";
const char* const kReadFailed = "İnternet bağlantısında bir sorunla karşılaşıldı.";
const char* const kReadRefused = "Liderlik tablosu sunucusu isteği geri çevirdi.";
const char* const kNoRecords = "Henüz kayıt yok";

// Damage done to a store's file between two runs.
void truncateFile(const fs::path& file, double keep) {
    fs::resize_file(file, static_cast<std::uintmax_t>(static_cast<double>(fs::file_size(file)) * keep));
}
void overwriteFile(const fs::path& file, std::uintmax_t at, const std::string& bytes) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(at));
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
// A store's file with its journal beside it, as the sidecar names go.
std::vector<fs::path> storeFiles(const fs::path& file) {
    std::vector<fs::path> files{file};
    for (const char* side : {"-wal", "-shm", "-journal"}) files.push_back(fs::path(file.string() + side));
    return files;
}

GameObject& loadingLabel(GameHarness& game) {
    return *game.findAny("panelLeaderboard")->find("leaderboardList/loadingText");
}
std::string loadingText(GameHarness& game) { return loadingLabel(game).getComponent<Text>()->text; }

std::string records(int count) {
    json all = json::object();
    for (int i = 0; i < count; ++i)
        all["-k" + std::to_string(100000 + (i * 7919) % count)] = {
            {"username", "Oyuncu " + std::to_string(i)}, {"score", 10}, {"time", 3000 + (i * 7919) % count}};
    return all.dump();
}

// The cases the leaderboard screen meets for the first time here (500, refused, silence and
// malformed text are in the leaderboard's own tests). A failure leaves the failure text and
// keeps the player's result waiting; a category holds records, and a child that is none shows
// no row; a reply that is no category at all is a failed read.
TEST(ReliabilityLeaderboard, EveryFaultOfTheServiceEndsInTheRightText) {
    const std::string longName(400000, 'W');
    struct Case {
        const char* name;
        Fault fault;
        const char* label;              // what the loading label says at the end; nullptr: hidden
        std::vector<std::string> rows;  // rank and name, then time, of each row shown
    };
    const std::vector<Case> cases = {
        {"slow past the time limit", Fault::slow(900ms), kReadFailed, {}},
        {"401", Fault::error(401, "Permission denied"), kReadRefused, {}},
        {"404", Fault::error(404, "Firebase error. Please ensure that you have the URL of your database"), kReadRefused, {}},
        {"503", Fault::error(503, "Service Unavailable"), kReadRefused, {}},
        {"truncated", Fault::truncated(), kReadFailed, {}},
        {"oversized", Fault::sized(5u << 20), kReadFailed, {}},
        {"a number", Fault::raw("42"), kReadFailed, {}},
        {"a string", Fault::raw(R"("Yükleniyor")"), kReadFailed, {}},
        {"true", Fault::raw("true"), kReadFailed, {}},
        {"null, an empty category", Fault::raw("null"), kNoRecords, {}},
        {"an array of records, an object keyed 0, 1",
         Fault::raw(R"([{"username":"A","score":3,"time":20},{"username":"B","score":3,"time":10}])"), nullptr,
         {"1- B", "00:00:10", "2- A", "00:00:20"}},
        {"an array of numbers", Fault::raw("[1,2,3]"), kNoRecords, {}},
        {"records without a time or with a time of text",
         Fault::raw(R"({"-a":{"username":"A","score":3},"-b":{"username":"B","time":"12"},"-c":{"username":"C","time":7}})"),
         nullptr, {"1- C", "00:00:07"}},
        {"names, scores and times of the wrong kind",
         Fault::raw(R"({"-a":{"username":7,"time":1},"-b":{"username":"B","time":-2},"-c":{"username":"C","time":2.5},)"
                    R"("-d":{"username":"D","score":"9","time":3},"-e":{"username":"E","score":2.5,"time":4},)"
                    R"("-f":{"username":"F","time":5}})"),
         nullptr, {"1- F", "00:00:05"}},
        {"records that are no objects", Fault::raw(R"({"-a":"x","-b":17,"-c":null,"-d":[1,2]})"), kNoRecords, {}},
        {"names with control characters",
         Fault::raw(json{{"-a", {{"username", std::string("evil\0x\n", 7)}, {"score", 3}, {"time", 8}}},
                         {"-b", {{"username", "\t\x1b[31mKırmızı\r\n\x7f"}, {"score", 3}, {"time", 9}}}}
                        .dump()),
         nullptr, {"1- evilx", "00:00:08", "2- [31mKırmızı", "00:00:09"}},
        {"a name of 400,000 letters", Fault::raw(json{{"-a", {{"username", longName}, {"score", 3}, {"time", 8}}}}.dump()),
         nullptr, {"1- " + longName.substr(0, 64) + "…", "00:00:08"}},
        {"five thousand records", Fault::raw(records(5000)), nullptr, {"1- Oyuncu 0", "00:30:00"}},
    };

    StandInServer server;
    server.setTree({{kCategory, json::object()}});
    GameHarness::Options o;
    o.databaseUrl = server.url();
    GameHarness game(o);
    shortenDatabaseLimits(game, server.url());
    auto& rest = dynamic_cast<db::RestDatabase&>(gameDatabase(game));
    game.press("leaderboardButton");
    ASSERT_TRUE(game.waitFor([&] { return loadingText(game) == kNoRecords; }));

    int time = 9000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearFaults();
        server.inject(c.fault);
        // A result of the player's, sent while the service is in this state.
        const int sent = server.count("PUT", "/" + std::string(kCategory) + "/" + game.prefs().getString("UserKey"));
        game.gm().databaseHandler->writeUser(kCategory, "Deniz", 10, --time);
        const std::string key = game.prefs().getString("UserKey");
        ASSERT_FALSE(key.empty());

        // A reply of the Raw kind takes the write as a 200; once it is in, the list is the
        // reply's alone (a write still on its way would be laid over it).
        const std::string own = "/" + std::string(kCategory) + "/" + key;
        if (c.fault.kind == Fault::Kind::Raw) {
            ASSERT_TRUE(game.waitFor([&] { return server.count("PUT", own) > sent && rest.queuedWrites() == 0; }));
        }
        game.press("refreshButton");
        // A write that meets a reply of the Raw kind, whose status line says 200, has been
        // accepted as far as the game can tell; one that meets any other failure waits.
        const bool waits = (c.label == kReadFailed || c.label == kReadRefused) && c.fault.kind != Fault::Kind::Raw;
        if (c.label) {
            ASSERT_TRUE(game.waitFor([&] { return loadingText(game) == c.label; }));
            EXPECT_TRUE(loadingLabel(game).activeInHierarchy());
            EXPECT_TRUE(rowsOf(game, "panelLeaderboard").empty());
        } else {
            ASSERT_TRUE(game.waitFor([&] { return !loadingLabel(game).activeSelf(); }));
        }
        // A truncated reply still carries its 200 status line: whether the write or the read
        // meets it first is up to timing.
        if (waits && c.fault.kind != Fault::Kind::Truncated) {
            EXPECT_GE(rest.queuedWrites(), 1u) << "the result waits for a service that answers";
        }
        const auto shown = rowsOf(game, "panelLeaderboard");
        if (std::string(c.name) == "five thousand records") {
            EXPECT_EQ(shown.size(), 100u);
        } else {
            EXPECT_EQ(shown.size() * 2, c.rows.size());
        }
        for (std::size_t i = 0; i < shown.size() && 2 * i + 1 < c.rows.size(); ++i) {
            EXPECT_EQ(cell(shown[i], 0), c.rows[2 * i]);
            EXPECT_EQ(cell(shown[i], 2), c.rows[2 * i + 1]);
        }
        game.run(0.1f);  // the frames go on
        EXPECT_EQ(game.prefs().getString("UserKey"), key) << "a reply changed the player key";
        EXPECT_EQ(game.prefs().getString("Username"), "");

        // Once the service is well again, the result arrives (a broken service that said 200
        // to it has taken it, as far as the game can tell). One it refused for good (401, 404)
        // stays on the device, not sent again in this run, until the next result replaces it.
        // The write must have met the fault first: under load the outbox's disk can hold it back
        // until after the read's answer.
        if (c.fault.kind == Fault::Kind::Status) {
            ASSERT_TRUE(game.waitFor([&] { return server.count("PUT", own) > sent; }));
        }
        server.clearFaults();
        const bool refused = c.fault.kind == Fault::Kind::Status && (c.fault.status == 401 || c.fault.status == 404);
        if (refused) {
            game.run(0.3f);
            EXPECT_EQ(rest.queuedWrites(), 1u);
            EXPECT_NE(server.valueAt(std::string(kCategory) + "/" + key + "/time"), time);
            continue;
        }
        if (waits) {
            ASSERT_TRUE(game.waitFor([&] { return server.valueAt(std::string(kCategory) + "/" + key + "/time") == time; }));
        }
        ASSERT_TRUE(game.waitFor([&] { return rest.queuedWrites() == 0; }));
    }
    game.press("leaderboardBackButton");
    EXPECT_TRUE(game.isShown("panelMenu"));
}

// A data folder damaged between two runs: the game starts on its menu with defaults, and what
// the player then sets is kept.
TEST(ReliabilityLocalData, DamagedStoresFallBackToDefaultsAndWorkAgain) {
    const auto truncate = truncateFile;
    const auto overwrite = overwriteFile;
    const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> cases = {
        {"empty prefs", [&](const fs::path& d) { truncate(d / "prefs.sqlite", 0); }},
        {"prefs cut in half", [&](const fs::path& d) { truncate(d / "prefs.sqlite", 0.5); }},
        {"prefs header scribbled", [&](const fs::path& d) { overwrite(d / "prefs.sqlite", 0, std::string(100, 'x')); }},
        {"prefs pages scribbled", [&](const fs::path& d) { overwrite(d / "prefs.sqlite", 4096, std::string(4096, '\xff')); }},
        {"outbox of garbage", [&](const fs::path& d) { std::ofstream(d / "outbox.sqlite") << "bozuk"; }},
        {"outbox cut short", [&](const fs::path& d) { truncate(d / "outbox.sqlite", 0.3); }},
    };
    StandInServer server;
    for (const auto& [name, damage] : cases) {
        SCOPED_TRACE(name);
        server.setTree(json::object());
        GameHarness::Options o;
        o.databaseUrl = server.url();
        GameHarness game(o);
        game.prefs().setString("Username", "Zeynep");
        game.prefs().setInt("Background", 2);
        for (int i = 0; i < 200; ++i) game.prefs().setString("filler" + std::to_string(i), std::string(50, 'a'));
        server.stop();
        game.gm().databaseHandler->writeUser(kCategory, "Zeynep", 10, 1234);  // left waiting in the outbox
        game.step(5);
        server.start();
        game.restart(damage);

        game.step(3);
        EXPECT_TRUE(game.isShown("panelMenu"));
        if (std::string(name).starts_with("outbox")) {
            // Set aside with what it held; the result waiting there goes out again from the
            // preferences, and the player is told.
            EXPECT_TRUE(game.isShown("diskNotice"));
            const std::string waiting = std::string(kCategory) + "/" + game.prefs().getString("UserKey") + "/time";
            EXPECT_TRUE(game.waitFor([&] { return server.valueAt(waiting) == 1234; }));
        }
        const std::string shownName = game.text("textUsername");
        EXPECT_TRUE(shownName == "Zeynep" || shownName == "Oyuncu") << shownName;
        game.prefs().setString("Username", "Ece");
        game.gm().databaseHandler->writeUser(kCategory, "Ece", 10, 999);
        const std::string key = game.prefs().getString("UserKey");
        ASSERT_TRUE(game.waitFor([&] { return server.valueAt(std::string(kCategory) + "/" + key + "/time") == 999; }));
        game.restart();
        EXPECT_EQ(game.text("textUsername"), "Ece");
    }
}

// The outbox of a run killed while its uploads waited for the service, damaged in every way a
// disk or a kill can: the next start, with the service back, still sends each of them, once,
// with the player's name, and the device notes it only then as uploaded.
TEST(ReliabilityLocalData, EveryKindOfOutboxDamageStillLetsThePendingUploadsArrive) {
    using Damage = std::function<void(const fs::path& outbox)>;
    const auto sidecar = [](const fs::path& outbox, const char* suffix) { return fs::path(outbox.string() + suffix); };
    const std::vector<std::pair<const char*, Damage>> cases = {
        {"deleted with its journal", [](const fs::path& f) { for (const auto& file : storeFiles(f)) fs::remove(file); }},
        {"emptied", [](const fs::path& f) { truncateFile(f, 0); }},
        {"garbage", [](const fs::path& f) { std::ofstream(f, std::ios::trunc) << "bozuk bir dosya"; }},
        {"cut short", [](const fs::path& f) { truncateFile(f, 0.3); }},
        {"header scribbled", [](const fs::path& f) { overwriteFile(f, 0, std::string(100, 'x')); }},
        {"pages scribbled", [](const fs::path& f) { overwriteFile(f, 4096, std::string(8192, '\xff')); }},
        {"journal of garbage", [&](const fs::path& f) { std::ofstream(sidecar(f, "-wal"), std::ios::trunc) << std::string(5000, 'w'); }},
        {"journal torn by the kill", [&](const fs::path& f) { truncateFile(sidecar(f, "-wal"), 0.5); }},
        {"journal without its database", [](const fs::path& f) { fs::remove(f); }},
        {"shared memory scribbled", [&](const fs::path& f) { std::ofstream(sidecar(f, "-shm"), std::ios::trunc) << std::string(40000, 's'); }},
        {"a folder in its place", [](const fs::path& f) {
             for (const auto& file : storeFiles(f)) fs::remove(file);
             fs::create_directories(f / "x");
         }},
    };
    const std::string find = kCategory, elimination = "Eliminasyon: Plaka";
    const std::string findSent = toJson(User("Zeynep", 10, 1234)), eliminationSent = toJson(User("Zeynep", 81, 5000));
    StandInServer server;
    for (const auto& [name, kind] : cases) {
        SCOPED_TRACE(name);
        const Damage& damage = kind;  // a lambda below takes it: not a structured binding
        server.setTree(json::object());
        server.stop();
        GameHarness::Options o;
        o.databaseUrl = server.url();
        o.beforeStart = [](const fs::path& dir) { Prefs::open(dir.string())->setString("Username", "Zeynep"); };
        GameHarness game(o);
        game.gm().databaseHandler->writeUser(find, "Zeynep", 10, 1234);
        game.gm().databaseHandler->writeUser(elimination, "Zeynep", 81, 5000);
        auto& rest = dynamic_cast<db::RestDatabase&>(gameDatabase(game));
        ASSERT_TRUE(game.waitFor([&] { return rest.queuedWrites() == 2; }));
        // The files as the kill leaves them: the outbox with its journal, still open.
        const fs::path outbox = game.dataDir() / "outbox.sqlite", kept = game.dataDir() / "kill";
        fs::create_directories(kept);
        for (const auto& file : storeFiles(outbox))
            if (fs::exists(file)) fs::copy_file(file, kept / file.filename());
        const std::string key = game.prefs().getString("UserKey");

        game.restart([&](const fs::path&) {
            for (const auto& file : storeFiles(outbox)) fs::remove(file);
            for (const auto& file : fs::directory_iterator(kept)) fs::copy_file(file, outbox.parent_path() / file.path().filename());
            fs::remove_all(kept);
            damage(outbox);
            server.start();
        });
        ASSERT_TRUE(game.waitFor([&] {
            return game.prefs().getString(find + "uploaded") == findSent &&
                   game.prefs().getString(elimination + "uploaded") == eliminationSent;
        })) << "the uploads did not arrive";
        EXPECT_EQ(server.valueAt(find + "/" + key), json::parse(findSent));
        EXPECT_EQ(server.valueAt(elimination + "/" + key), json::parse(eliminationSent));
        EXPECT_EQ(server.count("PUT", "/" + find + "/" + key), 1);
        EXPECT_EQ(server.count("PUT", "/" + elimination + "/" + key), 1);
        EXPECT_TRUE(game.isShown("panelMenu"));
    }
}

// The embedded leaderboard lost with its file, or moved aside as unreadable: the next start
// writes the player's rows again from what the device kept, and the list shows them.
TEST(ReliabilityLocalData, TheEmbeddedLeaderboardGetsThePlayersRowsBackWhenItsFileIsLost) {
    const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> cases = {
        {"deleted", [](const fs::path& f) { for (const auto& file : storeFiles(f)) fs::remove(file); }},
        {"emptied", [](const fs::path& f) { truncateFile(f, 0); }},
        {"garbage", [](const fs::path& f) { std::ofstream(f, std::ios::trunc) << "bozuk bir dosya"; }},
        {"cut short", [](const fs::path& f) { truncateFile(f, 0.3); }},
        {"header scribbled", [](const fs::path& f) { overwriteFile(f, 0, std::string(100, 'x')); }},
    };
    const std::string elimination = "Eliminasyon: Plaka";
    for (const auto& [name, kind] : cases) {
        SCOPED_TRACE(name);
        const auto& damage = kind;  // a lambda below takes it: not a structured binding
        GameHarness::Options o;
        o.beforeStart = [](const fs::path& dir) { Prefs::open(dir.string())->setString("Username", "Zeynep"); };
        GameHarness game(o);
        game.gm().databaseHandler->writeUser(kCategory, "Zeynep", 10, 1234);
        game.gm().databaseHandler->writeUser(elimination, "Zeynep", 81, 5000);
        ASSERT_TRUE(game.waitFor([&] { return game.prefs().hasKey(elimination + "uploaded"); }));
        const std::string key = game.prefs().getString("UserKey");
        game.restart([&](const fs::path& dir) { damage(dir / "leaderboard.sqlite"); });

        ASSERT_TRUE(game.press("leaderboardButton"));
        ASSERT_TRUE(game.waitFor([&] { return rowsOf(game, "panelLeaderboard").size() == 1; })) << loadingText(game);
        const GameObject* row = rowsOf(game, "panelLeaderboard")[0];
        EXPECT_EQ(cell(row, 0), "1- Zeynep");
        EXPECT_EQ(cell(row, 2), "00:12:34");
        EXPECT_TRUE(isGreen(row));
        EXPECT_EQ(valueAt(game, elimination + "/" + key), (json{{"username", "Zeynep"}, {"score", 81}, {"time", 5000}}));
    }
}

// Values a store can hold but the game never writes.
TEST(ReliabilityLocalData, StoredValuesOutOfRangeShowAFallBack) {
    struct Case {
        int background;
        const char* time;  // stored as the easy find record's time
    };
    for (const Case c : {Case{7, "12ab"}, Case{-1, "-5"}, Case{INT_MIN, ""}, Case{INT_MAX, "99999999999999999999999"},
                         Case{0, "<sprite=9><b>12"}, Case{4, "1\n2\t34"}}) {
        SCOPED_TRACE(c.background);
        GameHarness::Options o;
        o.beforeStart = [&](const fs::path& dir) {
            auto prefs = Prefs::open(dir.string());
            prefs->setInt("Background", c.background);
            prefs->setString("Bul: Şehir Adı (Kolay)time", c.time);
        };
        GameHarness game(o);
        game.step(3);
        EXPECT_TRUE(game.isShown("panelMenu"));
        // The picture the scene starts with stays; the settings panel opens with no choice
        // made, and a choice still works and is kept.
        ASSERT_TRUE(game.press("settingsButton"));
        ASSERT_TRUE(game.press("backgroundToggleBlue"));
        EXPECT_EQ(game.prefs().getInt("Background"), 2);
        ASSERT_TRUE(game.press("settingsBackButton"));
        game.restart();
        EXPECT_EQ(game.gm().backgroundScript->backgroundNo, 2);
    }
}

// Names from the store and from the keyboard that no ordinary player would choose: shown and
// kept exactly, and sent to the cloud as valid text.
TEST(ReliabilityLocalData, UnusualNamesAreShownKeptAndSentIntact) {
    const std::vector<std::pair<const char*, std::string>> names = {
        {"ten thousand letters", std::string(10000, 'a')},
        {"control characters", std::string("a\x01\x02\tb\x7f\x1b[31m")},
        {"only spaces", "     "},
        {"emoji", "😀🇹🇷👩‍👩‍👧"},
        {"right to left", "\u202eمرحبا שלום"},
        {"markup", "<color=red>Ali</color>\\\""},
    };
    for (const auto& [what, name] : names) {
        SCOPED_TRACE(what);
        GameHarness::Options o;
        o.beforeStart = [&name = name](const fs::path& dir) { Prefs::open(dir.string())->setString("Username", name); };
        GameHarness game(o);
        game.step(2);
        EXPECT_EQ(game.text("textUsername"), name);
        EXPECT_EQ(game.ui().getUsername(), name);
        game.gm().databaseHandler->writeUser(kCategory, game.ui().getUsername(), 81, 5);
        const std::string key = game.prefs().getString("UserKey");
        EXPECT_EQ(valueAt(game, std::string(kCategory) + "/" + key + "/username"), name);
    }

    // Typed: the field keeps its limit without splitting a letter, and the name that results
    // goes to the cloud record as valid text.
    StandInServer server;
    GameHarness::Options o;
    o.databaseUrl = server.url();
    o.beforeStart = [](const fs::path& dir) {
        auto prefs = Prefs::open(dir.string());
        prefs->setString("UserKey", "-me");
        prefs->setInt(std::string(kCategory) + "score", 10);  // the perfect best that record came from
        prefs->setString(std::string(kCategory) + "time", "000007");
    };
    server.setTree({{kCategory, {{"-me", {{"username", "Eski"}, {"score", 10}, {"time", 7}}}}}});
    GameHarness game(o);
    for (const std::string& typed : {std::string(15, 'a') + "😀", std::string(10000, 'b'), std::string("\x01\x02") + "Ali",
                                    std::string(" \u200b ") + "Ali"}) {
        SCOPED_TRACE(typed.substr(0, 20));
        ASSERT_TRUE(game.press("usernameButton"));
        game.press("inputField");
        game.key(Key::End);
        for (int i = 0; i < 20; ++i) game.key(Key::Backspace);
        game.type(typed);
        game.press("usernameOkButton");
        const std::string name = game.prefs().getString("Username");
        EXPECT_FALSE(name.empty());
        EXPECT_TRUE(db::isValidUtf8(name)) << "the field split a letter";
        EXPECT_EQ(game.text("textUsername"), name);
        ASSERT_TRUE(game.waitFor([&] { return server.valueAt(std::string(kCategory) + "/-me/username") == name; }));
    }
}

// An easy find game by name from the menu to its end panel; `midway` runs before round 6.
void playFind(GameHarness& game, bool slip, const std::function<void()>& midway = {}) {
    findtest::startFind(game, 1);
    findtest::playRounds(game, slip, [&](int round) {
        if (round == 6 && midway) midway();
    });
    ASSERT_TRUE(game.press("endGameButton"));
}

// The disk fills in the middle of a perfect game. Its result (the new best and its upload) is
// what is lost: it holds for the rest of the run but cannot be kept or sent. The player is told
// so, the game goes on, and once there is room again every store opens as it was before the
// disk filled, with no record torn and nothing sent twice.
TEST(ReliabilityLocalData, ADiskThatFillsMidGameLosesThatResultAndNothingElse) {
    const std::string find = kCategory, elimination = "Eliminasyon: Plaka";
    StandInServer server;
    GameHarness::Options o;
    o.databaseUrl = server.url();
    GameHarness game(o);
    game.prefs().setString("Username", "Zeynep");
    playFind(game, true);  // 9 of 10: a best that is not uploaded
    ASSERT_EQ(game.prefs().getInt(find + "score"), 9);
    const std::string time = game.prefs().getString(find + "time");
    game.gm().databaseHandler->writeUser(elimination, "Zeynep", 81, 5000);
    const std::string key = game.prefs().getString("UserKey");
    ASSERT_TRUE(game.waitFor([&] { return server.count("PUT", "/" + elimination + "/" + key) == 1; }));
    ASSERT_TRUE(game.waitFor([&] { return game.prefs().hasKey(elimination + "uploaded"); }));
    ASSERT_TRUE(game.press("endBackButton"));

    std::optional<FullDisk> full;
    playFind(game, false, [&] { full.emplace(); });
    EXPECT_TRUE(game.isShown("panelEndGame"));
    EXPECT_NE(game.text("endText").find("Puan: 10/10"), std::string::npos) << game.text("endText");
    ASSERT_TRUE(game.isShown("diskNotice")) << "the player is told";
    EXPECT_EQ(game.text("diskNotice"), "Diske yazılamadı (yer kalmamış olabilir); son sonuçlar ve ayarlar saklanmayacak.");
    ASSERT_TRUE(game.press("playAgainButton"));
    findtest::answerRight(game);
    EXPECT_EQ(elimtest::shownText(game, "evaluationText"), "Doğru") << "the game goes on";
    game.run(9);
    EXPECT_FALSE(game.isShown("diskNotice")) << "said once, for a while";
    game.restart([&](const fs::path&) { full->makeRoom(); });

    EXPECT_EQ(game.prefs().openNotice(), "");
    EXPECT_FALSE(game.isShown("diskNotice"));
    for (const auto& file : fs::directory_iterator(game.dataDir()))
        EXPECT_EQ(file.path().filename().string().find("corrupt"), std::string::npos) << file.path();
    EXPECT_EQ(game.prefs().getString("Username"), "Zeynep");
    EXPECT_EQ(game.prefs().getInt(find + "score"), 9) << "the best before the disk filled";
    EXPECT_EQ(game.prefs().getString(find + "time"), time);
    EXPECT_FALSE(game.prefs().hasKey(find + "upload"));
    letTimePass(game, 300ms);
    EXPECT_EQ(server.count("PUT", "/" + find + "/" + key), 0) << "the lost result is not sent";
    EXPECT_EQ(server.count("PUT", "/" + elimination + "/" + key), 1) << "what was delivered is not sent again";

    playFind(game, false);
    EXPECT_EQ(game.prefs().getInt(find + "score"), 10);
    EXPECT_TRUE(game.waitFor([&] { return server.valueAt(find + "/" + key + "/score") == 10; }));
}

}  // namespace
}  // namespace ilavi::test
