// The elimination mode's object, its playing screen and its end screen. While a game runs the map
// owns the middle of the screen: back, the remaining count, the prompt and the clock in the top
// band over the Black Sea, zoom at the right edge, skip and OK in the bottom band. The end screen
// (scene/EndPanel) sets the summary beside the mode's leaderboard.
#include <memory>

#include "map/cityScript.h"
#include "map/zoomButtonScript.h"
#include "modes/ChronometerScript.h"
#include "modes/EliminationScript.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Clips.h"
#include "platform/engine/Scene.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scene/EndPanel.h"
#include "scene/ProvinceRingPart.h"
#include "scene/SceneParts.h"
#include "scene/Theme.h"
#include "scene/Widgets.h"
#include "shell/GameManager.h"
#include "shell/UIManager.h"

namespace ilavi {

namespace {

constexpr float kMargin = 24;
constexpr Vec2 kTouch{theme::touchMin, theme::touchMin};
constexpr Vec2 kAnswerButton{300, theme::touchMin};
constexpr float kClockWidth = 300;
// The "+5" rises beside the clock, its plate just left of the clock's however wide the time.
constexpr Vec2 kPenaltySize{150, 96};
constexpr float kPenaltyGap = 12;
constexpr float kPenaltyRise = 48;

// Every label of the playing screen lies over the map, on its plate.
GameObject& label(Scene& scene, GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
                  const std::string& text, float fontSize, Color color, HAlign align = HAlign::Center,
                  bool bold = false) {
    GameObject& o = uiObject(scene, parent, name, anchor, pos, size);
    makePlatedLabel(o, text, fontSize, color, align, bold);
    return o;
}

GameObject& button(Scene& scene, GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
                   const std::string& caption, ButtonStyle style, std::function<void()> onClick,
                   float textSize = theme::buttonTextSize) {
    GameObject& o = uiObject(scene, parent, name, anchor, pos, size);
    makeButton(scene, o, caption, style, std::move(onClick), textSize);
    return o;
}

GameObject& zoomButton(Scene& scene, GameObject& panel, const std::string& name, Vec2 pos, const std::string& caption,
                       bool zoomIn) {
    GameObject& o = uiObject(scene, panel, name, {1, 1}, pos, kTouch);
    auto& zoom = o.addComponent<zoomButtonScript>();
    zoom.zoomIn = zoomIn;
    Button& b = makeButton(scene, o, caption, ButtonStyle::Secondary, nullptr, theme::promptSize);
    b.onDown.addListener([&zoom] { zoom.buttonDown(); });
    b.onUp.addListener([&zoom] { zoom.buttonUp(); });
    return o;
}

// The "+5": resting invisible, it rises out of the clock's row and fades.
AnimatorControllerPtr timePenaltyAnimation() {
    auto c = std::make_shared<AnimatorController>();
    AnimationClip rise = clips::riseAndFade(kPenaltyRise, theme::penaltyRiseSeconds);
    c->addState("idle", clips::endPose(rise));
    c->addState("timePenaltyAnim", rise).next = "idle";
    return c;
}

// A found province's copy: it flashes light and swells about the province's own middle, settles
// in the found colour, and goes, leaving the province beneath marked in that colour.
AnimatorControllerPtr foundAnimation(Color found) {
    AnimationClip pulse = clips::pulse(1.18f, theme::pulseSeconds);
    pulse.color = {{0, theme::foundFlash}, {1, found, Ease::OutQuad}};
    // An offset track of zeros makes the animator hold the copy's place, which the swell then
    // moves so that the middle of the shape stays put while its size changes.
    pulse.position = {{0, {}}, {1, {}}};
    pulse.custom = [keys = pulse.scale](GameObject& o, float t) {
        auto* sprite = o.getComponent<SpriteRenderer>();
        float k = sampleTrack(keys, t).x;
        if (!sprite || k <= 0) return;
        Vec2 middle = sprite->sprite.bounds().center();
        Vec3 scale = o.transform().localScale();
        Vec3 at = o.transform().localPosition();
        float rest = scale.x / k;
        o.transform().setLocalPosition({at.x + middle.x * rest * (1 - k), at.y + middle.y * rest * (1 - k), at.z});
    };
    auto c = std::make_shared<AnimatorController>();
    c->addState("found", pulse).onEnd.push_back([](Animator& a) {
        if (auto* city = a.gameObject().getComponent<cityScript>()) city->destroy();
    });
    return c;
}

void buildPlayingPanel(Scene& scene, GameObject& panel, EliminationScript& mode) {
    GameObject& back = button(scene, panel, "backButton", {0, 1}, {kMargin, -kMargin}, kTouch, "←",
                              ButtonStyle::Secondary, [&mode] { mode.returnMenuButtonPressed(); }, theme::promptSize);
    mode.backButton = &back;
    mode.remainText = &label(scene, panel, "remainText", {0, 1}, {2 * kMargin + theme::touchMin, -kMargin}, {300, 96},
                             "", theme::bodySize, theme::bodyText, HAlign::Left, true);
    mode.cityText = &label(scene, panel, "cityText", {0.5f, 1}, {0, -14}, {1100, 88}, "", theme::promptSize,
                           theme::bodyText, HAlign::Center, true);

    GameObject& clock = label(scene, panel, "chronometer", {1, 1}, {-kMargin, -kMargin}, {kClockWidth, 96}, "00:00:00",
                              theme::bodySize, theme::bodyText, HAlign::Right, true);
    mode.chronometer = &clock.addComponent<ChronometerScript>();

    GameObject& penalty = label(scene, clock, "timePenaltyText", {0, 0.5f}, {-kPenaltyGap, 0}, kPenaltySize, "+5",
                                theme::verdictSize, theme::timePenaltyText, HAlign::Right, true);
    penalty.getComponent<RectTransform>()->pivot = {1, 0.5f};  // its right end at the clock's left
    // The fade is the group's, so the plate's edge goes with its fill and its text; nor does the
    // rising plate catch a tap meant for the map.
    penalty.addComponent<CanvasGroup>().blocksRaycasts = false;
    penalty.addComponent<Animator>(timePenaltyAnimation());
    penalty.setActive(false);
    mode.timePenaltyText = &penalty;

    float row = theme::touchMin + kMargin;
    mode.zoomInButton = &zoomButton(scene, panel, "zoomInButton", {-kMargin, -kMargin - row}, "+", true);
    mode.zoomOutButton = &zoomButton(scene, panel, "zoomOutButton", {-kMargin, -kMargin - 2 * row}, "−", false);

    Vec2 right{-kMargin, kMargin};
    Vec2 left{-(2 * kMargin + kAnswerButton.x), kMargin};
    mode.okButton = &button(scene, panel, "okButton", {1, 0}, right, kAnswerButton, "Tamam", ButtonStyle::Primary,
                            [&mode] { mode.okButtonPressed(); });
    mode.skipButton = &button(scene, panel, "skipButton", {1, 0}, left, kAnswerButton, "Geç", ButtonStyle::Secondary,
                              [&mode] { mode.skipButtonPressed(); });
    mode.endGameButton = &button(scene, panel, "endGameButton", {1, 0}, right, kAnswerButton, "Bitir",
                                 ButtonStyle::Primary, [&mode] { mode.endGameButtonPressed(); });
}

}  // namespace

void buildEliminationScreen(SceneParts& p) {
    Scene& scene = p.scene;
    GameObject& object = scene.createObject("GAMEMODE_Elimination");
    auto& mode = object.addComponent<EliminationScript>();
    mode.eliminatedCityColor = theme::eliminatedProvince;
    mode.outOfTourColor = theme::outOfTourProvince;
    mode.framingSeconds = theme::panelOpenSeconds * 2;
    mode.trueAnim = foundAnimation(theme::eliminatedProvince);
    p.gameManager->GAMEMODE_Elimination = &object;

    GameObject& screens = uiFill(scene, *p.canvas, "EliminationScreen");
    GameObject& panel = uiFill(scene, screens, "panelInGame");
    panel.addComponent<CanvasGroup>();
    mode.panelInGame = &panel;
    mode.foundRing = &buildProvinceRing(p, panel, theme::eliminatedProvince, theme::foundRingSeconds);
    buildPlayingPanel(scene, panel, mode);
    // The map's part of the screen: under the top band, over the answer buttons, beside the back
    // and zoom buttons' columns.
    GameObject& mapArea = uiFill(scene, panel, "mapArea");
    auto* area = mapArea.getComponent<RectTransform>();
    const float side = 2 * kMargin + theme::touchMin, top = kMargin + 96 + kMargin,
                bottom = kMargin + theme::touchMin + kMargin;
    area->sizeDelta = {-2 * side, -(top + bottom)};
    area->anchoredPosition = {0, (bottom - top) / 2};
    mode.mapArea = &mapArea;

    GameObject& end = uiFill(scene, screens, "panelEndGame");
    mode.panelEndGame = &end;
    EndPanel summary = buildEndPanel(scene, end,
                                     {"Tebrikler!", "81 ilin hepsini buldun.",
                                      "Her yanlış cevap süreye 5 saniye ekledi. En iyi süreni geçersen süren "
                                      "liderlik tablosuna yazılır."},
                                     [&mode] { mode.returnMenuButtonPressed(); },
                                     [] { UIManager::instance->playAgainButtonPressed(2); });
    mode.endText = summary.endText;
    mode.endSubtitle = summary.subtitle;
    mode.scrollPanel = summary.scrollPanel;
    mode.loadingText = summary.loadingText;

    end.setActive(false);
    screens.setActive(false);
    object.setActive(false);
}

}  // namespace ilavi
