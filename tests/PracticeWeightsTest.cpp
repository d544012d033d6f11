// The practice mode's pure units: the stored history of answers (its text form, and what a
// damaged text falls back to), the weights a round is drawn by, and a round's summary line.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "modes/PracticeSummary.h"
#include "platform/system/Random.h"
#include "rules/Catalogue.h"
#include "rules/MissHistory.h"
#include "rules/PracticeWeights.h"
#include "tests/support/GameHarness.h"

using namespace ilavi;

namespace {

// City numbers count from zero and index both catalogue::provinces() and the list of areas. The
// stored text counts from one, so Bartın, 73 here, is written as 74.
constexpr int kBartin = 73, kDuzce = 80, kKonya = 41, kYalova = 76;

// Parses the area texts of the shipped map in the asset's own order. The tests index the result by
// city number, so that order must match the catalogue's.
std::vector<double> shippedAreas() {
    std::vector<double> areas;
    for (const ProvinceShape& p : shippedMapAsset().provinces) areas.push_back(areaKm2(p.area));
    return areas;
}

// Records the answers in the order given, which matters because a tally remembers the number of
// the ask that came last. Each is recorded with no wrong taps.
MissHistory historyOf(const std::vector<std::pair<int, bool>>& answers, FindAsks asks = FindAsks::CityName) {
    MissHistory h;
    for (auto [cityNo, missed] : answers) h.record(asks, {cityNo, missed, 0});
    return h;
}

}  // namespace

TEST(MissHistory, KeepsEachWayOfAskingAndReadsBackWhatItWrote) {
    MissHistory h = historyOf({{kBartin, true}, {kBartin, false}, {kKonya, false}});
    // The fourth ask, by plate this time. Bartın then stands at 2 asked and 1 missed by name, and
    // 1 and 1 by plate; total() adds these up to 3 and 2.
    h.record(FindAsks::Plate, {kBartin, true, 0});
    EXPECT_EQ(h.askCount(), 4u);
    const MissHistory back = MissHistory::parse(h.serialize());
    EXPECT_FALSE(back.damaged());
    EXPECT_EQ(back.askCount(), 4u);
    const ProvinceTally byName = back.tally(FindAsks::CityName, kBartin);
    EXPECT_EQ(byName.asked, 2);
    EXPECT_EQ(byName.missed, 1);
    // Asks are numbered from one across the whole history: Bartın was the first and second, Konya
    // the third.
    EXPECT_EQ(byName.lastAsked, 2u);
    EXPECT_EQ(back.tally(FindAsks::Plate, kBartin).missed, 1);
    EXPECT_EQ(back.tally(FindAsks::Plate, kKonya).asked, 0);
    const ProvinceTally both = back.total(kBartin);
    EXPECT_EQ(both.asked, 3);
    EXPECT_EQ(both.missed, 2);
    EXPECT_TRUE(MissHistory::parse(MissHistory().serialize()).empty());
}

TEST(MissHistory, ADamagedTextFallsBackToAnEmptyHistory) {
    const std::string header = "ilavi-misses 1\n";
    // A row holds a letter for the way of asking, the province from 1 to 81, then the asks, the
    // misses and the number of the last ask. Each case breaks one rule of this form.
    const char* cases[] = {
        "",
        "nonsense",
        "ilavi-misses 2\nn 74 1 1 1\n",  // a later version
        "n 74 1 1 1\n",                  // no header
        "ilavi-misses 1\nx 74 1 1 1\n",
        "ilavi-misses 1\nn 0 1 1 1\n",
        "ilavi-misses 1\nn 82 1 1 1\n",
        "ilavi-misses 1\nn 74 1 2 1\n",  // more misses than asks
        "ilavi-misses 1\nn 74 0 0 1\n",
        "ilavi-misses 1\nn 74 1 0 0\n",
        "ilavi-misses 1\nn 74 -1 0 1\n",
        "ilavi-misses 1\nn 74 1 0 1 7\n",
        "ilavi-misses 1\nn 74 1 0\n",
        "ilavi-misses 1\nn 74 1 0 1\nn 74 2 0 2\n",  // twice
        "ilavi-misses 1\nn 74 99999999999 0 1\n",
        "ilavi-misses 1\nn 74 1 0 99999999999\n",
    };
    // Nothing is salvaged from a damaged text. In the case with a province given twice, the first
    // row is sound by itself and is still dropped.
    for (const char* text : cases) {
        const MissHistory h = MissHistory::parse(text);
        EXPECT_TRUE(h.damaged()) << text;
        EXPECT_TRUE(h.empty()) << text;
        EXPECT_EQ(h.tally(FindAsks::CityName, kBartin).asked, 0) << text;
    }
    // Shows that the cases above fail for their flaws and not because every text is refused. The
    // last ask may be 9 though the rows add up to only 4 asks: the two are not checked against
    // each other.
    EXPECT_FALSE(MissHistory::parse(header + "n 74 3 1 9\np 74 1 1 2\n").damaged());
}

