// The texts over the map read when the player zooms land in under them: drawn by the software
// renderer with the real fonts, the letters of the prompt, the counters, the clock and the
// verdict stand out from what lies behind them over the cream land, and no name breaks on the
// plate made for it. And the plates follow their text: as wide as it, inside the box laid out
// for it, catching the pointer nowhere else.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/physics/HitShape.h"
#include "platform/render/Camera.h"
#include "platform/sdl/FontLibrary.h"
#include "platform/sdl/SoftwareRenderer.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FitToText.h"
#include "platform/ui/RectTransform.h"
#include "scene/Theme.h"
#include "shell/GameManager.h"
#include "shell/UIManager.h"
#include "tests/FindTesting.h"

using namespace ilavi;

namespace {

constexpr int kW = 1280, kH = 720;

Color unpack(std::uint32_t p) {
    return {static_cast<float>(p >> 24) / 255, static_cast<float>((p >> 16) & 0xFF) / 255,
            static_cast<float>((p >> 8) & 0xFF) / 255, 1};
}
// Relative luminance (sRGB), as contrast ratios are reckoned.
float luminance(Color c) {
    auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}
float contrast(float a, float b) { return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f); }

// The province under a screen point, or nullptr over the sea.
GameObject* provinceAt(GameHarness& game, Vec2 screen) {
    Vec2 world = game.scene().mainCamera()->screenToWorldPoint(screen).xy();
    for (GameObject* shape : game.gm().map->children())
        if (shape->getComponent<HitShape>()->containsWorldPoint(world)) return shape;
    return nullptr;
}

// How a label reads on the picture: its letters are the pixels of its colour (give or take a
// rounding), what lies behind them the other pixels of its rectangle away from the plate's
// round corners, taken at their median so the letters' soft edges count for little.
struct Reading {
    int letterPixels = 0;
    float contrast = 0;
};
Reading readLabel(const SoftwareRenderer& picture, Rect r, Color letters) {
    const float inset = theme::panelRadius * static_cast<float>(kH) / 1080;
    std::vector<float> behind;
    Reading out;
    for (int y = static_cast<int>(r.y + inset); y < static_cast<int>(r.yMax() - inset); ++y)
        for (int x = static_cast<int>(r.x + inset); x < static_cast<int>(r.xMax() - inset); ++x) {
            Color c = unpack(picture.pixel(x, y));
            if (std::abs(c.r - letters.r) < 0.08f && std::abs(c.g - letters.g) < 0.08f && std::abs(c.b - letters.b) < 0.08f)
                ++out.letterPixels;
            else
                behind.push_back(luminance(c));
        }
    if (behind.empty()) return out;
    std::nth_element(behind.begin(), behind.begin() + static_cast<std::ptrdiff_t>(behind.size() / 2), behind.end());
    out.contrast = contrast(luminance(letters), behind[behind.size() / 2]);
    return out;
}

class PlatedText : public ::testing::Test {
protected:
    PlatedText() : game_(options()) { game_.scene().setTextMetrics(fonts_.get()); }
    ~PlatedText() override { game_.scene().setTextMetrics(nullptr); }

    static GameHarness::Options options() {
        GameHarness::Options o;
        o.width = kW;
        o.height = kH;
        return o;
    }

    // Starts a game from the menu and zooms in, with the wheel, on the middle of the country.
    void startZoomedIn(const std::string& startButton) {
        ASSERT_TRUE(game_.press(startButton));
        game_.step();
        Vec2 middle = game_.screenOfProvince(cityNoOf(game_, "Kırşehir"));
        game_.backend().pointerMove(middle);
        for (int i = 0; i < 4; ++i) {
            game_.backend().wheel(1);
            game_.step();
        }
    }

    void render(const std::string& name) {
        game_.backend().setDrawing(true);
        game_.step();
        game_.backend().setDrawing(false);
        picture_.render(game_.backend().drawList());
        std::string error;
        EXPECT_TRUE(picture_.save((game_.dataDir() / (name + ".png")).string(), error)) << error;
    }

    // The label reads well over land: land lies behind both ends of its plate, and its letters
    // stand out from the plate as strongly as the design's text colours on the glass allow.
    void expectReadable(const std::string& label, Color letters) {
        GameObject* o = game_.find(label);
        ASSERT_TRUE(o) << label;
        Rect r = uiScreenRect(*o);
        ASSERT_GT(r.w, 0) << label << " shows nothing";
        for (Vec2 end : {Vec2{r.x + 2, r.center().y}, Vec2{r.xMax() - 2, r.center().y}})
            ASSERT_TRUE(provinceAt(game_, end)) << label << ": no land behind it, zoom in elsewhere";
        Reading reading = readLabel(picture_, r, letters);
        EXPECT_GT(reading.letterPixels, 40) << label << ": its letters are not drawn in their colour";
        EXPECT_GE(reading.contrast, 7) << label;
    }

