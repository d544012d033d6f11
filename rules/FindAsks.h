// What a find round names and how hard its game is: the two choices every find variant makes,
// shared by the catalogue, the history of answers and the modes.
#pragma once

namespace ilavi {

// What a round names: the province's name or its plate code. Each has its own menu card.
enum class FindAsks { CityName, Plate };
// Picks the target set, and the round's allowance and penalty the scene gives the find mode.
enum class Difficulty { Easy, Medium, Hard };

}  // namespace ilavi
