#include "shell/FindVariants.h"

#include "shell/UIManager.h"

namespace ilavi {

const std::vector<FindVariant>& findVariants() {
    using A = FindAsks;
    using D = Difficulty;
    using U = UIManager;
    static const std::vector<FindVariant> table{
        {"Bul: Şehir Adı (Kolay)", "Bul: Şehir Adı (Kolay)", "BtnBulSehirKolay", A::CityName, D::Easy, 10,
         &U::textFind_CityName_easy_score, &U::textFind_CityName_easy_time, "textFind_CityName_easy_score",
         "textFind_CityName_easy_time"},
        {"Bul: Şehir Adı (Orta)", "Bul: Şehir Adı (Orta)", "BtnBulSehirOrta", A::CityName, D::Medium, 25,
         &U::textFind_CityName_medium_score, &U::textFind_CityName_medium_time, "textFind_CityName_medium_score",
         "textFind_CityName_medium_time"},
        {"Bul: Şehir Adı (Zor)", "Bul: Şehir Adı (Zor)", "BtnBulSehirZor", A::CityName, D::Hard, 81,
         &U::textFind_CityName_hard_score, &U::textFind_CityName_hard_time, "textFind_CityName_hard_score",
         "textFind_CityName_hard_time"},
        {"Bul: Plaka (Kolay)", "Bul: Plaka (Kolay)", "BtnBulPlakaKolay", A::Plate, D::Easy, 10,
         &U::textFind_Plate_easy_score, &U::textFind_Plate_easy_time, "textFind_Plate_easy_score",
         "textFind_Plate_easy_time"},
        {"Bul: Plaka (Orta)", "Bul: Plaka (Orta)", "BtnBulPlakaOrta", A::Plate, D::Medium, 25,
         &U::textFind_Plate_medium_score, &U::textFind_Plate_medium_time, "textFind_Plate_medium_score",
         "textFind_Plate_medium_time"},
        {"Bul: Plaka (Zor)", "Bul: Plaka (Zor)", "BtnBulPlakaZor", A::Plate, D::Hard, 81, &U::textFind_Plate_hard_score,
         &U::textFind_Plate_hard_time, "textFind_Plate_hard_score", "textFind_Plate_hard_time"},
    };
    return table;
}

const FindVariant* findVariant(int gameMode) {
    const auto& table = findVariants();
    if (gameMode < 1 || gameMode > static_cast<int>(table.size())) return nullptr;
    return &table[static_cast<std::size_t>(gameMode - 1)];
}

}  // namespace ilavi
