/*
 * Turns the history's totals per province, all ways of asking added together, into sums per region
 * and a ranked list of misses, with a helper for whole percents.
 */
#include "rules/PlayStats.h"

#include <algorithm>

#include "rules/Regions.h"

namespace ilavi {

std::vector<RegionAccuracy> accuracyByRegion(const MissHistory& history) {
    std::vector<RegionAccuracy> out;
    for (const Region& r : regions()) {
        RegionAccuracy& a = out.emplace_back(RegionAccuracy{std::string(r.name), 0, 0});
        for (int cityNo : cityNosOf(r)) {
            const ProvinceTally t = history.total(cityNo);
            a.asked += t.asked;
            a.found += t.asked - t.missed;
        }
    }
    return out;
}

std::vector<MissedProvince> mostMissed(const MissHistory& history, std::size_t count) {
    std::vector<MissedProvince> out;
    for (int cityNo = 0; cityNo < catalogue::kProvinceCount; ++cityNo) {
        const ProvinceTally t = history.total(cityNo);
        if (t.missed > 0) out.push_back({cityNo, t.asked, t.missed});
    }
    // With equal misses, 3 of 4 goes before 3 of 5, as 3 * 5 is more than 3 * 4; full ties keep
    // the loop's plate order.
    std::stable_sort(out.begin(), out.end(), [](const MissedProvince& a, const MissedProvince& b) {
        if (a.missed != b.missed) return a.missed > b.missed;
        // a.missed / a.asked > b.missed / b.asked, without division
        return static_cast<long long>(a.missed) * b.asked > static_cast<long long>(b.missed) * a.asked;
    });
    if (out.size() > count) out.resize(count);
    return out;
}

int percentOf(int part, int whole) {
    if (whole <= 0) return 0;
    // Adding whole before dividing by twice whole does the rounding: 1 of 8 gives 208 / 16 = 13.
    return static_cast<int>((200LL * part + whole) / (2LL * whole));
}

}  // namespace ilavi
