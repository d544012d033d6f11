/*
 * Polls the handler's leaderboard notice on each update and touches label and plate only when the
 * text changes.
 */
#include "scoreboard/RefusalNotice.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"
#include "scoreboard/DatabaseHandler.h"
#include "shell/GameManager.h"

namespace ilavi {

void RefusalNotice::awake() {
    // Needed because shown_ starts empty: a first empty notice equals it, so update returns before
    // hiding the plate.
    if (plate) plate->setActive(false);
}

void RefusalNotice::update() {
    if (!plate) return;
    DatabaseHandler* handler = GameManager::instance ? GameManager::instance->databaseHandler : nullptr;
    const std::string notice = handler ? handler->leaderboardNotice() : std::string();
    if (notice == shown_) return;
    shown_ = notice;
    if (Text* text = label ? label->getComponent<Text>() : nullptr) text->text = notice;
    plate->setActive(!notice.empty());
}

}  // namespace ilavi
