/*
 * Builds the names a mode goes under and searches the table of modes. The day enters a name only
 * for a Daily record; other kinds ignore it.
 */
#include "rules/ScoredMode.h"

namespace ilavi {

std::string categoryOn(const ScoredMode& mode, CivilDate day) {
    std::string title(mode.title);
    return mode.record == RecordKind::Daily ? title + " " + isoDate(day) : title;
}

std::string shownCategoryOn(const ScoredMode& mode, CivilDate day) {
    std::string title(mode.title);
    return mode.record == RecordKind::Daily ? title + " " + dottedDate(day) : title;
}

// The pointer leads into rows_, so it must not outlive this object or an assignment to it. If two
// rows match, the first wins.
const ScoredMode* ScoredModes::find(int category, int mode) const {
    for (const ScoredMode& row : rows_)
        if (row.category == category && row.mode == mode) return &row;
    return nullptr;
}

std::vector<const ScoredMode*> ScoredModes::of(int category) const {
    std::vector<const ScoredMode*> out;
    for (const ScoredMode& row : rows_)
        if (row.category == category) out.push_back(&row);
    return out;
}

}  // namespace ilavi
