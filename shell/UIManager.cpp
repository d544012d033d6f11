/*
 * Registers the first UIManager to awake as the shared instance, and passes text writes, username
 * reads and record refreshes on to the widget helpers and RecordLabels.
 */
#include "shell/UIManager.h"

#include "platform/ui/WidgetWrites.h"
#include "shell/RecordLabels.h"

namespace ilavi {

UIManager* UIManager::instance = nullptr;

UIManager::~UIManager() {
    if (instance == this) instance = nullptr;
}

void UIManager::awake() {
    if (!instance) instance = this;
}

void UIManager::setText(GameObject* textObject, const std::string& s) { widget::setText(textObject, s); }

std::string UIManager::getUsername() { return widget::textOf(textUsername); }

void UIManager::setRecordLabels() {
    if (recordLabels) recordLabels->refresh();
}

}  // namespace ilavi
