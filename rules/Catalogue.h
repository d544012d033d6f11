// The quiz's knowledge of the 81 provinces: each one's name and plate code, the sets every
// difficulty draws its targets from, the target lists of the modes and the rule that judges a
// tapped province against the target. Fixed program data, rebuilt at every game start.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "rules/FindAsks.h"

namespace ilavi::catalogue {

inline constexpr int kProvinceCount = 81;

enum class NameSet { Easy, Other };
enum class PlateSet { Easy, Medium, Hard };

struct Province {
    std::string_view name;  // exactly as the map's shapes spell it ("İçel (Mersin)")
    NameSet nameSet;
    PlateSet plateSet;
};

// In plate order: entry i has plate code i + 1, as the map's child i.
const std::array<Province, kProvinceCount>& provinces();

// A plate number written with at least two digits: 1 -> "01", 81 -> "81".
std::string plateCode(int plateNumber);

// The members of one set, in plate order.
std::vector<std::string> names(NameSet set);
std::vector<std::string> plates(PlateSet set);

// Appends the targets of a find variant, each group in plate order: the easy names, and for
// harder games the others too; the easy plate codes, then the medium, then the hard ones.
void addFindTargets(std::vector<std::string>& list, FindAsks asks, Difficulty difficulty);
// Appends the targets of elimination mode 1 (the 81 names) or 2 ("01".."81").
void addEliminationTargets(std::vector<std::string>& list, int gameMode);

// Whether a shape is the target: its name equals it exactly, or its plate number written with
// two digits does. Callers pass the shape's cityNo + 1 as the plate number.
bool isMatching(const std::string& target, const std::string& cityName, int plateNumber);
// The cityNo of the province a target names (by name or plate code); -1 for none.
int cityNoOf(const std::string& target);

}  // namespace ilavi::catalogue
