// A finished game told in one short line for a friend, as the end panel's Paylaş hands it on:
// "İl Avı · Bul: Şehir Adı (Kolay) · 10/10 · 00:41.23", and below it the page's address when
// the game runs in a browser, so the friend can play too.
#pragma once

#include <string>
#include <string_view>

namespace ilavi {

struct SharedResult {
    std::string what;  // the mode's title, or what the mode calls its game (a day's challenge by its date)
    int score = 0;
    int of = 0;             // the rounds, or the provinces to find
    long long timeCode = 0;  // the game's time (rules/RecordTime.h)
};

// The time as the text writes it: minutes (at least two digits), seconds, hundredths, "01:05.42".
std::string shareClock(long long timeCode);
// The whole text; `pageAddress` empty: no address line.
std::string shareText(const SharedResult& result, std::string_view pageAddress);

}  // namespace ilavi
