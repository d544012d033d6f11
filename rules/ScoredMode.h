// One scored mode as a row of data: its category and number, its title (which stems its record
// keys and names its leaderboard category), what it asks, its rounds, the kind of its record,
// the region it keeps to and the names of its menu labels and leaderboard button. The scene holds the game's rows; every
// list of modes (menu rows, record labels, leaderboard categories, uploads, renames) reads them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "rules/AskTrait.h"
#include "rules/FindAsks.h"
#include "rules/TurkeyDate.h"

namespace ilavi {

// The find mode keeps a best score and its time; the elimination mode a best time alone. A
// daily mode keeps one record a day: the day's first finished try, score and time, never
// replaced and uploaded whatever it is, under a category of that day ("Günün Turu 2026-12-30")
// whose board ranks the score first, then the time.
enum class RecordKind { ScoreAndTime, Time, Daily };

struct ScoredMode {
    // 1 the find mode, 2 the elimination mode: over the whole country, or over one region (the
    // region tour) for a row that names one.
    int category = 1;
    int mode = 0;      // the mode number the menu starts it with
    std::string_view title;
    const AskTrait* asks = nullptr;
    Difficulty difficulty = Difficulty::Hard;
    int rounds = 0;
    RecordKind record = RecordKind::ScoreAndTime;
    std::string_view caption;        // the menu's start button
    std::string_view scoreLabel;     // the menu's best score label (none for a time record)
    std::string_view timeLabel;      // the menu's best time label
    std::string_view leaderboardLabel;   // the category as the leaderboard's chooser writes it
    std::string_view leaderboardButton;  // the name of the chooser's button object for it
    // The region (as rules/Regions names it) whose provinces alone are asked; empty: all 81.
    std::string_view region;
};

// The mode's leaderboard category and record-key stem on `day`: its title, and for a daily
// record a space and the day's date.
std::string categoryOn(const ScoredMode& mode, CivilDate day);
// The same as players read it: "Günün Turu 30.12.2026"; the title for any other mode.
std::string shownCategoryOn(const ScoredMode& mode, CivilDate day);

class ScoredModes {
public:
    ScoredModes() = default;
    explicit ScoredModes(std::vector<ScoredMode> rows) : rows_(std::move(rows)) {}

    const std::vector<ScoredMode>& rows() const { return rows_; }
    // The row a category and mode number start; null for none.
    const ScoredMode* find(int category, int mode) const;
    // The rows of one category, in the table's order.
    std::vector<const ScoredMode*> of(int category) const;

private:
    std::vector<ScoredMode> rows_;
};

}  // namespace ilavi
