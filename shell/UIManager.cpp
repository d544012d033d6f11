/*
 * Keeps the scene's one registered UI controller and writes into widgets for the rest of the game.
 * Callers pass objects, not widgets, and a helper looks up the component it needs and does nothing
 * when the object has none. The object pointer itself must not be null.
 */
#include "shell/UIManager.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"

namespace ilavi {

UIManager* UIManager::instance = nullptr;

UIManager::~UIManager() {
    // Only the registered instance clears the pointer, so destroying a duplicate leaves the first
    // in use.
    if (instance == this) instance = nullptr;
}

void UIManager::awake() {
    if (!instance) instance = this;
}

void UIManager::setText(GameObject* textObject, const std::string& s) {
    if (auto* t = textObject->getComponent<Text>()) t->text = s;
}

void UIManager::setRichText(GameObject* textObject, const std::string& s) {
    if (auto* t = textObject->getComponent<RichText>()) t->text = s;
}

void UIManager::setTextColor(GameObject* textObject, Color color) {
    if (auto* t = textObject->getComponent<Text>()) t->color = color;
}

void UIManager::setImageColor(GameObject* imageParent, Color color) {
    if (auto* i = imageParent->getComponent<Image>()) i->color = color;
}

void UIManager::setButtonInteractable(GameObject* buttonObjext, bool b) {
    if (auto* btn = buttonObjext->getComponent<Button>()) btn->interactable = b;
}

void UIManager::snapTo(GameObject* scrollView, RectTransform* target) {
    auto* view = scrollView->getComponent<ScrollView>();
    if (!view || !target) return;
    // Brings the layout up to date before the view measures target, which may have moved in this
    // frame.
    Canvas::forceUpdateCanvases(scene());
    view->snapTo(*target);
}

std::string UIManager::getUsername() {
    auto* t = textUsername ? textUsername->getComponent<Text>() : nullptr;
    // An empty result means no label, no Text on it, or an empty text.
    return t ? t->text : std::string();
}

}  // namespace ilavi
