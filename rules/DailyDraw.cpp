#include "rules/DailyDraw.h"

#include <cstdint>
#include <numeric>
#include <utility>

#include "rules/Catalogue.h"

namespace ilavi {

namespace {

class SplitMix64 {
public:
    explicit SplitMix64(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in [0, n): the draws past the last whole multiple of n are drawn again, so that no
    // province is likelier than another.
    int below(int n) {
        const auto range = static_cast<std::uint64_t>(n);
        const std::uint64_t limit = UINT64_MAX - UINT64_MAX % range;
        std::uint64_t x = next();
        while (x >= limit) x = next();
        return static_cast<int>(x % range);
    }

private:
    std::uint64_t state_;
};

// The day as one number, spread by a fixed odd constant of our own so that the days' seeds lie
// far apart (SplitMix64 also mixes neighbouring seeds well by itself).
std::uint64_t seedOf(CivilDate day) {
    const auto ymd = static_cast<std::uint64_t>(day.year * 10000 + day.month * 100 + day.day);
    return ymd * 0x2545F4914F6CDD1Dull ^ 0x494C41564921ull;  // "ILAVI!"
}

}  // namespace

std::array<int, kDailyRounds> dailyDraw(CivilDate day) {
    std::array<int, catalogue::kProvinceCount> all{};
    std::iota(all.begin(), all.end(), 0);
    SplitMix64 random(seedOf(day));
    std::array<int, kDailyRounds> drawn{};
    for (int i = 0; i < kDailyRounds; ++i) {
        const int j = i + random.below(catalogue::kProvinceCount - i);
        std::swap(all[static_cast<std::size_t>(i)], all[static_cast<std::size_t>(j)]);
        drawn[static_cast<std::size_t>(i)] = all[static_cast<std::size_t>(i)];
    }
    return drawn;
}

int dailyStreak(CivilDate today, const std::function<bool(CivilDate)>& played) {
    std::int64_t day = dayNumber(today);
    if (!played(today)) --day;
    int streak = 0;
    while (played(dateOfDay(day))) {
        ++streak;
        --day;
    }
    return streak;
}

}  // namespace ilavi
