/*
 * Keeps one constant table of regions, built on first use, with a lookup from a name to its row
 * and a conversion from a row to map indices.
 */
#include "rules/Regions.h"

namespace ilavi {

const std::vector<Region>& regions() {
    static const std::vector<Region> table{
        {"Marmara", "Marmara", {10, 11, 16, 17, 22, 34, 39, 41, 54, 59, 77}},
        {"Ege", "Ege", {3, 9, 20, 35, 43, 45, 48, 64}},
        {"Akdeniz", "Akdeniz", {1, 7, 15, 31, 32, 33, 46, 80}},
        {"İç Anadolu", "IcAnadolu", {6, 18, 26, 38, 40, 42, 50, 51, 58, 66, 68, 70, 71}},
        {"Karadeniz", "Karadeniz", {5, 8, 14, 19, 28, 29, 37, 52, 53, 55, 57, 60, 61, 67, 69, 74, 78, 81}},
        {"Doğu Anadolu", "DoguAnadolu", {4, 12, 13, 23, 24, 25, 30, 36, 44, 49, 62, 65, 75, 76}},
        {"Güneydoğu Anadolu", "GuneydoguAnadolu", {2, 21, 27, 47, 56, 63, 72, 73, 79}},
    };
    return table;
}

// Names must match byte for byte, so "Marmara Bölgesi" finds nothing. The pointer leads into the
// static table and needs no freeing.
const Region* regionNamed(std::string_view name) {
    for (const Region& r : regions())
        if (r.name == name) return &r;
    return nullptr;
}

std::vector<int> cityNosOf(const Region& region) {
    std::vector<int> out;
    out.reserve(region.plates.size());
    // Plate 34 becomes cityNo 33; the table's order is kept.
    for (int plate : region.plates) out.push_back(plate - 1);
    return out;
}

}  // namespace ilavi
