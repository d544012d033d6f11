// Writes allowed per minute for each caller (a player key, a client address): a sliding
// window of the last minute's writes. Kept in the instance's memory, so each instance
// behind a load balancer counts its own.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace ilavi::board {

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;
    // `perMinute` 0 allows everything.
    explicit RateLimiter(int perMinute, std::function<Clock::time_point()> now = Clock::now);

    // Counts a write by `caller`; when it is one too many, counts nothing and says how many
    // whole seconds to wait (at least 1).
    std::optional<int> take(const std::string& caller);

private:
    void forgetIdle(Clock::time_point now);

    int perMinute_;
    std::function<Clock::time_point()> now_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::deque<Clock::time_point>> recent_;
    Clock::time_point lastSweep_{};
};

}  // namespace ilavi::board
