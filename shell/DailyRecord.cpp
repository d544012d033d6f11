#include "shell/DailyRecord.h"

#include "platform/storage/Prefs.h"
#include "rules/DailyDraw.h"
#include "rules/RecordTime.h"
#include "shell/GameManager.h"

namespace ilavi {

const ScoredMode* dailyMode() {
    if (!GameManager::instance) return nullptr;
    for (const ScoredMode& row : GameManager::instance->scoredModes.rows())
        if (row.record == RecordKind::Daily) return &row;
    return nullptr;
}

std::optional<DailyResult> dailyResult(const Prefs& prefs, const ScoredMode& daily, CivilDate day) {
    const std::string category = categoryOn(daily, day);
    DailyResult result;
    if (!readTimeCode(prefs.getString(category + "time"), result.timeCode)) return std::nullopt;
    result.score = prefs.getInt(category + "score");
    return result;
}

int dailyStreakOf(const Prefs& prefs, const ScoredMode& daily, CivilDate today) {
    return dailyStreak(today, [&](CivilDate day) { return dailyResult(prefs, daily, day).has_value(); });
}

std::string dailyStreakText(int days) { return "Seri: " + std::to_string(days) + " gün"; }

}  // namespace ilavi
