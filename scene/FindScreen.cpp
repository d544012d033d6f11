// The find mode's playing screen and its mode object. While a round runs the map owns the
// middle of the screen: the prompt, the countdown bar and the counters sit in the top band over
// the Black Sea, the answer buttons and the verdict in the bottom band over the Mediterranean
// and the empty land south-east of the border, back at top left, zoom at the right edge.
#include <memory>

#include "map/MapAsset.h"
#include "map/zoomButtonScript.h"
#include "modes/ChronometerScript.h"
#include "modes/DailyScript.h"
#include "modes/PracticeScript.h"
#include "modes/SelectionScript.h"
#include "modes/TimerScript.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Clips.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FitToText.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "rules/PracticeWeights.h"
#include "scene/FindEndPanel.h"
#include "scene/ProvinceRingPart.h"
#include "scene/SceneParts.h"
#include "scene/Theme.h"
#include "scene/Widgets.h"
#include "shell/GameManager.h"

namespace ilavi {

namespace {

// A round's allowance and the cost of a wrong answer, in seconds. The allowance shrinks as the
// set grows from the 16 best-known provinces to all 81 and the player is expected to know more;
// the penalty grows so that tapping around costs more: five wrong taps use up an easy round,
// three a medium one, two a hard one.
constexpr float kEasyTime = 15, kEasyPenalty = 3;
constexpr float kMediumTime = 12, kMediumPenalty = 4;
constexpr float kHardTime = 10, kHardPenalty = 5;

constexpr float kMargin = 24;
constexpr Vec2 kTouch{theme::touchMin, theme::touchMin};
constexpr Vec2 kAnswerButton{300, theme::touchMin};
constexpr float kBarWidth = 900, kBarHeight = 30;
// Wide enough for the longest answer on one line, "03(Afyonkarahisar):".
constexpr float kVerdictWidth = 800;

// A bar that fills from the left over a transparent track (the shadow shows through it).
Slider& makeBar(Scene& scene, GameObject& parent, const std::string& name, Color fill) {
    GameObject& o = uiFill(scene, parent, name);
    GameObject& f = uiFill(scene, o, "Fill");
    auto& img = f.addComponent<Image>();
    img.color = fill;
    img.cornerRadius = kBarHeight / 2;
    img.raycastTarget = false;
    auto& s = o.addComponent<Slider>();
    s.fillRect = f.getComponent<RectTransform>();
    s.setValueWithoutNotify(1);
    return s;
}

GameObject& answerButton(SceneParts& p, GameObject& panel, const std::string& name, Vec2 pos, const std::string& caption,
                         ButtonStyle style, std::function<void()> onClick) {
    GameObject& o = uiObject(p.scene, panel, name, {1, 0}, pos, kAnswerButton);
    makeButton(p.scene, o, caption, style, std::move(onClick));
    return o;
}

GameObject& zoomButton(SceneParts& p, GameObject& panel, const std::string& name, Vec2 pos, const std::string& caption,
                       bool zoomIn) {
    GameObject& o = uiObject(p.scene, panel, name, {1, 1}, pos, kTouch);
    auto& zoom = o.addComponent<zoomButtonScript>();
    zoom.zoomIn = zoomIn;
    Button& b = makeButton(p.scene, o, caption, ButtonStyle::Secondary, nullptr, theme::promptSize);
    b.onDown.addListener([&zoom] { zoom.buttonDown(); });
    b.onUp.addListener([&zoom] { zoom.buttonUp(); });
    return o;
}

// The screen's buttons answer the game of find rounds running on it: a scored variant or
// practice.
std::function<void()> onRound(const GameManager* gm, void (FindRound::*press)()) {
    return [gm, press] {
        if (auto* game = dynamic_cast<FindRound*>(gm->script)) (game->*press)();
    };
}

AnimatorControllerPtr wrongAnimation() {
    auto c = std::make_shared<AnimatorController>();
    AnimationClip shake = clips::shake(18, theme::shakeSeconds, 4);
    c->addState("idle", clips::endPose(shake));
    c->addState("wrongAnimation", shake).next = "idle";
    return c;
}

}  // namespace

void buildFindScreen(SceneParts& p) {
    Scene& scene = p.scene;
    GameObject& mode = scene.createObject("GAMEMODE_Selection");
    auto& find = mode.addComponent<SelectionScript>();
    // The daily tour plays by the find mode's times, at its row's difficulty.
    GameObject& dailyMode = scene.createObject("GAMEMODE_Daily");
    auto& daily = dailyMode.addComponent<DailyScript>();
    for (SelectionScript* game : {static_cast<SelectionScript*>(&find), static_cast<SelectionScript*>(&daily)}) {
        game->easyModeMaxTime = kEasyTime;
        game->mediumModeMaxTime = kMediumTime;
        game->hardModeMaxTime = kHardTime;
        game->easyModeTimePenalty = kEasyPenalty;
        game->mediumModeTimePenalty = kMediumPenalty;
        game->hardModeTimePenalty = kHardPenalty;
    }
    p.gameManager->GAMEMODE_Selection = &mode;
    p.gameManager->GAMEMODE_Daily = &dailyMode;
    GameObject& practiceMode = scene.createObject("GAMEMODE_Practice");
    auto& practice = practiceMode.addComponent<PracticeScript>();
    p.gameManager->GAMEMODE_Practice = &practiceMode;
    const GameManager* gm = p.gameManager;

    GameObject& screens = uiFill(scene, *p.canvas, "FindScreen");
    GameObject& panel = uiFill(scene, screens, "panelInGame");
    panel.addComponent<CanvasGroup>();
    find.panelInGame = &panel;
    find.revealRing = &buildProvinceRing(p, panel, colors::yellow, 0);
    // The map's part of the screen: under the prompt and the countdown, over the verdict and
    // the answer buttons, beside the back and zoom buttons' columns.
    GameObject& revealArea = uiFill(scene, panel, "revealArea");
    auto* area = revealArea.getComponent<RectTransform>();
    const float side = 2 * kMargin + theme::touchMin, top = 112 + kBarHeight + kMargin,
                bottom = kMargin + theme::touchMin + 12 + 140 + kMargin;
    area->sizeDelta = {-2 * side, -(top + bottom)};
    area->anchoredPosition = {0, (bottom - top) / 2};
    find.revealArea = &revealArea;
    find.revealGlideSeconds = theme::panelOpenSeconds;
    GameObject& end = uiFill(scene, screens, "panelEndGame");
    find.panelEndGame = &end;
    buildFindEndPanel(scene, end, find);
    GameObject& practiceEnd = uiFill(scene, screens, "panelPracticeEnd");
    find.panelPracticeEnd = &practiceEnd;
    buildPracticeEndPanel(scene, practiceEnd, practice);
    GameObject& dailyEnd = uiFill(scene, screens, "panelDailyEnd");
    buildDailyEndPanel(scene, dailyEnd, daily);
    for (const ProvinceShape& province : p.asset.provinces) practice.provinceAreas.push_back(areaKm2(province.area));

    // Top band: back and score at the left, the prompt over the countdown bar, the clock.
    GameObject& back = uiObject(scene, panel, "backButton", {0, 1}, {kMargin, -kMargin}, kTouch);
    makeButton(scene, back, "←", ButtonStyle::Secondary, onRound(gm, &FindRound::returnMenuButtonPressed), theme::promptSize);
    find.backButton = &back;

    GameObject& points = uiObject(scene, panel, "pointText", {0, 1}, {2 * kMargin + theme::touchMin, -kMargin}, {300, 96});
    makePlatedLabel(points, "", theme::smallSize, theme::bodyText, HAlign::Left, true);
    find.pointText = &points;

    GameObject& prompt = uiObject(scene, panel, "cityText", {0.5f, 1}, {0, -14}, {1100, 88});
    makePlatedLabel(prompt, "", theme::promptSize, theme::bodyText, HAlign::Center, true);
    find.cityText = &prompt;

    GameObject& clock = uiObject(scene, panel, "chronometer", {1, 1}, {-kMargin, -kMargin}, {300, 96});
    makePlatedLabel(clock, "00:00:00", theme::bodySize, theme::bodyText, HAlign::Right, true);
    find.chronometer = &clock.addComponent<ChronometerScript>();

    GameObject& track = uiObject(scene, panel, "timerTrack", {0.5f, 1}, {0, -112}, {kBarWidth, kBarHeight});
    auto& trackImg = track.addComponent<Image>();
    trackImg.color = theme::timerTrack;
    trackImg.cornerRadius = kBarHeight / 2;
    trackImg.outlineColor = theme::panelEdge;
    trackImg.outlineWidth = 2;
    // The bar is the interface's, as a plate is: a tap on it never picks the land beneath.
    Slider& shadow = makeBar(scene, track, "wrongSlider", theme::timerShadow);
    Slider& bar = makeBar(scene, track, "timerBar", theme::timerFill);
    find.timerBar = &bar.gameObject().addComponent<TimerScript>();
    find.timerBar->wrongSlider = &shadow;
    find.timerTrack = &track;

    // Bottom band, right: the verdict and the chosen province over the answer buttons.
    GameObject& verdict = uiObject(scene, panel, "evaluationText", {1, 0}, {-kMargin, kMargin + theme::touchMin + 12},
                                   {kVerdictWidth, 140});
    makePlatedLabel(verdict, "", theme::verdictSize, colors::yellow, HAlign::Right, true);
    // One line or two ("Süre Doldu" over the answer): the plate rises from the bottom with them.
    verdict.getComponent<FitToText>()->fitHeight = true;
    find.evaluationText = &verdict;
    find.wrongAnim = &verdict.addComponent<Animator>(wrongAnimation());
    find.wrongAnim->setEnabled(false);

    GameObject& chosen = uiObject(scene, panel, "showSelectedText", {1, 0},
                                  {-(3 * kMargin + 2 * kAnswerButton.x), kMargin}, {520, theme::touchMin});
    makePlatedLabel(chosen, "", theme::smallSize, theme::bodyText, HAlign::Right);
    find.showSelectedText = &chosen;

    Vec2 right{-kMargin, kMargin};
    Vec2 left{-(2 * kMargin + kAnswerButton.x), kMargin};
    find.okButton = &answerButton(p, panel, "okButton", right, "Tamam", ButtonStyle::Primary, onRound(gm, &FindRound::okButtonPressed));
    find.showButton = &answerButton(p, panel, "showButton", left, "Göster", ButtonStyle::Secondary,
                                    onRound(gm, &FindRound::showButtonPressed));
    find.nextButton = &answerButton(p, panel, "nextButton", right, "Sonraki", ButtonStyle::Primary,
                                    onRound(gm, &FindRound::nextButtonPressed));
    find.endGameButton = &answerButton(p, panel, "endGameButton", right, "Bitir", ButtonStyle::Primary,
                                       onRound(gm, &FindRound::endGameButtonPressed));

    // Right edge under the clock, over the sea north of the eastern border.
    float row = theme::touchMin + kMargin;
    find.zoomInButton = &zoomButton(p, panel, "zoomInButton", {-kMargin, -kMargin - row}, "+", true);
    find.zoomOutButton = &zoomButton(p, panel, "zoomOutButton", {-kMargin, -kMargin - 2 * row}, "−", false);

    practice.shareScreenOf(find);
    daily.shareScreenOf(find);
    daily.panelEndGame = &dailyEnd;
    end.setActive(false);
    practiceEnd.setActive(false);
    dailyEnd.setActive(false);
    screens.setActive(false);
    mode.setActive(false);
    practiceMode.setActive(false);
    dailyMode.setActive(false);
}

}  // namespace ilavi
