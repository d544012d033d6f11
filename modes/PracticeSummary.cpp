/*
 * Counts the found targets, copies the answers that went wrong into a list of their own, sorts
 * that copy and names its first entries, leaving the caller's answers in their order.
 */
#include "modes/PracticeSummary.h"

#include <algorithm>

#include "rules/Catalogue.h"

namespace ilavi {

namespace {
constexpr std::size_t kNamed = 2;
}  // namespace

std::string practiceSummary(const std::vector<Answer>& answers) {
    const auto found = std::count_if(answers.begin(), answers.end(), [](const Answer& a) { return !a.missed; });
    std::string text = "Bu turda " + std::to_string(found) + "/" + std::to_string(answers.size());
    std::vector<Answer> slips;
    // A province found after wrong taps counts as found above and is still a slip here.
    std::copy_if(answers.begin(), answers.end(), std::back_inserter(slips),
                 [](const Answer& a) { return a.missed || a.wrongTaps > 0; });
    if (slips.empty()) return text + "; hiç karıştırmadın.";
    // Stable, so equal slips keep the order they were asked in. Of A found after 3 wrong taps, B
    // given up and C found after 1, the line names B, then A.
    std::stable_sort(slips.begin(), slips.end(), [](const Answer& a, const Answer& b) {
        if (a.missed != b.missed) return a.missed;
        return a.wrongTaps > b.wrongTaps;
    });
    text += "; en çok karıştırdığın: ";
    // The minimum covers a round with a single slip.
    for (std::size_t i = 0; i < std::min(kNamed, slips.size()); ++i) {
        if (i > 0) text += ", ";
        text += catalogue::provinces()[static_cast<std::size_t>(slips[i].cityNo)].name;
    }
    return text;
}

}  // namespace ilavi
