// What a mode asks of each province, as one row of a table: the text a round names it by, the
// targets of a game, the rule that judges a tap, the prompt, and its letter in the stored
// history. A mode of a new kind of question is a new row here and a row of the modes' table.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "rules/FindAsks.h"

namespace ilavi {

struct AskTrait {
    char historyLetter = 0;           // its tallies' letter in the stored history; one per row
    std::string_view prompt = "Bul: ";  // what comes before the target on the prompt
    // What a round names province cityNo by.
    std::string (*targetOf)(int cityNo) = nullptr;
    // A find game's targets, each group in plate order; harder games take more groups.
    void (*addFindTargets)(std::vector<std::string>& list, Difficulty difficulty) = nullptr;
    // An elimination game's targets: every province once.
    void (*addAllTargets)(std::vector<std::string>& list) = nullptr;
    // Whether a province is in the best-known set for this question (practice asks the rest first).
    bool (*bestKnown)(int cityNo) = nullptr;
    // A target that is a code says nothing alone: a revealed answer names the province too.
    bool targetIsCode = false;
    // The menu's card for the find variants that ask this: object name, heading, description.
    std::string_view cardName, cardHeading, cardDescription;
    // What it asks, as the leaderboard's chooser heads its column ("Şehir Adı").
    std::string_view columnHeading;
};

// The built-in rows: by name and by plate code.
const AskTrait& askTrait(FindAsks asks);
// Adds a row (kept by the caller for as long as the program runs); nothing if its letter is taken.
void addAskTrait(const AskTrait& trait);
const AskTrait* askTraitOf(char historyLetter);

// Whether province cityNo is the target, and the province a target names (-1 for none).
bool isMatching(const AskTrait& trait, const std::string& target, int cityNo);
int cityNoOf(const AskTrait& trait, const std::string& target);

}  // namespace ilavi
