// The province catalogue: its table against the map, the difficulty sets, the target lists
// of the modes and the matching rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "map/MapAsset.h"
#include "rules/Catalogue.h"
#include "scene/ScoredModes.h"
#include "tests/support/GameHarness.h"

using namespace ilavi;
using namespace ilavi::catalogue;

namespace {
using List = std::vector<std::string>;

// The targets of find mode gameMode, as its row of the variants table picks them.
List targets(int gameMode) {
    List l;
    static const ScoredModes table(gameModes());
    if (const ScoredMode* v = table.find(1, gameMode)) v->asks->addFindTargets(l, v->difficulty);
    return l;
}
}  // namespace

TEST(Catalogue, NamesArePlateOrderedAndSpelledAsTheMapsShapes) {
    const MapAsset* asset = &shippedMapAsset();
    ASSERT_TRUE(asset);
    ASSERT_EQ(asset->provinces.size(), 81u);
    for (int i = 0; i < kProvinceCount; ++i) {
        const auto& shape = asset->provinces[static_cast<std::size_t>(i)];
        EXPECT_EQ(shape.name, provinces()[static_cast<std::size_t>(i)].name) << "plate " << i + 1;
        EXPECT_EQ(shape.plate, plateCode(i + 1));
    }
}

TEST(Catalogue, TheSetsAreTheDesignedSelections) {
    EXPECT_EQ(names(NameSet::Easy), (List{"Adana", "Ankara", "Antalya", "Aydın", "Balıkesir", "Bursa", "Çanakkale", "Edirne",
                                          "Eskişehir", "Hatay", "İstanbul", "İzmir", "Konya", "Muğla", "Rize", "Van"}));
    EXPECT_EQ(plates(PlateSet::Easy), (List{"01", "06", "07", "09", "10", "17", "34", "35", "42", "81"}));
    EXPECT_EQ(plates(PlateSet::Medium), (List{"02", "03", "04", "05", "08", "16", "20", "26", "30", "40", "45", "50", "53",
                                              "60", "61", "65", "70", "80"}));
    EXPECT_EQ(names(NameSet::Other).size(), 65u);
    List hard = plates(PlateSet::Hard);
    EXPECT_EQ(hard.size(), 53u);
    EXPECT_EQ(hard.front(), "11");
    EXPECT_EQ(hard.back(), "79");

    // Each province sits in exactly one name set and one plate set.
    List all = plates(PlateSet::Easy);
    for (auto set : {PlateSet::Medium, PlateSet::Hard}) {
        List more = plates(set);
        all.insert(all.end(), more.begin(), more.end());
    }
    EXPECT_EQ(std::set<std::string>(all.begin(), all.end()).size(), 81u);
}

TEST(Catalogue, EachFindModeListsItsSetsInOrder) {
    struct Case {
        int mode;
        std::size_t size;
        std::string first, last;
    };
    for (const Case& c : {Case{1, 16, "Adana", "Van"}, Case{2, 81, "Adana", "Düzce"}, Case{3, 81, "Adana", "Düzce"},
                          Case{4, 10, "01", "81"}, Case{5, 28, "01", "80"}, Case{6, 81, "01", "79"}}) {
        List l = targets(c.mode);
        ASSERT_EQ(l.size(), c.size) << "mode " << c.mode;
        EXPECT_EQ(l.front(), c.first) << "mode " << c.mode;
        EXPECT_EQ(l.back(), c.last) << "mode " << c.mode;
        EXPECT_EQ(std::set<std::string>(l.begin(), l.end()).size(), l.size()) << "mode " << c.mode << " repeats a target";
    }
    // Easy first, then the rest: the 17th name of the full list is the first of the others.
    EXPECT_EQ(targets(2)[16], "Adıyaman");
    // A hard code never comes up in the medium plate game.
    List medium = targets(5);
    EXPECT_EQ(std::count(medium.begin(), medium.end(), "11"), 0);
    // The list is appended to, not replaced.
    List l{"x"};
    addFindTargets(l, FindAsks::Plate, Difficulty::Easy);
    EXPECT_EQ(l.size(), 11u);
}

TEST(Catalogue, EliminationListsAllEightyOneByNameOrByCode) {
    List byName, byCode, none;
    addEliminationTargets(byName, 1);
    addEliminationTargets(byCode, 2);
    addEliminationTargets(none, 3);
    EXPECT_EQ(byName, targets(3));
    ASSERT_EQ(byCode.size(), 81u);
    for (int n = 1; n <= 81; ++n) EXPECT_EQ(byCode[static_cast<std::size_t>(n - 1)], plateCode(n));
    EXPECT_TRUE(none.empty());
}

TEST(Catalogue, MatchingIsExactOnTheNameOrTheTwoDigitCode) {
    struct Case {
        std::string target, cityName;
        int plate;
        bool matches;
    };
    for (const Case& c : {
             Case{"Konya", "Konya", 42, true},
             Case{"Konya", "konya", 42, false},            // case counts
             Case{"İstanbul", "Istanbul", 34, false},      // dotted and dotless capitals differ
             Case{"İçel (Mersin)", "İçel (Mersin)", 33, true},
             Case{"İçel (Mersin)", "Mersin", 33, false},
             Case{"42", "Konya", 42, true},
             Case{"42", "Kütahya", 43, false},
             Case{"01", "Adana", 1, true},                 // shape 0 is plate "01"
             Case{"81", "Düzce", 81, true},                // shape 80 is plate "81"
             Case{"7", "Antalya", 7, false},               // codes always have two digits
             Case{"Konya", "Antalya", 7, false},
         })
        EXPECT_EQ(isMatching(c.target, c.cityName, c.plate), c.matches) << c.target << " vs " << c.cityName << " " << c.plate;
    EXPECT_EQ(plateCode(5), "05");
    EXPECT_EQ(plateCode(100), "100");
}