TEST(PracticeWeights, MissesRaiseFindsLowerAndTimeBringsAProvinceBack) {
    struct Case {
        const char* what;
        ProvinceTally before, after;
        std::uint32_t askCountBefore, askCountAfter;
        bool higher;
    };
    // Tallies read asked, missed, last asked. How stale a province is comes from the ask count
    // less its last ask: both sides of the first three cases have 10 - 10 = 0, so only the answer
    // differs. In the fourth it grows from 0 to 90, in the fifth it falls from 190 to 0.
    const Case cases[] = {
        {"a miss raises", {2, 1, 10}, {3, 2, 10}, 10, 10, true},
        {"a find lowers", {2, 1, 10}, {3, 1, 10}, 10, 10, false},
        {"a miss raises a province never missed", {4, 0, 10}, {5, 1, 10}, 10, 10, true},
        {"not asked for long raises", {2, 1, 10}, {2, 1, 10}, 10, 100, true},
        {"asked again lowers its staleness", {2, 1, 10}, {2, 1, 200}, 200, 200, false},
    };
    for (const Case& c : cases) {
        const double before = practiceWeight(c.before, c.askCountBefore, 0);
        const double after = practiceWeight(c.after, c.askCountAfter, 0);
        EXPECT_EQ(after > before, c.higher) << c.what << ": " << before << " -> " << after;
        // Needed beside the check above, which an unchanged weight would pass wherever a lower one
        // is expected.
        EXPECT_NE(after, before) << c.what;
    }
    // Staleness has a ceiling: a province missed once and forgotten never outweighs one missed
    // again and again.
    EXPECT_LT(practiceWeight({1, 1, 1}, 1000000, 0), practiceWeight({6, 6, 1000000}, 1000000, 0));
}

TEST(PracticeWeights, ASeededDrawAsksTheMostMissedMostOften) {
    // Every province asked once and found, then Bartın missed again and again, Konya found as
    // often, Düzce missed once.
    MissHistory h;
    // Gives every province an ask, so the draw below compares tallies and not provinces asked with
    // ones never asked.
    for (int i = 0; i < catalogue::kProvinceCount; ++i) h.record(FindAsks::CityName, {i, false, 0});
    for (int i = 0; i < 4; ++i) {
        h.record(FindAsks::CityName, {kBartin, true, 0});
        h.record(FindAsks::CityName, {kKonya, false, 0});
    }
    // Now Bartın has 4 misses in 5 asks, Konya none in 5 and Düzce 1 in 2. Their last asks are
    // numbers 88, 89 and 90 of 90, so staleness hardly tells them apart.
    h.record(FindAsks::CityName, {kDuzce, true, 0});
    // A fixed seed makes the counts the same on each run, so the comparisons below cannot fail by
    // chance.
    Random random(7);
    std::map<int, int> drawn;
    // The history is not added to between rounds, so all 200 draws use the same weights. A
    // province can be counted once a round at most, 200 times in all.
    for (int round = 0; round < 200; ++round) {
        const std::vector<int> picks = pickPracticeTargets(h, FindAsks::CityName, shippedAreas(), 10, random);
        ASSERT_EQ(picks.size(), 10u);
        EXPECT_EQ(std::set<int>(picks.begin(), picks.end()).size(), 10u) << "no province twice in a round";
        for (int p : picks) ++drawn[p];
    }
    EXPECT_GT(drawn[kBartin], drawn[kDuzce]);
    EXPECT_GT(drawn[kDuzce], drawn[kKonya]);
    EXPECT_GT(drawn[kBartin], 3 * drawn[kKonya]);
}

