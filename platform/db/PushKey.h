// Makes push keys on the device, in the service's own shape: 20 characters of web-safe
// base-64 digits in ASCII order, 8 for the milliseconds since the epoch and 12 random ones,
// so that keys sort in the order they were made.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

namespace ilavi::db {

inline constexpr char kPushDigits[] = "-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";

class PushKeyGenerator {
public:
    using Clock = std::function<std::int64_t()>;        // milliseconds since the Unix epoch
    using Random = std::function<std::uint64_t()>;      // any bits; six are used per digit

    PushKeyGenerator();                                 // the system clock and a random device
    PushKeyGenerator(Clock clock, Random random);

    // A new key, later in order than every key this generator made before, from any thread.
    std::string next();

private:
    std::mutex mutex_;
    Clock clock_;
    Random random_;
    std::int64_t lastMillis_ = -1;
    std::array<int, 12> lastRandom_{};
};

}  // namespace ilavi::db
