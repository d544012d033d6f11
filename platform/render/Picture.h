// A picture in memory (RGBA, 8 bits a channel), made by code; backends upload it once by id.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace ilavi {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0xRRGGBBAA, row-major, top row first
    std::uint64_t id = nextId();

    static std::uint64_t nextId() {
        static std::atomic<std::uint64_t> counter{1};
        return counter++;
    }
};

using PicturePtr = std::shared_ptr<const Picture>;

}  // namespace ilavi
