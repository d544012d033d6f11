// Uniform random integers for drawing quiz targets. The game leaves it unseeded; tests seed it.
#pragma once

#include <cstdint>
#include <random>

namespace ilavi {

class Random {
public:
    // Seeded from the system's entropy source.
    Random() : engine_(std::random_device{}()) {}
    explicit Random(uint32_t seed) : engine_(seed) {}

    void seed(uint32_t seed) { engine_.seed(seed); }

    // A uniformly drawn integer with min <= n < max; max itself is never returned.
    // An empty range (max <= min) yields min.
    int range(int min, int max) {
        if (max <= min) return min;
        return std::uniform_int_distribution<int>(min, max - 1)(engine_);
    }

private:
    std::mt19937 engine_;
};

}  // namespace ilavi
