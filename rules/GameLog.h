// What the device remembers of the games played: for each mode, how many games were played and,
// for the scored ones, the last games' scores and times with the record as it stood after each.
// The statistics screen reads it. It lives in the stored preferences under one key, is bounded
// (the last kKeptGames games of a mode, the kKeptModes modes played last) and is written in the
// same commit as the game's end.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/Prefs.h"

namespace ilavi {

struct LoggedGame {
    int score = 0;
    long long timeCode = 0;
    // The mode's best time after this game: the record's time code; -1 when the record has none.
    long long bestTimeCode = -1;
};

struct ModeLog {
    std::string mode;   // a scored mode's title, or the name of an untimed one ("Alıştırma")
    int played = 0;     // every game counted, also those no longer kept
    std::vector<LoggedGame> games;  // the last ones, oldest first; none for an untimed mode
};

class GameLog {
public:
    static constexpr const char* kKey = "GameLog";
    static constexpr std::size_t kKeptGames = 30;
    static constexpr std::size_t kKeptModes = 64;

    // The stored log; empty when nothing is stored, and empty with damaged() when the stored
    // text is not one this version wrote (it is then replaced at the next game's end).
    static GameLog load(const Prefs& prefs);
    static GameLog parse(const std::string& text);
    std::string serialize() const;

    bool damaged() const { return damaged_; }
    // The modes in the order they were last played, the most recent last.
    const std::vector<ModeLog>& modes() const { return modes_; }
    // The mode's log; null for a mode never played.
    const ModeLog* of(std::string_view mode) const;

    void add(std::string_view mode, const LoggedGame& game);
    // A game of a mode without a score or time: counted only.
    void addUntimed(std::string_view mode);

private:
    ModeLog& touch(std::string_view mode);

    std::vector<ModeLog> modes_;
    bool damaged_ = false;
};

// Adds one game to the stored log as one more change of the game's end commit (game null: an
// untimed game, counted only).
void addToGameLog(const Prefs& prefs, std::string_view mode, const LoggedGame* game, Prefs::Batch& batch);

}  // namespace ilavi
