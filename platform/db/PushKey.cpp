#include "platform/db/PushKey.h"

#include <chrono>
#include <memory>
#include <random>

namespace ilavi::db {

PushKeyGenerator::PushKeyGenerator()
    : PushKeyGenerator(
          [] {
              using namespace std::chrono;
              return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
          },
          [engine = std::make_shared<std::mt19937_64>(std::random_device{}())] { return (*engine)(); }) {}

PushKeyGenerator::PushKeyGenerator(Clock clock, Random random)
    : clock_(std::move(clock)), random_(std::move(random)) {}

std::string PushKeyGenerator::next() {
    std::lock_guard lock(mutex_);
    std::int64_t now = clock_();
    // A clock that steps back is treated as the same millisecond, so the order holds.
    if (now <= lastMillis_) {
        now = lastMillis_;
        int i = 11;
        while (i >= 0 && lastRandom_[i] == 63) lastRandom_[i--] = 0;
        if (i >= 0) {
            ++lastRandom_[i];
        } else {
            ++now;  // all 72 bits carried over: move on to the next millisecond
        }
    } else {
        for (auto& digit : lastRandom_) digit = static_cast<int>(random_() & 63);
    }
    lastMillis_ = now;

    std::string key(20, '-');
    auto t = static_cast<std::uint64_t>(now);
    for (int i = 7; i >= 0; --i) {
        key[i] = kPushDigits[t & 63];
        t >>= 6;
    }
    for (int i = 0; i < 12; ++i) key[8 + i] = kPushDigits[lastRandom_[i]];
    return key;
}

}  // namespace ilavi::db
