// Leaderboard figures on the real scene, headless: a 100-record reply of the hosted service
// parsed, ordered and turned into the rows of the leaderboard screen; and the frame time with
// the screen open, idle and while its read hangs on a service that never answers.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>

#include "bench/ShippedMap.h"
#include "platform/db/rest/Reply.h"
#include "platform/engine/Scene.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/system/FakeSystem.h"
#include "platform/ui/Text.h"
#include "scene/GameScene.h"
#include "scoreboard/DatabaseHandler.h"
#include "scoreboard/ScoreboardScript.h"
#include "shell/GameManager.h"

using namespace ilavi;
using json = nlohmann::json;

namespace {

// A port on this machine that takes connections into its backlog and never answers them.
class SilentPort {
public:
    SilentPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(fd_, 16) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            throw std::runtime_error("cannot listen on 127.0.0.1");
        port_ = ntohs(addr.sin_port);
    }
    ~SilentPort() { ::close(fd_); }
    SilentPort(const SilentPort&) = delete;
    SilentPort& operator=(const SilentPort&) = delete;
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    int fd_ = -1;
    int port_ = 0;
};

// The whole game on the headless backend in a fresh data folder, drawing every frame, with
// the leaderboard screen open.
class Game {
public:
    explicit Game(const std::string& databaseUrl = {}) {
        std::string pattern = (std::filesystem::temp_directory_path() / "ilavi-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
        dir_ = pattern;
        backend_ = std::make_unique<HeadlessBackend>(scene_, 1920, 1080);
        backend_->setDrawing(true);
        GameConfig config;
        config.dataDir = dir_.string() + "/";
        config.assets = &bench::kAssets;
        config.map = &bench::shippedMap();
        config.databaseUrl = databaseUrl;
        config.system = &system_;
        buildGameScene(scene_, config);
        backend_->step();
        board_ = scene_.find("Canvas")->find("panelLeaderboard");
        board_->setActive(true);
        backend_->step();
    }
    ~Game() {
        backend_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    void step() { backend_->step(); }
    // Steps until the screen's read came back: its loading label gone (rows shown) or telling
    // the outcome (an empty board in a fresh data folder says so) instead of the reachability
    // text it shows while the read is out.
    void waitLoaded() {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (waiting() && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            step();
        }
    }
    bool waiting() {
        GameObject* label = script().loadingText;
        if (!label->activeSelf()) return false;
        const Text* text = label->getComponentInChildren<Text>();
        return text && (text->text == "Yükleniyor..." || text->text == "İnternet Bağlantısı Yok");
    }
    ScoreboardScript& script() { return *board_->getComponent<ScoreboardScript>(); }
    DatabaseHandler& handler() { return *GameManager::instance->databaseHandler; }
    Scene& scene() { return scene_; }

private:
    std::filesystem::path dir_;
    FakeSystem system_;
    Scene scene_;
    std::unique_ptr<HeadlessBackend> backend_;
    GameObject* board_ = nullptr;
};

// A reply of 100 records as the service sends it: members in key order, not time order.
std::string replyOf100() {
    std::mt19937 random(11);
    json category = json::object();
    for (int i = 0; i < 100; ++i)
        category["-k" + std::to_string(1000 + i)] = {
            {"username", "Oyuncu " + std::to_string(i)}, {"score", 81}, {"time", 10000 + static_cast<int>(random() % 500000)}};
    return category.dump();
}

void BM_HundredRecordReplyToRows(benchmark::State& state) {
    Game game;
    game.waitLoaded();
    const std::string body = replyOf100();
    DbQuery query;
    query.orderByChild = "time";
    query.limitToFirst = 100;
    for (auto _ : state) {
        for (GameObject* row : game.scene().findGameObjectsWithTag("copyUserPanel")) game.scene().destroy(*row);
        auto reply = db::parseReadReply(body, "Bul: Şehir Adı (Kolay)", query);
        game.handler().showTopUsers(reply.snapshot, *game.script().scrollPanel, *game.script().loadingText);
        game.step();  // the old rows go, the new ones are laid out and drawn
    }
}
BENCHMARK(BM_HundredRecordReplyToRows)->Unit(benchmark::kMillisecond);

// Arg 0: the screen open after its read came back; 1: its read hangs on a silent service.
void BM_LeaderboardFrame(benchmark::State& state) {
    SilentPort silent;
    const bool hanging = state.range(0) == 1;
    Game game(hanging ? silent.url() : std::string());
    if (hanging) {
        game.script().BtnRefresh();
        game.step();
    } else {
        game.waitLoaded();
    }
    for (auto _ : state) game.step();
    if (hanging && !game.script().loadingText->activeSelf()) state.SkipWithError("the read did not hang");
}
BENCHMARK(BM_LeaderboardFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
