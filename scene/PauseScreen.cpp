// The pause panel the find and elimination modes open when the player leaves a running game:
// go on playing, or end the game and go back to the menu. It dims whatever lies beneath.
#include "platform/anim/Animator.h"
#include "platform/anim/Clips.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Image.h"
#include "scene/SceneParts.h"
#include "scene/Theme.h"
#include "scene/Widgets.h"
#include "shell/BackgroundScript.h"
#include "shell/UIManager.h"

namespace ilavi {

void buildPauseScreen(SceneParts& parts) {
    Scene& scene = parts.scene;
    UIManager& ui = *parts.uiManager;

    GameObject& panel = uiFill(scene, *parts.canvas, "panelPause");
    ui.panelPause = &panel;
    // Takes every press that misses the card, so nothing beneath reacts while paused.
    panel.addComponent<Image>().color = Color::rgb(0x000000, 0.45f);

    const float width = 820, inner = width - 96;
    GameObject& card = uiObject(scene, panel, "pauseCard", {0.5f, 0.5f}, {0, 0}, {width, 500});
    makePanel(card);
    card.addComponent<Animator>(clips::single("buttonAnimation", clips::pop(theme::buttonPopSeconds)));
    card.addComponent<startAnimOnEnabled>();
    makeLabel(uiObject(scene, card, "pauseTitle", {0.5f, 1}, {0, -40}, {inner, 76}), "Oyun Duraklatıldı",
              theme::verdictSize, theme::bodyText, HAlign::Center, true);
    makeLabel(uiObject(scene, card, "pauseHint", {0.5f, 1}, {0, -124}, {inner, 88}),
              "Kaldığın yerden devam edebilir ya da oyunu bitirip ana menüye dönebilirsin.", theme::smallSize,
              theme::mutedText);

    GameObject& resume = uiObject(scene, card, "continueButton", {0.5f, 0}, {0, 40 + theme::touchMin + theme::touchGap},
                                  {inner, theme::touchMin});
    makeButton(scene, resume, "Devam Et", ButtonStyle::Primary, [&ui] { ui.pausePanelContinue(); });
    GameObject& toMenu = uiObject(scene, card, "returnMenuButton", {0.5f, 0}, {0, 40}, {inner, theme::touchMin});
    makeButton(scene, toMenu, "Ana Menüye Dön", ButtonStyle::Secondary, [&ui] { ui.returnMenuButtonPressed(); });

    panel.setActive(false);
}

}  // namespace ilavi
