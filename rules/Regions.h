// The seven geographic regions, in the legend's order, each with the provinces it holds: what a
// region tour asks. The map's facts name the same regions ("Marmara Bölgesi").
#pragma once

#include <string_view>
#include <vector>

namespace ilavi {

struct Region {
    std::string_view name;  // as the game writes it: "Marmara", "İç Anadolu"
    std::string_view key;   // in the names of the screens' objects: "Marmara", "IcAnadolu"
    std::vector<int> plates;  // its provinces' plate numbers, ascending
};

const std::vector<Region>& regions();
// The region of this name; null for none.
const Region* regionNamed(std::string_view name);
// Its provinces as map indices (cityNo = plate number − 1), ascending.
std::vector<int> cityNosOf(const Region& region);

}  // namespace ilavi
