// Paylaş: the text a finished game is told in; the end panels' button handing it to the
// device and the word it says on what became of it, played through the real scene; both end
// panels whole and finger-sized with it; and SDL's clipboard, which the desktop shares through.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/sdl/SdlShare.h"
#include "platform/ui/Button.h"
#include "rules/ShareText.h"
#include "scene/ScreenWhole.h"
#include "scene/TouchSizes.h"
#include "tests/EliminationTesting.h"
#include "tests/FindTesting.h"

using namespace ilavi;

namespace {

using Faults = std::vector<std::string>;

// An easy find game by name to its end panel: the first round given up, the last answered at
// `seconds` on the chronometer.
void playFindTo(GameHarness& game, float seconds) {
    SelectionScript& find = findtest::startFind(game, 1);
    for (int round = 1; round <= find.maxRound; ++round) {
        if (round == 1) {
            ASSERT_TRUE(game.press("showButton"));
        } else {
            const int target = cityNoOf(game, find.currentCity);
            game.tapProvince(target);
            if (round == find.maxRound) {
                find.chronometer->timerTime = seconds + 0.0025f;
                findtest::tapGently(game, game.screenOfProvince(target));
            } else {
                game.tapProvince(target);
            }
        }
        ASSERT_TRUE(game.press(round < find.maxRound ? "nextButton" : "endGameButton"));
    }
    game.run(0.3f);
}

// A whole elimination game (mode 1 by name, 2 by plate) to its end panel at `seconds`.
void playEliminationTo(GameHarness& game, int mode, float seconds) {
    elimtest::startElimination(game, mode);
    elimtest::finishAt(game, seconds);
    ASSERT_TRUE(game.press("endGameButton"));
    game.run(0.3f);
}

// Both end panels have their widgets under the same names: the one of the game that ended.
bool shown(GameHarness& game, const std::string& name) { return game.find(name) != nullptr; }

bool interactable(GameHarness& game, const std::string& name) {
    GameObject* o = game.find(name);
    Button* b = o ? o->getComponent<Button>() : nullptr;
    return b && b->interactable;
}

}  // namespace

TEST(ShareText, TellsTheGameItsResultAndTimeInOneLineAndThePagesAddressBelow) {
    const struct Case {
        SharedResult result;
        const char* address;
        const char* text;
    } cases[] = {
        {{"Bul: Şehir Adı (Kolay)", 9, 10, 4123}, "", "İl Avı · Bul: Şehir Adı (Kolay) · 9/10 · 00:41.23"},
        {{"Eliminasyon: Plaka", 81, 81, 10507}, "", "İl Avı · Eliminasyon: Plaka · 81/81 · 01:05.07"},
        {{"Bölge Turu: Marmara (Şehir Adı)", 11, 11, 120000}, "", "İl Avı · Bölge Turu: Marmara (Şehir Adı) · 11/11 · 12:00.00"},
        {{"Günün Turu 30.12.2026", 10, 10, 4123}, "https://oyun.example/ilavi/",
         "İl Avı · Günün Turu 30.12.2026 · 10/10 · 00:41.23\nhttps://oyun.example/ilavi/"},
        {{"Bul: Plaka (Zor)", 0, 81, 1050709}, "", "İl Avı · Bul: Plaka (Zor) · 0/81 · 105:07.09"},
    };
    for (const Case& c : cases) EXPECT_EQ(shareText(c.result, c.address), c.text);
}

