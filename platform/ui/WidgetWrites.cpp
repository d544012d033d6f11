/*
 * Looks up one kind of widget on the given object and writes to it, or does nothing when there is
 * none. The writers use the object pointer unchecked, so it must not be null; textOf accepts null.
 */
#include "platform/ui/WidgetWrites.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"

namespace ilavi::widget {

void setText(GameObject* textObject, const std::string& s) {
    if (auto* t = textObject->getComponent<Text>()) t->text = s;
}

// Asks for RichText itself, so a plain Text is left alone and does not receive markup.
void setRichText(GameObject* textObject, const std::string& s) {
    if (auto* t = textObject->getComponent<RichText>()) t->text = s;
}

void setTextColor(GameObject* textObject, Color color) {
    if (auto* t = textObject->getComponent<Text>()) t->color = color;
}

void setImageColor(GameObject* imageParent, Color color) {
    if (auto* i = imageParent->getComponent<Image>()) i->color = color;
}

void setButtonInteractable(GameObject* buttonObject, bool b) {
    if (auto* btn = buttonObject->getComponent<Button>()) btn->interactable = b;
}

void snapTo(GameObject* scrollView, RectTransform* target) {
    auto* view = scrollView->getComponent<ScrollView>();
    if (!view || !target) return;
    // Layout must come first: the snap reads positions, and rows just added or resized would not
    // have their final ones yet.
    Canvas::forceUpdateCanvases(scrollView->scene());
    view->snapTo(*target);
}

std::string textOf(const GameObject* textObject) {
    const auto* t = textObject ? textObject->getComponent<Text>() : nullptr;
    return t ? t->text : std::string();
}

}  // namespace ilavi::widget
