/*
 * Holds the scored modes as one constant table, filled on the first call of gameModes and shared
 * by later callers. A row joins how a game is played, that is what it asks, its difficulty and its
 * number of rounds, with the texts and element names its records are shown under. Mode numbers
 * start again at 1 in a new category, so category and mode identify a row only together: 1/1 is
 * the easy city game, 2/1 the city elimination, 3/1 the daily tour.
 */
#include "scene/ScoredModes.h"

#include "rules/DailyDraw.h"

namespace ilavi {

const std::vector<ScoredMode>& gameModes() {
    // The rows store this address and the next, so the traits askTrait refers to must live at
    // least as long as the table.
    const AskTrait* byName = &askTrait(FindAsks::CityName);
    const AskTrait* byPlate = &askTrait(FindAsks::Plate);
    // A static of the function is filled once, when first asked for, whatever the start-up order
    // of other globals. Fields must stand in the order ScoredMode declares them, as C++ demands of
    // designated initialisers. Rounds do not follow from the difficulty: the medium find rows play
    // 25, while the daily row, also medium, takes kDailyRounds.
    static const std::vector<ScoredMode> rows{
        {.category = 1, .mode = 1, .title = "Bul: Şehir Adı (Kolay)", .asks = byName, .difficulty = Difficulty::Easy,
         .rounds = 10, .record = RecordKind::ScoreAndTime, .caption = "Kolay", .scoreLabel = "textFind_CityName_easy_score",
         .timeLabel = "textFind_CityName_easy_time", .leaderboardLabel = "Bul: Şehir Adı (Kolay)",
         .leaderboardButton = "BtnBulSehirKolay"},
        {.category = 1, .mode = 2, .title = "Bul: Şehir Adı (Orta)", .asks = byName, .difficulty = Difficulty::Medium,
         .rounds = 25, .record = RecordKind::ScoreAndTime, .caption = "Orta", .scoreLabel = "textFind_CityName_medium_score",
         .timeLabel = "textFind_CityName_medium_time", .leaderboardLabel = "Bul: Şehir Adı (Orta)",
         .leaderboardButton = "BtnBulSehirOrta"},
        {.category = 1, .mode = 3, .title = "Bul: Şehir Adı (Zor)", .asks = byName, .difficulty = Difficulty::Hard,
         .rounds = 81, .record = RecordKind::ScoreAndTime, .caption = "Zor", .scoreLabel = "textFind_CityName_hard_score",
         .timeLabel = "textFind_CityName_hard_time", .leaderboardLabel = "Bul: Şehir Adı (Zor)",
         .leaderboardButton = "BtnBulSehirZor"},
        {.category = 1, .mode = 4, .title = "Bul: Plaka (Kolay)", .asks = byPlate, .difficulty = Difficulty::Easy,
         .rounds = 10, .record = RecordKind::ScoreAndTime, .caption = "Kolay", .scoreLabel = "textFind_Plate_easy_score",
         .timeLabel = "textFind_Plate_easy_time", .leaderboardLabel = "Bul: Plaka (Kolay)",
         .leaderboardButton = "BtnBulPlakaKolay"},
        {.category = 1, .mode = 5, .title = "Bul: Plaka (Orta)", .asks = byPlate, .difficulty = Difficulty::Medium,
         .rounds = 25, .record = RecordKind::ScoreAndTime, .caption = "Orta", .scoreLabel = "textFind_Plate_medium_score",
         .timeLabel = "textFind_Plate_medium_time", .leaderboardLabel = "Bul: Plaka (Orta)",
         .leaderboardButton = "BtnBulPlakaOrta"},
        {.category = 1, .mode = 6, .title = "Bul: Plaka (Zor)", .asks = byPlate, .difficulty = Difficulty::Hard,
         .rounds = 81, .record = RecordKind::ScoreAndTime, .caption = "Zor", .scoreLabel = "textFind_Plate_hard_score",
         .timeLabel = "textFind_Plate_hard_time", .leaderboardLabel = "Bul: Plaka (Zor)",
         .leaderboardButton = "BtnBulPlakaZor"},
        {.category = 2, .mode = 1, .title = "Eliminasyon: Şehir Adı", .asks = byName, .difficulty = Difficulty::Hard,
         .rounds = 81, .record = RecordKind::Time, .caption = "Şehir Adı", .scoreLabel = "", .timeLabel = "textElimination_CityName_time",
         .leaderboardLabel = "Eliminasyon: Şehir Adı", .leaderboardButton = "BtnEliminasyonSehir"},
        {.category = 2, .mode = 2, .title = "Eliminasyon: Plaka", .asks = byPlate, .difficulty = Difficulty::Hard,
         .rounds = 81, .record = RecordKind::Time, .caption = "Plaka", .scoreLabel = "", .timeLabel = "textElimination_Plate_time",
         .leaderboardLabel = "Eliminasyon: Plaka", .leaderboardButton = "BtnEliminasyonPlaka"},
        {.category = 3, .mode = 1, .title = "Günün Turu", .asks = byName, .difficulty = Difficulty::Medium,
         .rounds = kDailyRounds, .record = RecordKind::Daily, .caption = "Oyna", .scoreLabel = "", .timeLabel = "",
         .leaderboardLabel = "Günün Turu", .leaderboardButton = "BtnGununTuru"},
    };
    // The vector is const and never reallocates, so pointers to its rows stay valid until the
    // program's statics are destroyed.
    return rows;
}

}  // namespace ilavi
