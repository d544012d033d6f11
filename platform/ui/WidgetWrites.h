// Writes into the widget an object carries, found on it at every call: the small steps through
// which the game sets labels, colours and buttons. An object without that widget is left alone.
#pragma once

#include <string>

#include "platform/engine/Math.h"

namespace ilavi {

class GameObject;
class RectTransform;

namespace widget {

void setText(GameObject* textObject, const std::string& s);
void setRichText(GameObject* textObject, const std::string& s);
void setTextColor(GameObject* textObject, Color color);
void setImageColor(GameObject* imageParent, Color color);
void setButtonInteractable(GameObject* buttonObject, bool b);
// Scrolls the scroll view's content so that target comes to the view's reference height, once
// the canvases are laid out as they will be drawn.
void snapTo(GameObject* scrollView, RectTransform* target);
// The text a plain label shows; empty for an object without one.
std::string textOf(const GameObject* textObject);

}  // namespace widget
}  // namespace ilavi
