// The menu's best records: a score per find mode and a time per scored mode, read from the
// stored preferences under each mode title followed by "score" or "time".
#include <string>

#include "platform/engine/Scene.h"
#include "platform/storage/Prefs.h"
#include "rules/RecordTime.h"
#include "shell/FindVariants.h"
#include "shell/GameManager.h"
#include "shell/UIManager.h"

namespace ilavi {

void UIManager::setRecordLabels() {
    Prefs* prefs = scene().service<Prefs>();
    GameManager* gm = GameManager::instance;
    if (!prefs || !gm) return;

    const auto showTime = [&](GameObject* label, const std::string& title) {
        long long code = 0;
        if (label && readTimeCode(prefs->getString(title + "time"), code))
            setRichText(label, "<sprite=0> " + clockText(code));
    };
    for (std::size_t i = 0; i < gm->gameModesFind.size(); ++i) {
        const std::string& title = gm->gameModesFind[i];
        const FindVariant& variant = findVariants()[i];
        if (GameObject* score = this->*variant.scoreLabel)
            setText(score, std::to_string(prefs->getInt(title + "score")) + "/" + std::to_string(variant.rounds));
        showTime(this->*variant.timeLabel, title);
    }
    showTime(textElimination_CityName_time, gm->gameModesElimination[0]);
    showTime(textElimination_Plate_time, gm->gameModesElimination[1]);
}

}  // namespace ilavi