    std::shared_ptr<const FontLibrary> fonts_ = std::make_shared<const FontLibrary>();
    GameHarness game_;
    SoftwareRenderer picture_{kW, kH, fonts_};
};

}  // namespace

TEST_F(PlatedText, TheFindRoundsTextsAndTheTimeOutReadOverLand) {
    ASSERT_TRUE(picture_.ok());
    startZoomedIn("startFind1");
    render("find");
    for (const char* label : {"cityText", "pointText", "chronometer"}) expectReadable(label, theme::bodyText);

    game_.run(findtest::findMode(game_).easyModeMaxTime + 0.5f);
    ASSERT_EQ(game_.text("evaluationText").rfind("Süre Doldu\n", 0), 0u) << game_.text("evaluationText");
    render("timeUp");
    expectReadable("evaluationText", colors::yellow);
}

TEST_F(PlatedText, TheEliminationGamesTextsReadOverLand) {
    ASSERT_TRUE(picture_.ok());
    startZoomedIn("startElimination1");
    render("elimination");
    for (const char* label : {"cityText", "remainText", "chronometer"}) expectReadable(label, theme::bodyText);
}

TEST_F(PlatedText, EveryPromptAndAnswerStaysWholeOnOneLineOnItsPlate) {
    ASSERT_TRUE(game_.press("startFind1"));
    game_.step();
    SelectionScript& find = findtest::findMode(game_);
    find.showSelectedText->setActive(true);  // as with the setting on
    auto drawn = [&](const std::string& text) {
        for (const DrawCommand& c : game_.backend().drawList().commands)
            if (c.kind == DrawCommand::Kind::Text && c.text == text) return true;
        return false;
    };
    game_.backend().setDrawing(true);
    // Screens at whose scale a plate exactly as wide as its text would break it, by a rounding.
    for (auto [w, h] : {std::pair{kW, kH}, std::pair{1024, 768}, std::pair{1366, 768}}) {
        game_.backend().setScreenSize(w, h);
        for (const auto& p : game_.asset().provinces) {
            const std::pair<GameObject*, std::string> labels[] = {
                {find.cityText, "Bul: " + p.name},
                {find.evaluationText, p.plate + "(" + p.name + "):"},
                {find.showSelectedText, "Seçiminiz: " + p.name + " (" + p.plate + ")"},
            };
            for (const auto& [label, text] : labels) game_.ui().setText(label, text);
            game_.step(1, 0);  // no time passes: the round must not run out meanwhile
            for (const auto& [label, text] : labels) EXPECT_TRUE(drawn(text)) << text << " at " << w << "x" << h;
        }
    }
}

TEST(Plates, FollowTheirTextInsideTheBoxAndCatchThePointerOnlyOverIt) {
    GameHarness game;
    SelectionScript& find = findtest::startFind(game, 4);
    GameObject& prompt = *find.cityText;
    auto plate = [&](const std::string& text) {
        game.ui().setText(&prompt, text);
        game.step();
        return uiScreenRect(prompt);
    };
    const Rect code = plate("Bul: 06"), name = plate("Bul: Kahramanmaraş");
    const Vec2 box = prompt.getComponent<FitToText>()->maxSize;  // at 1920×1080 a unit is a pixel
    EXPECT_LT(code.w, name.w);
    EXPECT_LT(name.w, box.x);
    for (Rect r : {code, name}) {
        EXPECT_NEAR(r.center().x, 960, 1) << "the prompt stays centred";
        EXPECT_EQ(r.h, box.y);
    }
    EventSystem& ui = *EventSystem::of(game.scene());
    EXPECT_EQ(ui.raycast(name.center()), &prompt) << "the plate catches the pointer";
    EXPECT_EQ(ui.raycast({960 - box.x / 2 + 4, name.center().y}), nullptr) << "beside it, in its box, nothing does";

    GameObject& verdict = *find.evaluationText;
    ASSERT_EQ(game.text("evaluationText"), "");
    EXPECT_EQ(uiScreenRect(verdict).w, 0) << "no verdict, no plate";
    auto verdictPlate = [&] {
        game.step();  // the next layout pass fits it
        return uiScreenRect(verdict);
    };
    findtest::answerWrong(game, findtest::wrongCityNo(game));
    const Rect wrong = verdictPlate();
    game.run(find.easyModeMaxTime);
    ASSERT_EQ(game.text("evaluationText").rfind("Süre Doldu\n", 0), 0u);
    const Rect timeUp = verdictPlate();
    ASSERT_TRUE(game.press("nextButton"));
    ASSERT_TRUE(game.press("showButton"));
    const Rect shown = verdictPlate();
    EXPECT_GT(wrong.h, 0);
    EXPECT_EQ(shown.h, wrong.h) << "one line each";
    EXPECT_GT(timeUp.h, wrong.h) << "the plate grows with a second line";
    for (Rect r : {wrong, timeUp, shown}) EXPECT_NEAR(r.yMax(), wrong.yMax(), 0.01) << "from the bottom of its box";
}
