// Paylaş: the text a finished game is told in, and SDL's clipboard, which the desktop shares
// through.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "platform/sdl/SdlShare.h"
#include "rules/ShareText.h"

using namespace ilavi;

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
