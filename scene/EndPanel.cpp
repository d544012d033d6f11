#include "scene/EndPanel.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ShrinkTextToFit.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "scene/LeaderboardList.h"
#include "scene/Theme.h"
#include "scene/Widgets.h"
#include "shell/ShareButtonScript.h"

namespace ilavi {

namespace {

constexpr float kMargin = 24;
// The summary card and the leaderboard side by side, centred a little low so that the list's
// heading clears the back button's row.
constexpr Vec2 kCardSize{680, 800};
constexpr Vec2 kListSize{960, 800};
constexpr float kGap = 40;
constexpr float kDrop = -50;
constexpr float kSummaryLargest = theme::verdictSize;
constexpr float kSummarySmallest = theme::bodySize;
constexpr float kSummaryTop = 256;  // below the card's top edge
constexpr float kNoteHeight = 100;
constexpr float kFootPad = 40;  // below the play-again button
constexpr float kShareWidth = 230;  // Paylaş, at the right of the play-again button
// On a phone the canvas is about 850 units tall: the card is not lowered, the list is shorter
// under its heading, and both move right of the back button.
constexpr float kPhoneListWidth = 900;
constexpr float kPhoneListHeight = 700;
constexpr float kPhoneListDrop = -40;
constexpr float kPhoneShift = 70;

}  // namespace

EndPanel buildEndPanel(Scene& scene, GameObject& end, const EndPanelTexts& texts, std::function<void()> onBack,
                       std::function<void()> onPlayAgain) {
    EndPanel panel;
    end.addComponent<Image>().color = theme::scrim;
    GameObject& back = uiObject(scene, end, "endBackButton", {0, 1}, {kMargin, -kMargin},
                                {theme::touchMin, theme::touchMin});
    makeButton(scene, back, "←", ButtonStyle::Secondary, std::move(onBack), theme::promptSize);

    const float total = texts.leaderboard ? kCardSize.x + kGap + kListSize.x : kCardSize.x;
    const float left = -total / 2;
    GameObject& card = uiObject(scene, end, "summaryCard", {0.5f, 0.5f}, {left + kCardSize.x / 2, kDrop}, kCardSize);
    const float phoneLeft = -(texts.leaderboard ? kCardSize.x + kGap + kPhoneListWidth : kCardSize.x) / 2 + kPhoneShift;
    onPhone(card).anchoredPosition = Vec2{phoneLeft + kCardSize.x / 2, 0};
    makePanel(card);
    const float inner = kCardSize.x - 96;
    auto label = [&](const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size, const std::string& text, float fontSize,
                     Color color, HAlign align, bool bold) -> Text& {
        return makeLabel(uiObject(scene, card, name, anchor, pos, size), text, fontSize, color, align, bold);
    };
    label("summaryTitle", {0.5f, 1}, {0, -56}, {inner, 90}, texts.title, theme::titleSize, theme::bodyText,
          HAlign::Center, true);
    // Room for a second line above the rule, for a region's name.
    Text& subtitle = label("summarySubtitle", {0.5f, 1}, {0, -156}, {inner, 72}, texts.subtitle, theme::smallSize,
                           theme::mutedText, HAlign::Center, false);
    subtitle.valign = VAlign::Top;
    panel.subtitle = &subtitle.gameObject();
    uiObject(scene, card, "summaryRule", {0.5f, 1}, {0, -232}, {inner, 2}).addComponent<Image>().color = theme::panelEdge;
    // At the card's foot the play-again button and Paylaş, the note over them; the summary
    // scrolls in the window between the line and the note.
    const float againWidth = texts.share ? inner - kShareWidth - theme::touchGap : inner;
    GameObject& again = uiObject(scene, card, "playAgainButton", {0.5f, 0}, {(againWidth - inner) / 2, kFootPad},
                                 {againWidth, theme::touchMin});
    makeButton(scene, again, "Tekrar Oyna", ButtonStyle::Primary, std::move(onPlayAgain));
    const float noteBottom = kFootPad + theme::touchMin + theme::touchGap;
    const float window = kCardSize.y - kSummaryTop - noteBottom - kNoteHeight - 16;
    GameObject& scroll = uiObject(scene, card, "summaryScroll", {0.5f, 1}, {0, -kSummaryTop}, {inner, window});
    auto& view = scroll.addComponent<ScrollView>();
    GameObject& viewport = uiFill(scene, scroll, "Viewport");
    viewport.addComponent<Image>().color = {0, 0, 0, 0};  // the empty part takes a drag too
    view.viewport = viewport.getComponent<RectTransform>();
    auto& c = uiTopBand(scene, viewport, "Content", window);
    GameObject& content = c.gameObject();
    content.addComponent<VerticalLayoutGroup>();
    view.content = &c;

    GameObject& summaryObject = uiTopBand(scene, content, "endText", window).gameObject();
    Text& summary = makeLabel(summaryObject, "", kSummaryLargest, theme::bodyText, HAlign::Left, true);
    summary.valign = VAlign::Top;
    // Most summaries are three short lines, but after a hard game in which the answer was shown
    // again and again the list of missed provinces runs to dozens of names.
    auto& fit = summaryObject.addComponent<ShrinkTextToFit>();
    fit.largest = kSummaryLargest;
    fit.smallest = kSummarySmallest;
    fit.windowHeight = window;
    fit.view = &view;
    panel.endText = &summaryObject;
    Text& note = label("summaryNote", {0.5f, 0}, {0, noteBottom}, {inner, kNoteHeight}, texts.note, theme::smallSize,
                       theme::mutedText, HAlign::Center, false);
    panel.note = &note.gameObject();
    if (texts.share) {
        // What became of a share takes the note's place for a moment.
        GameObject& share = uiObject(scene, card, "shareButton", {0.5f, 0}, {(inner - kShareWidth) / 2, kFootPad},
                                     {kShareWidth, theme::touchMin});
        auto& script = share.addComponent<ShareButtonScript>();
        makeButton(scene, share, "Paylaş", ButtonStyle::Secondary, [&script] { script.shareButtonPressed(); });
        Text& status = label("shareStatus", {0.5f, 0}, {0, noteBottom}, {inner, kNoteHeight}, "", theme::bodySize,
                             theme::bodyText, HAlign::Center, true);
        status.gameObject().setActive(false);
        script.statusText = &status.gameObject();
        script.makesRoom = &note.gameObject();
    }

    if (!texts.leaderboard) return panel;
    const float listX = left + kCardSize.x + kGap + kListSize.x / 2;
    const float phoneListX = phoneLeft + kCardSize.x + kGap + kPhoneListWidth / 2;
    GameObject& heading = uiObject(scene, end, "leaderboardTitle", {0.5f, 0.5f}, {listX, kDrop + kListSize.y / 2 + 48},
                                   {kListSize.x, 64});
    makeLabel(heading, "Liderlik Tablosu", theme::verdictSize, theme::bodyText, HAlign::Left, true);
    FingerLayout& phoneHeading = onPhone(heading);
    phoneHeading.anchoredPosition = Vec2{phoneListX, kPhoneListDrop + kPhoneListHeight / 2 + 48};
    phoneHeading.sizeDelta = Vec2{kPhoneListWidth, 64};
    LeaderboardList list = buildLeaderboardList(scene, end, {0.5f, 0.5f}, {listX, kDrop}, kListSize);
    FingerLayout& phoneList = onPhone(*list.root);
    phoneList.anchoredPosition = Vec2{phoneListX, kPhoneListDrop};
    phoneList.sizeDelta = Vec2{kPhoneListWidth, kPhoneListHeight};
    panel.scrollPanel = list.scrollPanel;
    panel.loadingText = list.loadingText;
    return panel;
}

}  // namespace ilavi
