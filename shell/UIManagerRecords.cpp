// The menu's best records: a score per find mode and a time per scored mode, read from the
// stored preferences under each mode title followed by "score" or "time".
#include <array>
#include <string>

#include "platform/engine/Scene.h"
#include "platform/storage/Prefs.h"
#include "shell/GameManager.h"
#include "shell/UIManager.h"

namespace ilavi {

namespace {
// A stored time "012345" as "01:23:45": colons before the last two and the last four digits,
// every minute digit kept. The game stores at least six digits; anything under four (a "0"
// left by a run that ended while a result was being stored) is no time to show.
bool withColons(std::string& s) {
    if (s.size() < 4) return false;
    const std::size_t L = s.size();
    std::string out;
    out.reserve(L + 2);
    out.append(s, 0, L - 4).append(1, ':').append(s, L - 4, 2).append(1, ':').append(s, L - 2, 2);
    s = std::move(out);
    return true;
}
}  // namespace

void UIManager::setRecordLabels() {
    Prefs* prefs = scene().service<Prefs>();
    GameManager* gm = GameManager::instance;
    if (!prefs || !gm) return;

    const std::array<GameObject*, 6> scores = {textFind_CityName_easy_score, textFind_CityName_medium_score,
                                               textFind_CityName_hard_score, textFind_Plate_easy_score,
                                               textFind_Plate_medium_score,  textFind_Plate_hard_score};
    const std::array<const char*, 6> rounds = {"/10", "/25", "/81", "/10", "/25", "/81"};
    for (std::size_t i = 0; i < scores.size(); ++i)
        if (scores[i]) setText(scores[i], std::to_string(prefs->getInt(gm->gameModesFind[i] + "score")) + rounds[i]);

    struct TimeLabel {
        GameObject* label;
        const std::string& title;
    };
    const std::array<TimeLabel, 8> times = {{
        {textFind_CityName_easy_time, gm->gameModesFind[0]},
        {textFind_CityName_medium_time, gm->gameModesFind[1]},
        {textFind_CityName_hard_time, gm->gameModesFind[2]},
        {textFind_Plate_easy_time, gm->gameModesFind[3]},
        {textFind_Plate_medium_time, gm->gameModesFind[4]},
        {textFind_Plate_hard_time, gm->gameModesFind[5]},
        {textElimination_CityName_time, gm->gameModesElimination[0]},
        {textElimination_Plate_time, gm->gameModesElimination[1]},
    }};
    for (const TimeLabel& t : times) {
        std::string s = prefs->getString(t.title + "time");
        if (t.label && withColons(s)) setRichText(t.label, "<sprite=0> " + s);
    }
}

}  // namespace ilavi
