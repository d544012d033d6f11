/*
 * Counts how each province was answered, in one table of tallies per way of asking, and converts
 * the tables to and from one stored text. addToHistory loads the stored history, records a game's
 * answers in turn and puts the new text into the caller's batch. asks_ is a clock shared by the
 * tables: record moves it on by one and stamps the province with it, so stamps compare across ways
 * of asking. The clock is not written out itself; parse recovers it from the stamps.
 */
#include "rules/MissHistory.h"

#include <algorithm>
#include <cstdint>
#include <sstream>

namespace ilavi {

namespace {

// The first line names the format and its version; then one line per province and way of
// asking that has a history: its letter ("n" by name, "p" by plate code), the plate number, asked, missed, last asked.
constexpr const char* kHeader = "ilavi-misses 1";

bool validCity(int cityNo) { return cityNo >= 0 && cityNo < catalogue::kProvinceCount; }

}  // namespace

MissHistory MissHistory::load(const Prefs& prefs) {
    if (!prefs.hasKey(kKey)) return {};
    return parse(prefs.getString(kKey));
}

MissHistory MissHistory::parse(const std::string& text) {
    MissHistory history;
    MissHistory broken;
    broken.damaged_ = true;
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kHeader) return broken;
    // Catches a second line for the same letter and province. A letter's first use creates its
    // row, all false.
    std::map<char, std::array<bool, catalogue::kProvinceCount>> seen;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        char kind = 0;
        long long plate = 0, asked = 0, missed = 0, last = 0;
        std::string rest;
        if (!(fields >> kind >> plate >> asked >> missed >> last) || (fields >> rest)) return broken;
        if (!askTraitOf(kind)) return broken;
        const char t = kind;
        const int cityNo = static_cast<int>(plate - 1);
        if (plate < 1 || !validCity(cityNo) || seen[t][static_cast<std::size_t>(cityNo)]) return broken;
        // missed may equal asked but not pass it; asked and last start at 1, since a province
        // never asked has no line.
        if (asked < 1 || asked > INT32_MAX || missed < 0 || missed > asked || last < 1 || last > UINT32_MAX)
            return broken;
        seen[t][static_cast<std::size_t>(cityNo)] = true;
        history.tables_[t][static_cast<std::size_t>(cityNo)] = {static_cast<int>(asked), static_cast<int>(missed),
                                                                static_cast<std::uint32_t>(last)};
        // The newest stamp is the clock's value: after lines ending in 7 and 12 it stands at 12,
        // and the next answer gets 13.
        history.asks_ = std::max(history.asks_, static_cast<std::uint32_t>(last));
    }
    return history;
}

std::string MissHistory::serialize() const {
    std::string out = kHeader;
    out += '\n';
    for (const auto& [letter, table] : tables_)
        for (std::size_t i = 0; i < table.size(); ++i) {
            const ProvinceTally& p = table[i];
            if (p.asked == 0) continue;
            out += std::string{letter, ' '} + std::to_string(i + 1) + ' ' + std::to_string(p.asked) + ' ' +
                   std::to_string(p.missed) + ' ' + std::to_string(p.lastAsked) + '\n';
        }
    return out;
}

// Uses find because operator[] would add a table and is not available on a const map. An unknown
// province or letter gets the shared zero tally, so the reference is valid then too.
const ProvinceTally& MissHistory::tally(const AskTrait& asks, int cityNo) const {
    static const ProvinceTally none;
    const auto table = tables_.find(asks.historyLetter);
    return validCity(cityNo) && table != tables_.end() ? table->second[static_cast<std::size_t>(cityNo)] : none;
}

// For example, 3 asked and 1 missed with stamp 10 by name, and 2 and 2 with stamp 7 by plate, make
// 5 asked, 3 missed, stamp 10.
ProvinceTally MissHistory::total(int cityNo) const {
    ProvinceTally sum;
    if (!validCity(cityNo)) return sum;
    for (const auto& [letter, table] : tables_) {
        const ProvinceTally& t = table[static_cast<std::size_t>(cityNo)];
        sum.asked += t.asked;
        sum.missed += t.missed;
        sum.lastAsked = std::max(sum.lastAsked, t.lastAsked);
    }
    return sum;
}

void MissHistory::record(const AskTrait& asks, const Answer& answer) {
    // One step past its maximum the clock would wrap to 0, which stands for never asked, so
    // counting stops there.
    if (!validCity(answer.cityNo) || asks_ == UINT32_MAX) return;
    ProvinceTally& p = tables_[asks.historyLetter][static_cast<std::size_t>(answer.cityNo)];
    if (p.asked == INT32_MAX) return;
    p.asked += 1;
    if (answer.missed) p.missed += 1;
    p.lastAsked = ++asks_;
}

void addToHistory(const Prefs& prefs, const AskTrait& asks, const std::vector<Answer>& answers, Prefs::Batch& batch) {
    // Without answers nothing is added to the batch, even when the stored text is damaged.
    if (answers.empty()) return;
    MissHistory history = MissHistory::load(prefs);
    for (const Answer& a : answers) history.record(asks, a);
    batch.setString(MissHistory::kKey, history.serialize());
}

}  // namespace ilavi
