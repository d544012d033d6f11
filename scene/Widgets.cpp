/*
 * Builds UI pieces by adding components to scene objects and handing back references, so a caller
 * can go on adjusting what it gets. The placement helpers create a child that already carries its
 * RectTransform; the make helpers then dress an object the caller supplies, taking colours and
 * radii from the theme. Composite widgets reuse the simpler helpers for their captions and inner
 * parts. Placement comes before dressing: a plated label reads the size its object was given.
 */
#include "scene/Widgets.h"

#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/FingerLayout.h"
#include "platform/ui/FitToText.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "scene/Theme.h"

namespace ilavi {

GameObject& uiObject(Scene& scene, GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size) {
    GameObject& o = scene.createObject(name, &parent);
    o.addComponent<RectTransform>().place(anchor, position, size);
    return o;
}

GameObject& uiFill(Scene& scene, GameObject& parent, const std::string& name, float inset) {
    GameObject& o = scene.createObject(name, &parent);
    o.addComponent<RectTransform>().stretch(inset);
    return o;
}

// The anchors span the parent's top edge, so a sizeDelta width of 0 means exactly the parent's
// width. With the pivot on the top edge, a larger height extends the band downwards while its top
// stays put.
RectTransform& uiTopBand(Scene& scene, GameObject& parent, const std::string& name, float height) {
    auto& r = scene.createObject(name, &parent).addComponent<RectTransform>();
    r.anchorMin = {0, 1};
    r.anchorMax = {1, 1};
    r.pivot = {0.5f, 1};
    r.sizeDelta = {0, height};
    return r;
}

// Returns the layout already on the object if there is one, so repeated calls adjust one phone
// placement instead of adding a second.
FingerLayout& onPhone(GameObject& object) {
    if (auto* f = object.getComponent<FingerLayout>()) return *f;
    return object.addComponent<FingerLayout>();
}

Image& makePanel(GameObject& object) {
    auto& img = object.addComponent<Image>();
    img.color = theme::panel;
    img.cornerRadius = theme::panelRadius;
    img.outlineColor = theme::panelEdge;
    img.outlineWidth = 2;
    return img;
}

Text& makeLabel(GameObject& object, const std::string& text, float size, Color color, HAlign align, bool bold) {
    auto& t = object.addComponent<Text>();
    t.text = text;
    t.fontSize = size;
    t.color = color;
    t.align = align;
    t.bold = bold;
    return t;
}

Text& makePlatedLabel(GameObject& object, const std::string& text, float size, Color color, HAlign align,
                      bool bold) {
    makePanel(object);  // first, so the text paints over it
    Text& t = makeLabel(object, text, size, color, align, bold);
    t.padding = theme::platePadding;
    // The box's size is read here, so the object must already have a RectTransform with its final
    // fixed size.
    object.addComponent<FitToText>().maxSize = object.getComponent<RectTransform>()->sizeDelta;
    return t;
}

RichText& makeRichLabel(GameObject& object, const std::string& text, float size, Color color, HAlign align) {
    auto& t = object.addComponent<RichText>();
    t.text = text;
    t.fontSize = size;
    t.color = color;
    t.align = align;
    return t;
}

Button& makeButton(Scene& scene, GameObject& object, const std::string& caption, ButtonStyle style,
                   std::function<void()> onClick, float textSize) {
    auto& img = object.addComponent<Image>();
    img.color = style == ButtonStyle::Primary ? theme::primary : theme::secondary;
    img.cornerRadius = theme::buttonRadius;
    auto& b = object.addComponent<Button>();
    // An empty onClick registers nothing; the caller can add a listener to the returned button
    // later.
    if (onClick) b.onClick.addListener(std::move(onClick));
    // Created before any other child here, so the caption is child 0 provided the object came
    // without children.
    GameObject& label = uiFill(scene, object, "Text", 8);
    makeLabel(label, caption, textSize, style == ButtonStyle::Primary ? theme::primaryText : theme::secondaryText,
              HAlign::Center, true);
    return b;
}

Toggle& makeToggle(Scene& scene, GameObject& object, const std::string& caption) {
    auto& hit = object.addComponent<Image>();
    hit.color = {0, 0, 0, 0};  // the whole row takes the press
    // These placement values are provisional: the lines below stretch the label across the row.
    GameObject& label = uiObject(scene, object, "Label", {1, 0.5f}, {0, 0}, {0, 0});
    label.getComponent<RectTransform>()->anchorMin = {0, 0};
    label.getComponent<RectTransform>()->anchorMax = {1, 1};
    label.getComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    // Narrowing by 110 and shifting the centre by 55 moves only the left edge. In a row 600 wide
    // the label runs from 110 to 600, clear of the box, which spans 10 to 82.
    label.getComponent<RectTransform>()->sizeDelta = {-110, 0};
    label.getComponent<RectTransform>()->anchoredPosition = {55, 0};
    makeLabel(label, caption, theme::bodySize, theme::bodyText, HAlign::Left);
    GameObject& box = uiObject(scene, object, "Box", {0, 0.5f}, {10, 0}, {72, 72});
    auto& boxImg = box.addComponent<Image>();
    boxImg.color = theme::secondary;
    boxImg.cornerRadius = 14;
    boxImg.outlineColor = theme::panelEdge;
    boxImg.outlineWidth = 2;
    // Box and mark stay out of raycasts, so a press on them lands on the row's own image, beside
    // the Toggle.
    boxImg.raycastTarget = false;
    // An inset of 14 on each side leaves a 44-unit mark in the 72-unit box.
    GameObject& check = uiFill(scene, box, "Checkmark", 14);
    auto& mark = check.addComponent<Image>();
    mark.color = theme::primary;
    mark.cornerRadius = 8;
    mark.raycastTarget = false;
    auto& t = object.addComponent<Toggle>();
    t.graphic = &mark;
    return t;
}

}  // namespace ilavi