TEST(ShareButton, HandsTheFinishedGameToTheDeviceAndSaysKopyalandiForAMoment) {
    const struct Case {
        const char* what;
        bool elimination;
        GameHarness::TapFrames tap;
        const char* address;
        std::string text;
    } cases[] = {
        {"a find game", false, GameHarness::TapFrames::Two, "", "İl Avı · Bul: Şehir Adı (Kolay) · 9/10 · 01:23.45"},
        {"a quick tap, in a page", false, GameHarness::TapFrames::One, "http://192.168.1.5:8090/",
         "İl Avı · Bul: Şehir Adı (Kolay) · 9/10 · 01:23.45\nhttp://192.168.1.5:8090/"},
        {"an elimination game by plate", true, GameHarness::TapFrames::One, "",
         "İl Avı · Eliminasyon: Plaka · 81/81 · 12:05.50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameHarness game;
        game.share().address = c.address;
        if (c.elimination)
            playEliminationTo(game, 2, 725.5f);
        else
            playFindTo(game, 83.45f);
        ASSERT_TRUE(shown(game, "summaryNote"));
        EXPECT_FALSE(shown(game, "shareStatus"));

        game.setTapFrames(c.tap);
        ASSERT_TRUE(game.press("shareButton"));
        EXPECT_EQ(game.share().shared, std::vector<std::string>{c.text});
        EXPECT_EQ(elimtest::shownText(game, "shareStatus"), "Kopyalandı");
        EXPECT_FALSE(shown(game, "summaryNote")) << "the word takes the note's place";
        game.run(3);
        EXPECT_FALSE(shown(game, "shareStatus")) << "the word stays for a moment only";
        EXPECT_TRUE(shown(game, "summaryNote"));

        // The next game tells its own result, not the last one's.
        ASSERT_TRUE(game.press("endBackButton"));
        game.run(0.3f);
        if (c.elimination)
            playEliminationTo(game, 2, 61.0f);
        else
            playFindTo(game, 30.5f);
        ASSERT_TRUE(game.press("shareButton"));
        ASSERT_EQ(game.share().shared.size(), 2u);
        EXPECT_NE(game.share().shared[1], c.text);
        EXPECT_NE(game.share().shared[1].find(c.elimination ? "· 01:01.00" : "· 00:30.50"), std::string::npos)
            << game.share().shared[1];
    }
}

TEST(ShareButton, AnOpenShareSheetIsWaitedForAndOnlyAFailureIsToldBesideACopy) {
    using O = ShareOutcome;
    const struct Case {
        O atOnce;  // what the device answers in the tap
        O later;   // and once the sheet closes (when it waited)
        const char* word;  // shown after; "" for none
    } cases[] = {
        {O::Shared, O::Shared, ""},      {O::Cancelled, O::Cancelled, ""}, {O::Failed, O::Failed, "Paylaşılamadı"},
        {O::Waiting, O::Shared, ""},     {O::Waiting, O::Cancelled, ""},   {O::Waiting, O::Copied, "Kopyalandı"},
        {O::Waiting, O::Failed, "Paylaşılamadı"},
    };
    GameHarness game;
    playFindTo(game, 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(&c - cases));
        game.share().answer = c.atOnce;
        const std::size_t before = game.share().shared.size();
        ASSERT_TRUE(game.press("shareButton"));
        if (c.atOnce == O::Waiting) {
            EXPECT_FALSE(shown(game, "shareStatus"));
            EXPECT_FALSE(interactable(game, "shareButton")) << "a second sheet over the open one";
            game.tap(game.screenOf("shareButton"));
            EXPECT_EQ(game.share().shared.size(), before + 1);
            game.share().now = c.later;
            game.step();
        }
        EXPECT_TRUE(interactable(game, "shareButton"));
        EXPECT_EQ(shown(game, "shareStatus"), *c.word != '\0');
        if (*c.word) {
            EXPECT_EQ(elimtest::shownText(game, "shareStatus"), c.word);
        }
        game.run(3);
    }

    // Leaving with the sheet still open: the next game's panel is not left waiting for it.
    game.share().answer = O::Waiting;
    ASSERT_TRUE(game.press("shareButton"));
    ASSERT_TRUE(game.press("endBackButton"));
    game.run(0.3f);
    game.share().now = O::Failed;
    game.step();
    game.share().answer = O::Copied;
    playFindTo(game, 20);
    EXPECT_FALSE(shown(game, "shareStatus"));
    EXPECT_TRUE(interactable(game, "shareButton"));
}

TEST(ShareButton, BothEndPanelsStayWholeWithItAndFingerSizedOnAPhone) {
    const struct Screen {
        int width, height;
        float ratio;
    } screens[] = {{2532, 1170, 3}, {1280, 720, 1}};  // 844×390 points on a phone; a desktop window
    for (const Screen& s : screens) {
        for (bool elimination : {false, true}) {
            SCOPED_TRACE(std::to_string(s.width) + (elimination ? ", elimination" : ", find"));
            GameHarness::Options o;
            o.width = s.width;
            o.height = s.height;
            o.pixelRatio = s.ratio;
            GameHarness game(o);
            if (elimination)
                playEliminationTo(game, 1, 300);
            else
                playFindTo(game, 40);
            ASSERT_TRUE(game.press("shareButton"));
            ASSERT_TRUE(shown(game, "shareStatus"));
            EXPECT_EQ(elementsCutOff(game.scene()), Faults{});
            if (s.ratio == 3) {
                EXPECT_EQ(touchSizeFaults(game.scene(), {44, 8, 12}), Faults{});
            }
        }
    }
}

TEST(SdlShare, CopiesOntoSdlsClipboardAndFailsWithoutItsVideo) {
    SdlShare share;
    const std::string text = "İl Avı · Eliminasyon: Şehir Adı · 81/81 · 04:05.06";
    share.share(text);
    EXPECT_EQ(share.outcome(), ShareOutcome::Failed) << "no video, no clipboard";

    ASSERT_EQ(SDL_VideoInit("offscreen"), 0) << SDL_GetError();
    share.share(text);
    EXPECT_EQ(share.outcome(), ShareOutcome::Copied);
    char* copied = SDL_GetClipboardText();
    EXPECT_EQ(std::string(copied ? copied : ""), text);
    SDL_free(copied);
    EXPECT_EQ(share.pageAddress(), "") << "a desktop has no page to give";
    SDL_VideoQuit();
}
