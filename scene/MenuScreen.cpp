// The main menu and its settings panel. The menu shows the game's name and the username at the
// top, one card per kind of play in the middle (the explorer with practice, the two find modes
// with their three difficulties, the elimination mode over the whole country or a region of
// the player's choice) with the best score and time beside each start button, and the
// leaderboard, statistics, settings, rating and exit buttons at the bottom.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/assets/Assets.h"
#include "platform/anim/Clips.h"
#include "platform/engine/Scene.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/system/SystemServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "scene/SceneParts.h"
#include "scene/Theme.h"
#include "scene/Widgets.h"
#include "shell/BackKeyButton.h"
#include "shell/BackgroundScript.h"
#include "shell/DailyPanel.h"
#include "shell/GameManager.h"
#include "shell/MenuNotice.h"
#include "shell/PanelButtonScript.h"
#include "shell/PlayChooser.h"
#include "shell/StartGameButton.h"
#include "shell/RecordLabels.h"
#include "shell/UIManager.h"

namespace ilavi {

namespace {

// Layout on the reference canvas.
constexpr float kMargin = 56;
constexpr float kCardHeight = 600;
constexpr float kCardGap = 24;
constexpr float kExplorerCardWidth = 340;
constexpr float kModeCardWidth = 466;
constexpr float kCardPad = 28;
constexpr float kRowTop = 232;  // first start button's top, from the card's top
constexpr float kRowStep = theme::touchMin + theme::touchGap;
constexpr float kFindButtonWidth = 170;
constexpr float kEliminationButtonWidth = 212;
// On a phone the canvas is about 850 units tall: the title with the subtitle close under it and
// the name in one band at the top, the cards under it, the buttons close to the bottom edge;
// the settings card at the right, clear of the title and subtitle.
constexpr float kPhoneMargin = 16;
constexpr float kPhoneChipHeight = 112;
constexpr float kPhoneCardsTop = kPhoneMargin + kPhoneChipHeight + 8;
constexpr float kPhoneButtonsBottom = 8;
const char* const kNoTimeYet = "<sprite=0> --:--:--";
// The daily tour's panel: right of the subtitle's end, left of the name's panel.
constexpr float kDailyLeft = 540;
constexpr Vec2 kDailySize{500, 128};
constexpr float kPhoneDailyLeft = 500;
constexpr float kDailyPad = 16;
constexpr float kDailyButtonWidth = 120;

// The stopwatch drawn before every best time: a ring with a crown and a hand, in the accent
// colour, smoothed at its edges.
PicturePtr stopwatchPicture() {
    // Each pixel gets a signed distance d to the drawing, negative inside it: the distance to a
    // circle or a line less half the stroke's width. The smallest d over the parts belongs to
    // their union, so a further part is one more std::min. y grows downwards, with the crown at 5
    // and the ring's centre at 36.
    constexpr int n = 64;
    auto pic = std::make_shared<Picture>();
    pic->width = n;
    pic->height = n;
    pic->pixels.resize(static_cast<std::size_t>(n * n));
    const float cx = 32, cy = 36, r = 22, ring = 4.5f;
    auto segment = [](float px, float py, float ax, float ay, float bx, float by) {
        float vx = bx - ax, vy = by - ay, wx = px - ax, wy = py - ay;
        // t is the place of the nearest point along the segment, 0 at a and 1 at b. The clamp
        // keeps that point between the ends, which rounds the tips of the stroke. The two ends
        // must differ, or this divides by zero.
        float t = std::clamp((wx * vx + wy * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
        float dx = wx - vx * t, dy = wy - vy * t;
        return std::sqrt(dx * dx + dy * dy);
    };
    const Color c = theme::primary;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            // With r 22 and a ring 4.5 thick, d is negative between 19.75 and 24.25 from the
            // centre.
            float d = std::abs(std::hypot(px - cx, py - cy) - r) - ring / 2;       // the ring
            d = std::min(d, segment(px, py, cx, cy - r, cx, 6) - 3.0f);             // the stem
            d = std::min(d, segment(px, py, cx - 7, 5, cx + 7, 5) - 3.5f);          // the crown
            d = std::min(d, segment(px, py, cx + 16, cy - 20, cx + 20, cy - 24) - 2.5f);  // the side button
            d = std::min(d, segment(px, py, cx, cy, cx + 9, cy - 11) - 2.5f);       // the hand
            // The edge fades over one pixel: d of -0.5 or less is full cover, 0 is half, 0.5 or
            // more is none. A pixel 24.5 from the centre, away from the other parts, has d = 2.5 -
            // 2.25 = 0.25, which gives cover 0.25 and alpha 64.
            float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
            auto a = static_cast<std::uint32_t>(std::lround(cover * 255));
            auto ch = [](float v) { return static_cast<std::uint32_t>(std::lround(v * 255)); };
            // Packed as red, green, blue and alpha from the top byte down. The colour is the same
            // in every pixel and only alpha varies. Its parts must lie between 0 and 1, since a
            // larger one would spill into the byte above its own.
            pic->pixels[static_cast<std::size_t>(y * n + x)] = (ch(c.r) << 24) | (ch(c.g) << 16) | (ch(c.b) << 8) | a;
        }
    return pic;
}

// An object of the canvas by name, shown or hidden (Scene::find sees only shown ones).
GameObject* findUnder(GameObject& root, const std::string& name) {
    // Depth first, a child before its own children, so the first match in that order wins when
    // names repeat. The root itself is not tested, and null means that nothing below it has the
    // name.
    for (GameObject* c : root.children()) {
        if (c->name() == name) return c;
        if (GameObject* f = findUnder(*c, name)) return f;
    }
    return nullptr;
}

struct MenuBuilder {
    SceneParts& parts;
    Scene& scene = parts.scene;
    UIManager& ui = *parts.uiManager;
    const ScoredModes& modes = parts.gameManager->scoredModes;
    PicturePtr stopwatch = stopwatchPicture();

    Text& label(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size, const std::string& text,
                float fontSize, Color color, HAlign align = HAlign::Left, bool bold = false) {
        return makeLabel(uiObject(scene, parent, name, anchor, pos, size), text, fontSize, color, align, bold);
    }

    GameObject& button(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
                       const std::string& caption, ButtonStyle style, std::function<void()> onClick,
                       float textSize = theme::buttonTextSize) {
        GameObject& o = uiObject(scene, parent, name, anchor, pos, size);
        makeButton(scene, o, caption, style, std::move(onClick), textSize);
        return o;
    }

    GameObject& startButton(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& caption,
                            int category, int mode, float textSize = theme::buttonTextSize) {
        GameObject& o = uiObject(scene, parent, name, {0, 1}, pos, size);
        // The component sits on the button's own object and holds what a press starts. Category 0
        // is the explorer, 1 the find modes and practice, 2 elimination; mode tells the entries of
        // one category apart.
        auto& start = o.addComponent<StartGameButton>();
        start.category = category;
        start.mode = mode;
        makeButton(scene, o, caption, ButtonStyle::Primary, [&start] { start.buttonPressed(); }, textSize);
        return o;
    }

    GameObject& timeLabel(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size) {
        GameObject& o = uiObject(scene, parent, name, {0, 1}, pos, size);
        RichText& t = makeRichLabel(o, kNoTimeYet, theme::smallSize, theme::bodyText, HAlign::Left);
        t.valign = VAlign::Middle;
        t.wrap = false;
        // One picture serves all the time labels; it is drawn once, when the builder is made.
        t.sprites = {stopwatch};
        return o;
    }

    GameObject& card(GameObject& parent, const std::string& name, float x, float width, const std::string& heading,
                     const std::string& description) {
        GameObject& c = uiObject(scene, parent, name, {0, 1}, {x, 0}, {width, kCardHeight});
        makePanel(c);
        float inner = width - 2 * kCardPad;
        // The children's names grow from the card's name. cards() relies on this when it looks up
        // "explorerCardDescription".
        label(c, name + "Heading", {0, 1}, {kCardPad, -26}, {inner, 52}, heading, theme::buttonTextSize,
              theme::bodyText, HAlign::Left, true);
        Text& d = label(c, name + "Description", {0, 1}, {kCardPad, -84}, {inner, 104}, description, theme::smallSize,
                        theme::mutedText);
        d.valign = VAlign::Top;
        return c;
    }

    // One find variant on its card: its start button, then the best score over the best time.
    void findRow(GameObject& c, int row, const ScoredMode& v) {
        float y = -kRowTop - static_cast<float>(row) * kRowStep;
        startButton(c, "startFind" + std::to_string(v.mode), {kCardPad, y}, {kFindButtonWidth, theme::touchMin},
                    std::string(v.caption), 1, v.mode);
        float x = kCardPad + kFindButtonWidth + theme::touchGap;
        Vec2 size{kModeCardWidth - x - kCardPad, 44};
        GameObject& score = uiObject(scene, c, std::string(v.scoreLabel), {0, 1}, {x, y - 4}, size);
        makeLabel(score, "0/" + std::to_string(v.rounds), theme::bodySize, theme::bodyText, HAlign::Left, true);
        ui.recordLabels->add(v.scoreLabel, &score);
        ui.recordLabels->add(v.timeLabel, &timeLabel(c, std::string(v.timeLabel), {x, y - 50}, {size.x, 42}));
    }

    // Each find variant on the card of what it asks, in the table's order.
    void findRows(GameObject& card, const AskTrait& asks) {
        int row = 0;
        for (const ScoredMode* v : modes.of(1))
            if (v->asks == &asks) findRow(card, row++, *v);
    }

    // What the find rows ask, each once, in the table's order: one card each.
    std::vector<const AskTrait*> findCards() const {
        std::vector<const AskTrait*> out;
        for (const ScoredMode* v : modes.of(1))
            if (std::find(out.begin(), out.end(), v->asks) == out.end()) out.push_back(v->asks);
        return out;
    }

    // The elimination rows grouped by where they play, in the table's order: the whole country
    // (a row without a region) first, then each region's tours, by name and by plate.
    std::vector<std::vector<const ScoredMode*>> eliminationPlaces() const {
        std::vector<std::vector<const ScoredMode*>> places;
        for (const ScoredMode* m : modes.of(2)) {
            auto at = std::find_if(places.begin(), places.end(), [m](const auto& p) { return p[0]->region == m->region; });
            if (at == places.end())
                places.push_back({m});
            else
                at->push_back(m);
        }
        return places;
    }

    // The elimination card: a chooser of where to play at its foot, and two start buttons with
    // their best times that follow it; the heading and description too.
    void eliminationCard(GameObject& row, float x) {
        GameObject& c = card(row, "eliminationCard", x, kModeCardWidth, "Eliminasyon", "");
        const float recordX = kCardPad + kEliminationButtonWidth + theme::touchGap;
        columnLegend(c, "eliminationCard", "Sorulan", recordX, "En iyi süre");
        auto& chooser = c.addComponent<PlayChooser>();
        chooser.headingLabel = findUnder(c, "eliminationCardHeading");
        chooser.descriptionLabel = findUnder(c, "eliminationCardDescription");

        const auto places = eliminationPlaces();
        std::size_t buttons = 0;
        for (const auto& place : places) buttons = std::max(buttons, place.size());
        for (std::size_t i = 0; i < buttons; ++i) {
            const float y = -kRowTop - static_cast<float>(i) * kRowStep;
            GameObject& b = startButton(c, "startElimination" + std::to_string(i + 1), {kCardPad, y},
                                        {kEliminationButtonWidth, theme::touchMin}, "", 2, 0, theme::bodySize);
            chooser.startButtons.push_back(b.getComponent<StartGameButton>());
        }
        for (const auto& place : places) {
            const std::string_view region = place[0]->region;
            PlayChooser::Choice choice;
            choice.name = region.empty() ? "Tüm Türkiye" : std::string(region);
            choice.heading = region.empty() ? "Eliminasyon" : "Bölge Turu";
            choice.description = region.empty()
                                     ? "81 ilin hepsini en kısa sürede bul. Her yanlış cevap +5 saniye."
                                     : "Bölgenin " + std::to_string(place[0]->rounds) +
                                           " ilini en kısa sürede bul. Her yanlış cevap +5 saniye.";
            for (std::size_t i = 0; i < place.size(); ++i) {
                const ScoredMode& m = *place[i];
                choice.modes.push_back(m.mode);
                choice.captions.emplace_back(m.caption);
                const float y = -kRowTop - static_cast<float>(i) * kRowStep;
                GameObject& time =
                    timeLabel(c, std::string(m.timeLabel), {recordX, y - 27}, {kModeCardWidth - recordX - kCardPad, 42});
                ui.recordLabels->add(m.timeLabel, &time);
                choice.records.push_back(&time);
            }
            chooser.choices.push_back(std::move(choice));
        }

        // At the card's foot: the place between two arrows that step through the places.
        const float y = -(kCardHeight - kCardPad - theme::touchMin);
        const Vec2 arrow{theme::touchMin, theme::touchMin};
        button(c, "placePrevious", {0, 1}, {kCardPad, y}, arrow, "‹", ButtonStyle::Secondary,
               [&chooser] { chooser.previous(); }, theme::promptSize);
        button(c, "placeNext", {0, 1}, {kModeCardWidth - kCardPad - arrow.x, y}, arrow, "›", ButtonStyle::Secondary,
               [&chooser] { chooser.next(); }, theme::promptSize);
        // The name is no target: it may come close to the arrows, and take two lines.
        const float nameX = kCardPad + arrow.x + 8;
        Text& name = label(c, "placeName", {0, 1}, {nameX, y}, {kModeCardWidth - 2 * nameX, theme::touchMin}, "",
                           theme::bodySize, theme::bodyText, HAlign::Center);
        chooser.nameLabel = &name.gameObject();
        chooser.choose(0);
    }

    void columnLegend(GameObject& c, const std::string& name, const std::string& left, float rightX,
                      const std::string& right) {
        // The legend's top is at -232 + 44 = -188 and it is 34 high, which leaves 10 above the
        // first row. rightX has to be the x at which the rows put their records, or the title
        // stands off its column.
        label(c, name + "Legend", {0, 1}, {kCardPad, -kRowTop + 44}, {200, 34}, left, theme::smallSize, theme::mutedText);
        label(c, name + "LegendRecord", {0, 1}, {rightX, -kRowTop + 44}, {kModeCardWidth - rightX - kCardPad, 34}, right,
              theme::smallSize, theme::mutedText);
    }

    void topBand(GameObject& menu) {
        Text& title = label(menu, "menuTitle", {0, 1}, {kMargin + 8, -28}, {700, 96}, "İl Avı", theme::titleSize,
                            theme::bodyText, HAlign::Left, true);
        FingerLayout& phoneTitle = onPhone(title.gameObject());
        phoneTitle.anchoredPosition = Vec2{kPhoneMargin + 8, -12};
        phoneTitle.sizeDelta = Vec2{700, 84};
        Text& subtitle = label(menu, "menuSubtitle", {0, 1}, {kMargin + 12, -120}, {900, 40},
                               "Türkiye'nin 81 ilini haritada bul", theme::smallSize, theme::mutedText);
        FingerLayout& phoneSubtitle = onPhone(subtitle.gameObject());
        phoneSubtitle.anchoredPosition = Vec2{kPhoneMargin + 12, -96};
        phoneSubtitle.sizeDelta = Vec2{560, 36};
    }

    void usernameChip(GameObject& mainMenu) {
        GameObject& chip = uiObject(scene, mainMenu, "usernamePanel", {1, 1}, {-kMargin, -28}, {800, 128});
        FingerLayout& phoneChip = onPhone(chip);
        phoneChip.anchoredPosition = Vec2{-kPhoneMargin, -kPhoneMargin};
        phoneChip.sizeDelta = Vec2{800, kPhoneChipHeight};
        makePanel(chip);
        Text& caption = label(chip, "usernameCaption", {0, 1}, {28, -14}, {400, 36}, "Kullanıcı Adı", theme::smallSize,
                              theme::mutedText);
        onPhone(caption.gameObject()).anchoredPosition = Vec2{28, -8};
        // Wide enough for a name of sixteen letters, the most the editor counts.
        GameObject& name = uiObject(scene, chip, "textUsername", {0, 0}, {28, 16}, {500, 60});
        onPhone(name).anchoredPosition = Vec2{28, 8};
        Text& t = makeLabel(name, "", theme::bodySize, theme::bodyText, HAlign::Left, true);
        t.wrap = false;
        ui.textUsername = &name;
        button(chip, "usernameButton", {1, 0.5f}, {-16, 0}, {236, theme::touchMin}, "Değiştir", ButtonStyle::Secondary,
               [&ui = ui] { ui.enableUsernamePanel(); });
    }

    // The daily tour in the top band, between the subtitle and the name: its heading, today's
    // result or that it waits, the streak, and its start button.
    void dailyPanel(GameObject& mainMenu) {
        const ScoredMode* daily = nullptr;
        for (const ScoredMode* row : modes.of(3)) daily = row;
        if (!daily) return;
        GameObject& plate = uiObject(scene, mainMenu, "dailyPanel", {0, 1}, {kDailyLeft, -28}, kDailySize);
        FingerLayout& phone = onPhone(plate);
        phone.anchoredPosition = Vec2{kPhoneDailyLeft, -kPhoneMargin};
        phone.sizeDelta = Vec2{kDailySize.x, kPhoneChipHeight};
        makePanel(plate);
        const float column = kDailySize.x - kDailyButtonWidth - 3 * kDailyPad;
        Text& heading = label(plate, "dailyHeading", {0, 1}, {kDailyPad, -8}, {column, 40},
                              std::string(daily->leaderboardLabel), theme::bodySize, theme::bodyText, HAlign::Left, true);
        onPhone(heading.gameObject()).anchoredPosition = Vec2{kDailyPad, -4};
        auto line = [&](const std::string& name, float y, float phoneY) -> GameObject& {
            Text& t = label(plate, name, {0, 1}, {kDailyPad, y}, {column, 34}, "", theme::smallSize, theme::mutedText);
            t.wrap = false;
            t.ellipsis = true;
            onPhone(t.gameObject()).anchoredPosition = Vec2{kDailyPad, phoneY};
            return t.gameObject();
        };
        auto& panel = plate.addComponent<DailyPanel>();
        panel.statusText = &line("dailyStatus", -50, -42);
        panel.streakText = &line("dailyStreak", -86, -76);
        GameObject& start = startButton(plate, "startDaily", {0, 0}, {kDailyButtonWidth, theme::touchMin},
                                        std::string(daily->caption), daily->category, daily->mode, theme::bodySize);
        start.getComponent<RectTransform>()->place({1, 0.5f}, {-kDailyPad, 0}, {kDailyButtonWidth, theme::touchMin});
    }

    GameObject& cards(GameObject& mainMenu) {
        const std::vector<const AskTrait*> asked = findCards();
        const float modeCards = static_cast<float>(asked.size()) + 1;
        const float total = kExplorerCardWidth + modeCards * kModeCardWidth + modeCards * kCardGap;
        GameObject& row = uiObject(scene, mainMenu, "menuCards", {0.5f, 0.5f}, {0, 4}, {total, kCardHeight});
        FingerLayout& under = onPhone(row);
        under.anchor = Vec2{0.5f, 1};
        under.anchoredPosition = Vec2{0, -kPhoneCardsTop};
        float x = 0;

        // The untimed modes: the explorer, and practice over the provinces the player misses.
        GameObject& explorer = card(row, "explorerCard", x, kExplorerCardWidth, "Keşfet",
                                    "Haritada gez, illerin bilgilerini oku. Alıştırma en çok kaçırdığın "
                                    "illeri süresiz sorar.");
        explorer.find("explorerCardDescription")->getComponent<RectTransform>()->sizeDelta.y = 230;
        const Vec2 wide{kExplorerCardWidth - 2 * kCardPad, theme::touchMin};
        const float lowest = -(kCardHeight - kCardPad - theme::touchMin);
        startButton(explorer, "startPractice", {kCardPad, lowest + kRowStep}, wide, "Alıştırma", 1,
                    parts.gameManager->practiceMode(), theme::bodySize + 2);
        startButton(explorer, "startExplorer", {kCardPad, lowest}, wide, "Haritayı Aç", 0, 0, theme::bodySize + 2);
        x += kExplorerCardWidth + kCardGap;

        const float recordX = kCardPad + kFindButtonWidth + theme::touchGap;
        for (const AskTrait* asks : asked) {
            const std::string name(asks->cardName);
            GameObject& c = card(row, name, x, kModeCardWidth, std::string(asks->cardHeading),
                                 std::string(asks->cardDescription));
            columnLegend(c, name, "Zorluk", recordX, "En iyi sonuç");
            findRows(c, *asks);
            x += kModeCardWidth + kCardGap;
        }

        eliminationCard(row, x);

        // Coming back from the settings, the cards pop in.
        auto controller = std::make_shared<AnimatorController>();
        controller->addState("rest", AnimationClip{});
        controller->addState("buttonAnimation", clips::pop(theme::buttonPopSeconds));
        row.addComponent<Animator>(controller);
        return row;
    }

    void bottomBand(GameObject& mainMenu) {
        struct Item {
            const char* name;
            const char* caption;
            float width;
            std::function<void()> onClick;
        };
        GameObject* canvas = parts.canvas;
        std::vector<Item> items = {{
            {"leaderboardButton", "Liderlik Tablosu", 420,
             [canvas] {
                 if (GameObject* board = findUnder(*canvas, "panelLeaderboard")) board->setActive(true);
             }},
            {"statsButton", "İstatistikler", 360,
             [canvas] {
                 if (GameObject* stats = findUnder(*canvas, "panelStats")) stats->setActive(true);
             }},
            {"settingsButton", "Ayarlar", 260, [&ui = ui] { ui.openSettingsPanel(); }},
            {"starButton", "★ Puan Ver", 300, [&ui = ui] { ui.starButtonPressed(); }},
        }};
        // A browser's page has no quitting: the tab is the player's to close.
        if (const SystemServices* system = scene.service<SystemServices>(); !system || system->canQuit())
            items.push_back({"exitButton", "Çıkış", 220, [&ui = ui] { ui.MainMenuExitBtn(); }});
        float total = -theme::touchGap;
        for (const Item& i : items) total += i.width + theme::touchGap;
        GameObject& band = uiObject(scene, mainMenu, "menuButtons", {0.5f, 0}, {0, 40}, {total, theme::touchMin});
        onPhone(band).anchoredPosition = Vec2{0, kPhoneButtonsBottom};
        float x = 0;
        for (const Item& i : items) {
            button(band, i.name, {0, 0.5f}, {x, 0}, {i.width, theme::touchMin}, i.caption, ButtonStyle::Secondary,
                   i.onClick);
            x += i.width + theme::touchGap;
        }
        // Without a store page to go to (a build that is in no store) the star has nothing to do.
        band.find("starButton")->getComponent<Button>()->interactable = !ui.storeUrl.empty();
    }

    // In the band between the cards and the buttons at the bottom (on a phone, in the top band).
    void notice(GameObject& mainMenu) {
        GameObject& plate = uiObject(scene, mainMenu, "menuNotice", {0.5f, 0}, {0, 40 + theme::touchMin + 14}, {1400, 80});
        // On a phone the cards fill that band: at the top, between the title and the name.
        FingerLayout& top = onPhone(plate);
        top.anchor = Vec2{0, 1};
        top.anchoredPosition = Vec2{300, -kPhoneMargin};
        top.sizeDelta = Vec2{700, kPhoneChipHeight};
        makePanel(plate);
        GameObject& text = uiFill(scene, plate, "menuNoticeText", 16);
        makeLabel(text, "", theme::smallSize, theme::bodyText);
        plate.addComponent<MenuNotice>().label = &text;
        // A refusal is news of this run: in the same place, over the start's notice.
        buildRefusalNotice(scene, mainMenu, 40 + theme::touchMin + 14, 80);
    }

    GameObject& settings(GameObject& menu, GameObject& mainMenu, Animator& cardsPop) {
        GameObject& panel = uiFill(scene, menu, "settingsPanel");
        ui.settingsPanel = &panel;
        const float width = 1200, height = 760, inner = width - 96;
        GameObject& c = uiObject(scene, panel, "settingsCard", {0.5f, 0.5f}, {0, -40}, {width, height});
        FingerLayout& right = onPhone(c);  // a phone's canvas has no room to lower it
        right.anchor = Vec2{1, 0.5f};
        right.anchoredPosition = Vec2{-kPhoneMargin, 0};
        makePanel(c);
        c.addComponent<Animator>(clips::single("buttonAnimation", clips::pop(theme::buttonPopSeconds)));
        c.addComponent<startAnimOnEnabled>();
        label(c, "settingsTitle", {0, 1}, {48, -30}, {inner, 76}, "Ayarlar", theme::verdictSize, theme::bodyText,
              HAlign::Left, true);
        auto rowY = [](int i) { return -130 - static_cast<float>(i) * kRowStep; };

        label(c, "settingsZoomLabel", {0, 1}, {48, rowY(0)}, {inner - 300, theme::touchMin},
              "Yakınlaştırma düğmeleri (+ ve −)", theme::bodySize, theme::bodyText);
        GameObject& zoom = button(c, "settingsZoomButton", {1, 1}, {-48, rowY(0)}, {260, theme::touchMin}, "Göster",
                                  ButtonStyle::Secondary, [&ui = ui] { ui.settingsZoomButton(); });
        zoom.child(0)->setName("settingsZoomText");
        ui.settingsZoomText = zoom.child(0)->getComponent<Text>();

        GameObject& showSelected = uiObject(scene, c, "settingsShowSelectedToggle", {0, 1}, {48, rowY(1)},
                                            {inner, theme::touchMin});
        ui.settingsShowSelectedToggle = &makeToggle(scene, showSelected, "Yanlış seçtiğim ilin adını göster");
        ui.settingsShowSelectedToggle->onValueChanged.addListener([&ui = ui](bool) { ui.settingsShowWrongSelectedButton(); });

        GameObject& sound = uiObject(scene, c, "settingsSoundsOnToggle", {0, 1}, {48, rowY(2)}, {inner, theme::touchMin});
        ui.settingsSoundsOnToggle = &makeToggle(scene, sound, "Sesler açık");
        ui.settingsSoundsOnToggle->setIsOnWithoutNotify(true);
        ui.settingsSoundsOnToggle->onValueChanged.addListener([&ui = ui](bool) { ui.settingsSoundButton(); });

        label(c, "backgroundLabel", {0, 1}, {48, rowY(3)}, {300, theme::touchMin}, "Arka plan", theme::bodySize,
              theme::bodyText);
        GameObject& choices = uiObject(scene, c, "backgroundToggles", {0, 1}, {360, rowY(3)}, {3 * 250, theme::touchMin});
        auto& group = choices.addComponent<ToggleGroup>();
        struct Choice {
            const char* name;
            const char* caption;
            int spriteNo;
            Color swatch;
            Toggle* UIManager::*field;
        };
        const std::array<Choice, 3> list = {{
            {"backgroundToggleGreen", "Yeşil", 1, theme::bgGreenTop, &UIManager::backgroundToggleGreen},
            {"backgroundToggleBlue", "Mavi", 2, theme::bgBlueTop, &UIManager::backgroundToggleBlue},
            {"backgroundToggleGrey", "Gri", 3, theme::bgGreyTop, &UIManager::backgroundToggleGrey},
        }};
        for (std::size_t i = 0; i < list.size(); ++i) {
            GameObject& o = uiObject(scene, choices, list[i].name, {0, 0.5f}, {static_cast<float>(i) * 250, 0},
                                     {226, theme::touchMin});
            Toggle& t = makeToggle(scene, o, list[i].caption);
            o.find("Box")->getComponent<Image>()->color = list[i].swatch;
            t.setGroup(&group);
            auto& change = o.addComponent<changeBackground>();
            change.spriteNo = list[i].spriteNo;
            // Only the choice the player made applies: the toggles turned off say nothing.
            t.onValueChanged.addListener([&change](bool on) {
                if (on) change.setBackground();
            });
            ui.*list[i].field = &t;
        }

        button(c, "privacyPolicyButton", {0, 0}, {48, 40}, {440, theme::touchMin}, "Gizlilik Politikası",
               ButtonStyle::Secondary, [&ui = ui] { ui.settingsPrivacyPolicyButton(); }, theme::bodySize);
        GameObject& back = button(c, "settingsBackButton", {1, 0}, {-48, 40}, {300, theme::touchMin}, "Geri",
                                  ButtonStyle::Primary, nullptr);
        auto& swap = back.addComponent<PanelButtonScript>();
        swap.closePanel = &panel;
        swap.openPanel = &mainMenu;
        swap.buttonPanelAnimator = &cardsPop;
        back.getComponent<Button>()->onClick.addListener([&swap] { swap.buttonPressed(); });
        back.addComponent<BackKeyButton>();

        panel.setActive(false);
        return panel;
    }

    void outline() {
        BackgroundScript& bg = *parts.backgroundScript;
        // The tints follow the numbering of the background toggles: 1 green, 2 blue, 3 grey. A
        // change of order here needs the same change in the spriteNo values there.
        bg.outlineTint1 = theme::outlineGreen;
        bg.outlineTint2 = theme::outlineBlue;
        bg.outlineTint3 = theme::outlineGrey;
        // A device that never chose a background shows green, as its settings do.
        if (auto* r = parts.background->getComponent<SpriteRenderer>()) r->sprite = bg.background1;
        // The outline is optional: without the object, or without a renderer on it, only the
        // background is set. It starts in the first tint to go with background1 above.
        if (auto* o = bg.outline ? bg.outline->getComponent<SpriteRenderer>() : nullptr) {
            o->color = bg.outlineTint1;
            o->outlineColor = theme::outlineCoast;
            o->outlineWidth = theme::outlineCoastPx;
        }
    }

    void build() {
        if (ui.privacyPolicyUrl.empty() && parts.config.assets)
            ui.privacyPolicyUrl = parts.config.assets->pageUrl("privacy.html");
        outline();

        GameObject& menu = uiFill(scene, *parts.canvas, "panelMenu");
        ui.panelMenu = &menu;
        topBand(menu);
        GameObject& mainMenu = uiFill(scene, menu, "mainMenuPanel");
        ui.mainMenuPanel = &mainMenu;
        usernameChip(mainMenu);
        dailyPanel(mainMenu);
        GameObject& row = cards(mainMenu);
        bottomBand(mainMenu);
        notice(mainMenu);
        settings(menu, mainMenu, *row.getComponent<Animator>());
    }
};

}  // namespace

// Expects the canvas, the UIManager, the background and its script to be in parts already, since
// build() uses them without a check.
void buildMenuScreen(SceneParts& parts) { MenuBuilder{parts}.build(); }

}  // namespace ilavi
