// Small builders for the screens: panels, labels, buttons and toggles in the game's one look.
// Positions and sizes are in reference-canvas units (1920×1080).
#pragma once

#include <functional>
#include <string>

#include "platform/engine/Math.h"
#include "platform/ui/FingerLayout.h"
#include "platform/ui/TextLayout.h"

namespace ilavi {

class Scene;
class GameObject;
class RectTransform;
class Text;
class RichText;
class Button;
class Toggle;
class Image;

enum class ButtonStyle { Primary, Secondary };

// A UI object under parent, placed by anchor (a point of the parent, also the element's pivot),
// position from that anchor and size.
GameObject& uiObject(Scene& scene, GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size);
// The same, filling the parent inset by `inset`.
GameObject& uiFill(Scene& scene, GameObject& parent, const std::string& name, float inset = 0);
// A band across the top of the parent, as wide as it and `height` tall (a header, or a scroll
// view's content, which grows downwards).
RectTransform& uiTopBand(Scene& scene, GameObject& parent, const std::string& name, float height);

// The element's placement on a phone (see theme::phoneBelowPoints), which the canvas gives it
// there instead of its own: set what differs.
FingerLayout& onPhone(GameObject& object);

// A dark glass panel.
Image& makePanel(GameObject& object);
// A plain label on an object.
Text& makeLabel(GameObject& object, const std::string& text, float size, Color color, HAlign align = HAlign::Center,
                bool bold = false);
// A label on a panel plate as large as its text, within the object's box (the object placed
// with a fixed size): for texts over the map, which the player may zoom land in under. The
// plate catches the pointer, as a button does.
Text& makePlatedLabel(GameObject& object, const std::string& text, float size, Color color,
                      HAlign align = HAlign::Center, bool bold = false);
RichText& makeRichLabel(GameObject& object, const std::string& text, float size, Color color,
                        HAlign align = HAlign::Center);
// A filled button whose child 0 carries its caption.
Button& makeButton(Scene& scene, GameObject& object, const std::string& caption, ButtonStyle style,
                   std::function<void()> onClick = nullptr, float textSize = 40);
// A toggle with a check box at its left and a caption; child 0 carries the caption.
Toggle& makeToggle(Scene& scene, GameObject& object, const std::string& caption);

}  // namespace ilavi
