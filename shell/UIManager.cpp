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

void UIManager::setRichText(GameObject* textObject, const std::string& s) { widget::setRichText(textObject, s); }

void UIManager::setTextColor(GameObject* textObject, Color color) { widget::setTextColor(textObject, color); }

void UIManager::setImageColor(GameObject* imageParent, Color color) { widget::setImageColor(imageParent, color); }

void UIManager::setButtonInteractable(GameObject* buttonObjext, bool b) { widget::setButtonInteractable(buttonObjext, b); }

void UIManager::snapTo(GameObject* scrollView, RectTransform* target) { widget::snapTo(scrollView, target); }

std::string UIManager::getUsername() { return widget::textOf(textUsername); }

void UIManager::setRecordLabels() {
    if (recordLabels) recordLabels->refresh();
}

}  // namespace ilavi
