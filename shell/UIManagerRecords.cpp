// The menu's best records: a score per find mode and a time per scored mode, read from the
// stored preferences under each mode title followed by "score" or "time".
#include <string>

#include "platform/engine/Scene.h"
#include "platform/storage/Prefs.h"
#include "rules/RecordTime.h"
#include "shell/GameManager.h"
#include "shell/UIManager.h"

namespace ilavi {

namespace {

// The design's fields for the built-in modes' labels.
struct LabelField {
    std::string_view name;
    // A pointer to member: it names a field of the class, not of one object, and is applied
    // through this in addRecordLabel.
    GameObject* UIManager::*field;
};
// Ties a label's name to its field; a name not listed here is kept in recordLabels alone.
constexpr LabelField kLabelFields[] = {
    {"textFind_CityName_easy_score", &UIManager::textFind_CityName_easy_score},
    {"textFind_CityName_easy_time", &UIManager::textFind_CityName_easy_time},
    {"textFind_CityName_medium_score", &UIManager::textFind_CityName_medium_score},
    {"textFind_CityName_medium_time", &UIManager::textFind_CityName_medium_time},
    {"textFind_CityName_hard_score", &UIManager::textFind_CityName_hard_score},
    {"textFind_CityName_hard_time", &UIManager::textFind_CityName_hard_time},
    {"textFind_Plate_easy_score", &UIManager::textFind_Plate_easy_score},
    {"textFind_Plate_easy_time", &UIManager::textFind_Plate_easy_time},
    {"textFind_Plate_medium_score", &UIManager::textFind_Plate_medium_score},
    {"textFind_Plate_medium_time", &UIManager::textFind_Plate_medium_time},
    {"textFind_Plate_hard_score", &UIManager::textFind_Plate_hard_score},
    {"textFind_Plate_hard_time", &UIManager::textFind_Plate_hard_time},
    {"textElimination_Plate_time", &UIManager::textElimination_Plate_time},
    {"textElimination_CityName_time", &UIManager::textElimination_CityName_time},
};

}  // namespace

// Labels have to be added before setRecordLabels runs, since it fills only those it finds by name.
void UIManager::addRecordLabel(std::string_view name, GameObject* label) {
    // Adding a name twice keeps the later label. The key is a copy, so the caller's text need not
    // outlive the call.
    recordLabels.insert_or_assign(std::string(name), label);
    for (const LabelField& f : kLabelFields)
        if (f.name == name) this->*f.field = label;
}

void UIManager::setRecordLabels() {
    Prefs* prefs = scene().service<Prefs>();
    GameManager* gm = GameManager::instance;
    // Without the store or the game manager, the labels keep the text they have.
    if (!prefs || !gm) return;

    // An unknown name gives null, and the callers below then skip that label.
    const auto labelOf = [&](std::string_view name) -> GameObject* {
        const auto at = recordLabels.find(name);
        return at == recordLabels.end() ? nullptr : at->second;
    };
    for (const ScoredMode& mode : gm->scoredModes.rows()) {
        const std::string title(mode.title);
        // Guards the score alone; the time step below runs for every row. A stored 7 in a mode of
        // 10 rounds shows as "7/10".
        if (mode.record == RecordKind::ScoreAndTime)
            if (GameObject* score = labelOf(mode.scoreLabel))
                setText(score, std::to_string(prefs->getInt(title + "score")) + "/" + std::to_string(mode.rounds));
        long long code = 0;
        // The stored time is read only when the row has a time label. Text that readTimeCode turns
        // down leaves the label untouched.
        if (GameObject* time = labelOf(mode.timeLabel); time && readTimeCode(prefs->getString(title + "time"), code))
            setRichText(time, "<sprite=0> " + clockText(code));
    }
}

}  // namespace ilavi
