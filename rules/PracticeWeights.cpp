#include "rules/PracticeWeights.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/system/Random.h"

namespace ilavi {

namespace {

// A never-asked province starts well above one found once, and each later rank a little lower:
// the ten first of a fresh player carry all but 3 % of the draw, so they come in that order.
constexpr double kFreshWeight = 8;
constexpr double kFreshStep = 0.7;
// Asks since its last one, in rounds of the whole map, that make a province twice as likely;
// at most kMostStale times.
constexpr double kStaleAsks = catalogue::kProvinceCount;
constexpr double kMostStale = 3;
// What a miss adds: a province just missed once comes back about as likely as the second of
// the never-asked, ten times as likely as one just found.
constexpr double kMissWeight = 4;

bool bestKnown(FindAsks asks, int cityNo) { return askTrait(asks).bestKnown(cityNo); }

}  // namespace

double practiceWeight(const ProvinceTally& tally, std::uint32_t askCount, int freshRank) {
    if (tally.asked == 0) return kFreshWeight * std::pow(kFreshStep, freshRank);
    const double found = tally.asked - tally.missed;
    const double since = askCount > tally.lastAsked ? askCount - tally.lastAsked : 0;
    const double stale = std::min(1 + since / kStaleAsks, kMostStale);
    return (1 + kMissWeight * tally.missed) / (1 + found) * stale;
}

std::vector<int> freshOrder(FindAsks asks, const std::vector<double>& areas) {
    std::vector<int> order(catalogue::kProvinceCount);
    std::iota(order.begin(), order.end(), 0);
    auto area = [&](int i) { return static_cast<std::size_t>(i) < areas.size() ? areas[static_cast<std::size_t>(i)] : 0; };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (bestKnown(asks, a) != bestKnown(asks, b)) return !bestKnown(asks, a);
        return area(a) < area(b);
    });
    return order;
}

std::vector<int> pickPracticeTargets(const MissHistory& history, FindAsks asks, const std::vector<double>& areas,
                                     int count, Random& random) {
    std::vector<double> weight(catalogue::kProvinceCount);
    int rank = 0;
    for (int cityNo : freshOrder(asks, areas)) {
        const ProvinceTally& t = history.tally(asks, cityNo);
        weight[static_cast<std::size_t>(cityNo)] = practiceWeight(t, history.askCount(), rank);
        if (t.asked == 0) ++rank;
    }
    std::vector<int> picked;
    constexpr int kSteps = 1 << 30;
    while (static_cast<int>(picked.size()) < std::min(count, catalogue::kProvinceCount)) {
        const double sum = std::accumulate(weight.begin(), weight.end(), 0.0);
        double at = sum * random.range(0, kSteps) / kSteps;
        std::size_t i = 0;
        // The last province with weight left takes what rounding leaves over.
        std::size_t last = 0;
        for (; i < weight.size(); ++i) {
            if (weight[i] <= 0) continue;
            last = i;
            if (at < weight[i]) break;
            at -= weight[i];
        }
        if (i == weight.size()) i = last;
        picked.push_back(static_cast<int>(i));
        weight[i] = 0;
    }
    return picked;
}

double areaKm2(std::string_view text) {
    double whole = 0, fraction = 0, scale = 1;
    bool any = false, inFraction = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            any = true;
            if (inFraction) {
                scale /= 10;
                fraction += (c - '0') * scale;
            } else {
                whole = whole * 10 + (c - '0');
            }
        } else if (c == ',' && any && !inFraction) {
            inFraction = true;
        } else if (c != '.') {
            break;
        }
    }
    return whole + fraction;
}

}  // namespace ilavi