TEST(PracticeWeights, AFreshPlayerStartsWithTheSmallLesserKnownProvinces) {
    const std::vector<double> areas = shippedAreas();
    const std::vector<int> order = freshOrder(FindAsks::CityName, areas);
    ASSERT_EQ(order.size(), 81u);
    EXPECT_EQ(order.front(), kYalova) << "the smallest province";
    const auto easy = [](int cityNo) {
        return catalogue::provinces()[static_cast<std::size_t>(cityNo)].nameSet == catalogue::NameSet::Easy;
    };
    // Splits the order in two: before this point the lesser-known provinces by growing area, from
    // it on nothing but the easy set.
    const auto firstEasy = std::find_if(order.begin(), order.end(), easy);
    EXPECT_TRUE(std::all_of(firstEasy, order.end(), easy)) << "the best-known come last";
    EXPECT_TRUE(std::is_sorted(order.begin(), firstEasy, [&](int a, int b) { return areas[a] < areas[b]; }));

    // The first twenty of the fresh order, not the twenty smallest by area: a small but well-known
    // province stands further back. A first round draws its ten from these, whatever the seed.
    const std::set<int> smallest(order.begin(), order.begin() + 20);
    for (std::uint32_t seed : {1u, 2u, 3u, 42u}) {
        Random random(seed);
        for (int p : pickPracticeTargets(MissHistory(), FindAsks::CityName, areas, 10, random))
            EXPECT_TRUE(smallest.count(p)) << "seed " << seed << ": " << catalogue::provinces()[p].name;
    }
}

TEST(PracticeWeights, AreasReadAsTheAssetWritesThem) {
    // The dot groups thousands and the comma starts the decimals, so "1.234,5 km²" is 1234.5. A
    // text without a number gives 0.
    const std::pair<const char*, double> cases[] = {
        {"13.844 km²", 13844}, {"798 km²", 798}, {"1.234,5 km²", 1234.5}, {"", 0}, {"km²", 0},
    };
    for (auto [text, km2] : cases) EXPECT_DOUBLE_EQ(areaKm2(text), km2) << text;
}

TEST(PracticeSummary, NamesTheTwoProvincesMixedUpMost) {
    struct Case {
        std::vector<Answer> answers;
        const char* text;
    };
    // An answer is the city, whether it was given up, and the wrong taps. A province found after
    // wrong taps still counts as found, yet can be named: Konya with 2 taps gives 2/2 and its
    // name. In the third case Konya's 3 taps rank below both provinces given up, so it is left
    // out.
    const Case cases[] = {
        {{{kKonya, false, 0}, {kYalova, false, 0}}, "Bu turda 2/2; hiç karıştırmadın."},
        {{{kKonya, false, 2}, {kYalova, false, 0}}, "Bu turda 2/2; en çok karıştırdığın: Konya"},
        // Given up first, then the more wrong taps; among equals the earlier.
        {{{kKonya, false, 3}, {kBartin, true, 0}, {kYalova, false, 1}, {kDuzce, true, 1}},
         "Bu turda 2/4; en çok karıştırdığın: Düzce, Bartın"},
        {{{kKonya, true, 0}, {kBartin, true, 0}, {kYalova, true, 0}}, "Bu turda 0/3; en çok karıştırdığın: Konya, Bartın"},
    };
    for (const Case& c : cases) EXPECT_EQ(practiceSummary(c.answers), c.text);
}
