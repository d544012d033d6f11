/*
 * Sorts all outline points into a hash grid, compares each with the points in its own and the
 * eight surrounding cells, and marks close pairs in a province-by-province table. Reading that
 * table row by row gives lists that are sorted and free of duplicates, however many points two
 * provinces share. Only points are compared, not the lines between them.
 */
#include "modes/ProvinceNeighbours.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "map/MapAsset.h"

namespace ilavi {

std::vector<std::vector<int>> provinceNeighbours(const MapAsset& asset, float gap) {
    // Every outline point in a grid of `gap`-sized cells; two provinces touch when points of
    // both lie within `gap` of each other, so only the neighbouring cells need a look.
    struct Point {
        int province;
        Vec2 at;
    };
    // Packs both cell numbers into one key, cx in the upper 32 bits and cy in the lower. The mask
    // stops a negative cy from overwriting cx with its sign bits: -1 becomes 0xffffffff.
    auto key = [](long long cx, long long cy) { return (cx << 32) ^ (cy & 0xffffffffLL); };
    // Floor rather than a plain cast, which would merge the cells on both sides of zero: with gap
    // 0.01, -0.005 belongs in cell -1, not 0. The gap must be above zero.
    auto cellOf = [gap](float v) { return static_cast<long long>(std::floor(v / gap)); };
    std::unordered_map<long long, std::vector<Point>> cells;
    const int count = static_cast<int>(asset.provinces.size());
    for (int i = 0; i < count; ++i)
        for (const auto& polygon : asset.provinces[static_cast<std::size_t>(i)].polygons)
            for (const auto& ring : polygon)
                for (Vec2 p : ring) cells[key(cellOf(p.x), cellOf(p.y))].push_back({i, p});
    std::vector<std::vector<char>> touch(static_cast<std::size_t>(count),
                                         std::vector<char>(static_cast<std::size_t>(count)));
    for (const auto& [k, points] : cells)
        for (const Point& p : points) {
            const long long cx = cellOf(p.at.x), cy = cellOf(p.at.y);
            for (long long dx = -1; dx <= 1; ++dx)
                for (long long dy = -1; dy <= 1; ++dy) {
                    // find() rather than [], which would insert empty cells into the map while the
                    // outer loop walks it.
                    auto other = cells.find(key(cx + dx, cy + dy));
                    if (other == cells.end()) continue;
                    // Marks one direction only; the mirrored pair is marked when q takes its turn
                    // as p.
                    for (const Point& q : other->second)
                        if (q.province != p.province && (q.at - p.at).length() <= gap)
                            touch[static_cast<std::size_t>(p.province)][static_cast<std::size_t>(q.province)] = 1;
                }
        }
    std::vector<std::vector<int>> out(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        for (int j = 0; j < count; ++j)
            if (touch[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)])
                out[static_cast<std::size_t>(i)].push_back(j);
    return out;
}

}  // namespace ilavi
