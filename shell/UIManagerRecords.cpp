// The menu's best records: a score per find mode and a time per scored mode, read from the
// stored preferences under each mode title followed by "score" or "time".
#include <array>
#include <string>

#include "modes/RecordTime.h"
#include "platform/engine/Scene.h"
#include "platform/storage/Prefs.h"
#include "shell/GameManager.h"
#include "shell/UIManager.h"

namespace ilavi {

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
        long long code = 0;
        if (t.label && readTimeCode(prefs->getString(t.title + "time"), code))
            setRichText(t.label, "<sprite=0> " + clockText(code));
    }
}

}  // namespace ilavi
