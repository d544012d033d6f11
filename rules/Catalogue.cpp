/*
 * Holds the fixed table of provinces and derives target lists and answer checks from it. A row's
 * position is its cityNo and one more than that is its plate number, so the order of the rows
 * carries the plate codes, which are not stored. names and plates filter the table by set;
 * addFindTargets and addEliminationTargets append such groups to the caller's list without
 * clearing it. Targets leave here as plain strings, and isMatching and cityNoOf relate such a
 * string to a province again, whether it is a name or a code.
 */
#include "rules/Catalogue.h"

#include <cstdio>

namespace ilavi::catalogue {

namespace {
// Short names keep a table row on one line. The two sets of a row are independent: Edirne is an
// easy name but a hard plate code.
constexpr NameSet E = NameSet::Easy;
constexpr NameSet O = NameSet::Other;
constexpr PlateSet PE = PlateSet::Easy;
constexpr PlateSet PM = PlateSet::Medium;
constexpr PlateSet PH = PlateSet::Hard;

// Copies more onto the end of list, keeping both orders. The two must be different vectors, since
// a range insert may not read from the vector it grows.
void append(std::vector<std::string>& list, const std::vector<std::string>& more) {
    list.insert(list.end(), more.begin(), more.end());
}
}  // namespace

const std::array<Province, kProvinceCount>& provinces() {
    // Rows must stay in plate order with none left out: the type fixes the size, but a missing row
    // would still compile, move every later province down by one plate and leave an empty name at
    // the end. The table is static and its names view string literals, so the returned reference
    // and the views stay valid for the whole run.
    static constexpr std::array<Province, kProvinceCount> table{{
        {"Adana", E, PE},                  // 01
        {"Adıyaman", O, PM},               // 02
        {"Afyonkarahisar", O, PM},         // 03
        {"Ağrı", O, PM},                   // 04
        {"Amasya", O, PM},                 // 05
        {"Ankara", E, PE},                 // 06
        {"Antalya", E, PE},                // 07
        {"Artvin", O, PM},                 // 08
        {"Aydın", E, PE},                  // 09
        {"Balıkesir", E, PE},              // 10
        {"Bilecik", O, PH},                // 11
        {"Bingöl", O, PH},                 // 12
        {"Bitlis", O, PH},                 // 13
        {"Bolu", O, PH},                   // 14
        {"Burdur", O, PH},                 // 15
        {"Bursa", E, PM},                  // 16
        {"Çanakkale", E, PE},              // 17
        {"Çankırı", O, PH},                // 18
        {"Çorum", O, PH},                  // 19
        {"Denizli", O, PM},                // 20
        {"Diyarbakır", O, PH},             // 21
        {"Edirne", E, PH},                 // 22
        {"Elazığ", O, PH},                 // 23
        {"Erzincan", O, PH},               // 24
        {"Erzurum", O, PH},                // 25
        {"Eskişehir", E, PM},              // 26
        {"Gaziantep", O, PH},              // 27
        {"Giresun", O, PH},                // 28
        {"Gümüşhane", O, PH},              // 29
        {"Hakkari", O, PM},                // 30
        {"Hatay", E, PH},                  // 31
        {"Isparta", O, PH},                // 32
        {"İçel (Mersin)", O, PH},          // 33
        {"İstanbul", E, PE},               // 34
        {"İzmir", E, PE},                  // 35
        {"Kars", O, PH},                   // 36
        {"Kastamonu", O, PH},              // 37
        {"Kayseri", O, PH},                // 38
        {"Kırklareli", O, PH},             // 39
        {"Kırşehir", O, PM},               // 40
        {"Kocaeli", O, PH},                // 41
        {"Konya", E, PE},                  // 42
        {"Kütahya", O, PH},                // 43
        {"Malatya", O, PH},                // 44
        {"Manisa", O, PM},                 // 45
        {"Kahramanmaraş", O, PH},          // 46
        {"Mardin", O, PH},                 // 47
        {"Muğla", E, PH},                  // 48
        {"Muş", O, PH},                    // 49
        {"Nevşehir", O, PM},               // 50
        {"Niğde", O, PH},                  // 51
        {"Ordu", O, PH},                   // 52
        {"Rize", E, PM},                   // 53
        {"Sakarya", O, PH},                // 54
        {"Samsun", O, PH},                 // 55
        {"Siirt", O, PH},                  // 56
        {"Sinop", O, PH},                  // 57
        {"Sivas", O, PH},                  // 58
        {"Tekirdağ", O, PH},               // 59
        {"Tokat", O, PM},                  // 60
        {"Trabzon", O, PM},                // 61
        {"Tunceli", O, PH},                // 62
        {"Şanlıurfa", O, PH},              // 63
        {"Uşak", O, PH},                   // 64
        {"Van", E, PM},                    // 65
        {"Yozgat", O, PH},                 // 66
        {"Zonguldak", O, PH},              // 67
        {"Aksaray", O, PH},                // 68
        {"Bayburt", O, PH},                // 69
        {"Karaman", O, PM},                // 70
        {"Kırıkkale", O, PH},              // 71
        {"Batman", O, PH},                 // 72
        {"Şırnak", O, PH},                 // 73
        {"Bartın", O, PH},                 // 74
        {"Ardahan", O, PH},                // 75
        {"Iğdır", O, PH},                  // 76
        {"Yalova", O, PH},                 // 77
        {"Karabük", O, PH},                // 78
        {"Kilis", O, PH},                  // 79
        {"Osmaniye", O, PM},               // 80
        {"Düzce", O, PE},                  // 81
    }};
    return table;
}

std::string plateCode(int plateNumber) {
    // Sixteen bytes hold any 32-bit int with its sign and terminator, so nothing is cut. The
    // format pads 7 to "07" and leaves 34 as it is.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", plateNumber);
    return buf;
}

// One pass over the table gives the order: 16 names for Easy, 65 for Other.
std::vector<std::string> names(NameSet set) {
    std::vector<std::string> out;
    for (const Province& p : provinces())
        if (p.nameSet == set) out.emplace_back(p.name);
    return out;
}

// The sets hold 10, 18 and 53 codes, 81 in all. A code is made from the row's position, so index
// 33, İstanbul, gives "34".
std::vector<std::string> plates(PlateSet set) {
    std::vector<std::string> out;
    for (int i = 0; i < kProvinceCount; ++i)
        if (provinces()[static_cast<std::size_t>(i)].plateSet == set) out.push_back(plateCode(i + 1));
    return out;
}

// Each difficulty's list begins with the whole list of the easier one. Names have just two sets,
// so Medium and Hard ask for the same 81; plates grow from 10 to 28 to 81 codes.
void addFindTargets(std::vector<std::string>& list, FindAsks asks, Difficulty difficulty) {
    if (asks == FindAsks::CityName) {
        append(list, names(NameSet::Easy));
        if (difficulty != Difficulty::Easy) append(list, names(NameSet::Other));
        return;
    }
    append(list, plates(PlateSet::Easy));
    if (difficulty == Difficulty::Easy) return;
    append(list, plates(PlateSet::Medium));
    if (difficulty == Difficulty::Medium) return;
    append(list, plates(PlateSet::Hard));
}

// Mode 1 puts the easy names before the others, so its list as a whole is not in plate order,
// while mode 2 counts straight through. Any other gameMode adds nothing.
void addEliminationTargets(std::vector<std::string>& list, int gameMode) {
    if (gameMode == 1) {
        append(list, names(NameSet::Easy));
        append(list, names(NameSet::Other));
    } else if (gameMode == 2) {
        for (int n = 1; n <= kProvinceCount; ++n) list.push_back(plateCode(n));
    }
}

// A target needs no mark saying which kind it is, because no province name looks like a plate
// code. The comparison is exact: "1" does not match plate 1, whose code is "01".
bool isMatching(const std::string& target, const std::string& cityName, int plateNumber) {
    if (cityName == target) return true;
    return plateCode(plateNumber) == target;
}

// Names and codes are all different, so the first hit is the only one: "34" and "İstanbul" both
// give 33.
int cityNoOf(const std::string& target) {
    for (int i = 0; i < kProvinceCount; ++i)
        if (isMatching(target, std::string(provinces()[static_cast<std::size_t>(i)].name), i + 1)) return i;
    return -1;
}

}  // namespace ilavi::catalogue
