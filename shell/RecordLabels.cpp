// A score label shows the stored score over the mode's rounds ("0/10" without a record), a time
// label the stored time after the clock sprite, and stays as it is without one.
#include "shell/RecordLabels.h"

#include "platform/engine/Scene.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/WidgetWrites.h"
#include "rules/RecordTime.h"
#include "shell/GameManager.h"

namespace ilavi {

void RecordLabels::add(std::string_view name, GameObject* label) {
    labels.insert_or_assign(std::string(name), label);
}

GameObject* RecordLabels::labelOf(std::string_view name) const {
    const auto at = labels.find(name);
    return at == labels.end() ? nullptr : at->second;
}

void RecordLabels::refresh() {
    Prefs* prefs = scene().service<Prefs>();
    GameManager* gm = GameManager::instance;
    if (!prefs || !gm) return;
    for (const ScoredMode& mode : gm->scoredModes.rows()) {
        const std::string title(mode.title);
        if (mode.record == RecordKind::ScoreAndTime)
            if (GameObject* score = labelOf(mode.scoreLabel))
                widget::setText(score, std::to_string(prefs->getInt(title + "score")) + "/" + std::to_string(mode.rounds));
        long long code = 0;
        if (GameObject* time = labelOf(mode.timeLabel); time && readTimeCode(prefs->getString(title + "time"), code))
            widget::setRichText(time, "<sprite=0> " + clockText(code));
    }
}

}  // namespace ilavi
