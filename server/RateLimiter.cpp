/*
 * Keeps the times of each caller's counted writes in a deque, oldest first, and admits another
 * while fewer than perMinute_ of them lie in the last minute; mutex_ guards the map and the sweep
 * time.
 */
#include "server/RateLimiter.h"

#include <iterator>

namespace ilavi::board {

namespace {

constexpr auto kWindow = std::chrono::minutes(1);

}  // namespace

RateLimiter::RateLimiter(int perMinute, std::function<Clock::time_point()> now)
    : perMinute_(perMinute), now_(std::move(now)) {}

std::optional<int> RateLimiter::take(const std::string& caller) {
    if (perMinute_ <= 0) return std::nullopt;
    const auto now = now_();
    std::lock_guard lock(mutex_);
    // Comes before `times` is taken, since the sweep may erase entries.
    forgetIdle(now);
    auto& times = recent_[caller];
    while (!times.empty() && now - times.front() >= kWindow) times.pop_front();
    if (static_cast<int>(times.size()) >= perMinute_) {
        // If the oldest write is 12.3 s old, 47.7 s remain, rounded up to 48.
        const auto wait = std::chrono::ceil<std::chrono::seconds>(times.front() + kWindow - now).count();
        return static_cast<int>(wait < 1 ? 1 : wait);
    }
    times.push_back(now);
    return std::nullopt;
}

// Callers quiet for a whole window are dropped, once a window, so many one-off callers
// cannot fill the memory.
void RateLimiter::forgetIdle(Clock::time_point now) {
    if (now - lastSweep_ < kWindow) return;
    lastSweep_ = now;
    for (auto it = recent_.begin(); it != recent_.end();) {
        it = (it->second.empty() || now - it->second.back() >= kWindow) ? recent_.erase(it) : std::next(it);
    }
}

}  // namespace ilavi::board
