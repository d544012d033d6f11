#include "modes/RecordBook.h"

#include <string>

#include "platform/engine/Scene.h"
#include "platform/storage/Prefs.h"
#include "rules/GameLog.h"
#include "rules/RecordTime.h"
#include "scoreboard/DatabaseHandler.h"
#include "shell/GameManager.h"
#include "shell/UIManager.h"

namespace ilavi {

bool keepRecord(const Scene& scene, const ScoredMode& mode, int score, long long timeCode,
                const std::vector<Answer>& answers, std::string_view logTitle) {
    Prefs* prefs = scene.service<Prefs>();
    if (!prefs) return false;
    const std::string title(mode.title), scoreKey = title + "score", timeKey = title + "time";
    const bool scored = mode.record != RecordKind::Time;
    // A day's record is its first finished try: later ones that day are practice.
    const bool daily = mode.record == RecordKind::Daily;
    long long best = 0;
    // Without a stored time to beat (none yet, or a text that is no time) a time record is
    // beaten by any time, and a score record by the score alone, so a record left without its
    // time is still not replaced by a lower score.
    const bool hasTime = readTimeCode(prefs->getString(timeKey), best);
    const int storedScore = scored ? prefs->getInt(scoreKey) : score;
    const bool newBest =
        daily ? !hasTime : score > storedScore || (score == storedScore && (!hasTime || timeCode < best));
    // The game's answers, the record and its upload reach the disk in one commit.
    Prefs::Batch record;
    if (mode.asks) addToHistory(*prefs, *mode.asks, answers, record);
    const LoggedGame logged{score, timeCode, newBest ? timeCode : hasTime ? best : -1};
    addToGameLog(*prefs, logTitle.empty() ? mode.title : logTitle, &logged, record);
    if (newBest) {
        if (scored) record.setInt(scoreKey, score);
        record.setString(timeKey, clockText(static_cast<std::uint64_t>(timeCode), ""));
        GameManager* gm = GameManager::instance;
        UIManager* ui = UIManager::instance;
        // A board by time has a place only for a perfect game; the daily's, by score first, for any.
        if ((score == mode.rounds || daily) && gm && gm->databaseHandler && ui)
            gm->databaseHandler->writeUser(title, ui->getUsername(), score, static_cast<int>(timeCode), record);
        else
            prefs->commit(record);
        if (ui) ui->setRecordLabels();
    } else {
        prefs->commit(record);
    }
    return newBest;
}

}  // namespace ilavi
