// What the device remembers of the player's answers: for every province and each way it is
// asked (by name, by plate code, by any other row of the ask table), how often it was asked, how often missed, and when it was
// last asked. The practice mode draws from it; the explorer shows it. It lives in the stored
// preferences under one key and is written in the same commit as the game's end.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/storage/Prefs.h"
#include "rules/AskTrait.h"
#include "rules/Catalogue.h"
#include "rules/FindAsks.h"

namespace ilavi {

struct ProvinceTally {
    int asked = 0;
    int missed = 0;              // never more than asked
    std::uint32_t lastAsked = 0;  // the history's ask count at its last ask; 0 for never
};

// One target of a game, as it ended: found, or missed (given up, timed out, a wrong tap in
// elimination). wrongTaps counts the wrong taps before it ended, for a round's summary.
struct Answer {
    int cityNo = 0;
    bool missed = false;
    int wrongTaps = 0;
};

class MissHistory {
public:
    static constexpr const char* kKey = "MissHistory";

    // The stored history; empty when nothing is stored, and empty with damaged() when the stored
    // text is not one this version wrote (it is then replaced at the next game's end).
    static MissHistory load(const Prefs& prefs);
    static MissHistory parse(const std::string& text);
    std::string serialize() const;

    bool damaged() const { return damaged_; }
    bool empty() const { return asks_ == 0; }
    // Every target counted so far: the clock that tells how long ago a province was asked.
    std::uint32_t askCount() const { return asks_; }
    const ProvinceTally& tally(const AskTrait& asks, int cityNo) const;
    const ProvinceTally& tally(FindAsks asks, int cityNo) const { return tally(askTrait(asks), cityNo); }
    // Found and missed, however asked.
    ProvinceTally total(int cityNo) const;

    void record(const AskTrait& asks, const Answer& answer);
    void record(FindAsks asks, const Answer& answer) { record(askTrait(asks), answer); }

private:
    using Table = std::array<ProvinceTally, catalogue::kProvinceCount>;
    std::map<char, Table> tables_;  // by the ask table's history letter
    std::uint32_t asks_ = 0;
    bool damaged_ = false;
};

// Adds a game's answers to the stored history as one more change of the game's end commit.
void addToHistory(const Prefs& prefs, const AskTrait& asks, const std::vector<Answer>& answers, Prefs::Batch& batch);

}  // namespace ilavi
