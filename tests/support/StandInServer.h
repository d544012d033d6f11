// A stand-in for the hosted database in tests: HTTP/1.1 on 127.0.0.1 at a free port,
// speaking the REST subset the game uses over an in-memory JSON tree, with faults that can
// be switched on (slow, silent, refused, error statuses, broken bodies). An ordered query's
// reply lists its members in a scrambled order, as the service allows itself to. As a board
// (actAsBoard) it also keeps our own board's rules: each player key bound to the secret of its
// first write, records of exactly {username, score, time}, bodies of 4 KB at most, and a
// limit on writes answered 429 with Retry-After.
#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace ilavi::test {

class StandInServer {
public:
    struct Fault {
        enum class Kind { Slow, Late, Silent, Status, Truncated, Malformed, Sized, Raw };
        Kind kind = Kind::Raw;
        std::chrono::milliseconds delay{0};  // Slow: wait this long, then answer; Late: answer, then wait
        int status = 200;                    // Status: with {"error": text}
        std::string text;                    // Status: the error text; Raw: the whole body
        std::size_t size = 0;                // Sized: a 200 reply of a JSON string this many bytes long
        std::string path;                    // only requests to this decoded path ("/a/b"); "" all
        std::string method;                  // only requests of this method ("PUT"); "" all
        int retryAfter = 0;                  // Status: sent as Retry-After (seconds) when > 0

        Fault at(std::string only) && {
            path = std::move(only);
            return std::move(*this);
        }
        Fault on(std::string only) && {
            method = std::move(only);
            return std::move(*this);
        }
        Fault after(int seconds) && {
            retryAfter = seconds;
            return std::move(*this);
        }

        static Fault slow(std::chrono::milliseconds delay) { return {Kind::Slow, delay, 200, {}, 0, {}, {}, 0}; }
        // Answers from what it holds on arrival, but sends that only after `delay`: an answer
        // older than the writes the service takes meanwhile.
        static Fault late(std::chrono::milliseconds delay) { return {Kind::Late, delay, 200, {}, 0, {}, {}, 0}; }
        static Fault silent() { return {Kind::Silent, {}, 200, {}, 0, {}, {}, 0}; }  // accepts, never answers
        static Fault error(int status, std::string text) {
            return {Kind::Status, {}, status, std::move(text), 0, {}, {}, 0};
        }
        static Fault truncated() { return {Kind::Truncated, {}, 200, {}, 0, {}, {}, 0}; }
        static Fault malformed() { return {Kind::Malformed, {}, 200, {}, 0, {}, {}, 0}; }
        static Fault sized(std::size_t bytes) { return {Kind::Sized, {}, 200, {}, bytes, {}, {}, 0}; }
        static Fault raw(std::string body) { return {Kind::Raw, {}, 200, std::move(body), 0, {}, {}, 0}; }
    };

    struct Request {
        std::string method;
        std::string target;  // as sent, query string included
        std::string path;    // decoded, "/a/b" ("/" for the root)
        std::string body;
        std::map<std::string, std::string> headers;  // names in lower case
    };

    StandInServer();  // listening when it returns
    ~StandInServer();
    StandInServer(const StandInServer&) = delete;
    StandInServer& operator=(const StandInServer&) = delete;

    std::string url() const;  // http://127.0.0.1:<port>
    std::uint16_t port() const { return port_; }

    // stop(): connections are refused until start() listens again on the same port.
    void stop();
    void start();

    // The next `times` requests (every one, with -1) meet `fault` instead of a normal answer;
    // a request meets the first fault injected that is meant for its path and method.
    void inject(Fault fault, int times = -1);
    void clearFaults();

    // Answers as our own board does from now on. `writesPerMinute`: the writes one player key
    // may make in a minute before the rest are answered 429 with a Retry-After of
    // `retryAfterSeconds` (0: no limit).
    void actAsBoard(int writesPerMinute = 0, int retryAfterSeconds = 5);
    // The secret each player key is bound to ("category/key" is not needed: keys are global).
    std::map<std::string, std::string> boundSecrets() const;

    nlohmann::json tree() const;
    nlohmann::json valueAt(std::string_view path) const;  // "a/b"
    void setTree(nlohmann::json tree);

    std::vector<Request> requests() const;
    // How many requests of `method` reached the decoded path "/a/b".
    int count(std::string_view method, std::string_view path) const;

private:
    struct Reply {
        int status = 200;
        std::string body;
        int retryAfter = 0;
    };
    // A board's refusal of a write, or nullopt when its rules let it through.
    std::optional<Reply> boardRefusal(const Request& request, const std::vector<std::string>& keys);

    void listenOn(std::uint16_t port);
    void serve();
    void handle(int fd);
    Reply answer(const Request& request, const std::map<std::string, std::string>& query);
    bool waitOrStop(std::chrono::milliseconds delay);

    std::uint16_t port_ = 0;
    int listener_ = -1;
    int held_ = -1;  // while stopped: the port, bound but not listening
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::thread thread_;
    std::vector<std::thread> connections_;

    mutable std::mutex mutex_;
    std::condition_variable stopWake_;
    bool stopping_ = false;
    nlohmann::json tree_;
    std::deque<std::pair<Fault, int>> faults_;
    std::vector<Request> log_;
    std::vector<int> silent_;  // connections left unanswered, closed at stop
    bool board_ = false;
    int writesPerMinute_ = 0;
    int retryAfterSeconds_ = 5;
    std::map<std::string, std::string> secrets_;  // player key -> the secret bound to it
    std::map<std::string, std::deque<std::chrono::steady_clock::time_point>> writes_;  // per player key
};

}  // namespace ilavi::test
