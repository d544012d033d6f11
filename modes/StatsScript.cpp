/*
 * Fills the statistics screen from two stores, the game log and the history of answers, each time
 * the screen is enabled. refresh() loads both, passes the history on to the regions and the missed
 * provinces, and keeps the log in log_ because the plot is redrawn from it later. It then works
 * out which modes can be plotted and settles plotted_ before fillPlot() runs, since that method
 * reads both. Stepping through the modes changes only plotted_ and redraws from the log already
 * loaded. Pressing a missed row hides this screen and hands the province to the map explorer.
 */
#include "modes/StatsScript.h"

#include <algorithm>

#include "modes/ViewMap.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/LinePlot.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/WidgetWrites.h"
#include "rules/Catalogue.h"
#include "rules/GameLog.h"
#include "rules/MissHistory.h"
#include "rules/PlayStats.h"
#include "rules/RecordTime.h"
#include "shell/GameManager.h"

namespace ilavi {

namespace {

void show(GameObject* o, bool on) {
    if (o) o->setActive(on);
}

// The scored modes' titles in the table's order, then any other mode the log holds, in its order.
std::vector<std::string> modesInOrder(const GameLog& log) {
    std::vector<std::string> out;
    if (const GameManager* gm = GameManager::instance)
        for (const ScoredMode& row : gm->scoredModes.rows()) out.emplace_back(row.title);
    // The search in the titles already taken keeps a mode that is both in the table and in the log
    // from being listed twice. Without a GameManager the log's own order is all there is.
    for (const ModeLog& m : log.modes())
        if (std::find(out.begin(), out.end(), m.mode) == out.end()) out.push_back(m.mode);
    return out;
}

// "%67 · 2/3": the share, then what it was worked out from.
std::string share(int part, int whole) {
    return "%" + std::to_string(percentOf(part, whole)) + " · " + std::to_string(part) + "/" + std::to_string(whole);
}

}  // namespace

void StatsScript::onEnable() { refresh(); }

void StatsScript::refresh() {
    const Prefs* prefs = scene().service<Prefs>();
    // With no store both histories are empty objects, so the fill methods below run as usual and
    // show their empty states.
    log_ = prefs ? GameLog::load(*prefs) : GameLog();
    const MissHistory history = prefs ? MissHistory::load(*prefs) : MissHistory();
    const std::vector<std::string> modes = modesInOrder(log_);
    fillGames(modes);
    fillRegions(history);
    fillMissed(history);
    plotModes_.clear();
    for (const std::string& mode : modes) {
        const ModeLog* m = log_.of(mode);
        // A negative bestTimeCode marks a game without a best time. One game with a code of zero
        // or more is enough to make the mode plottable.
        if (m && std::any_of(m->games.begin(), m->games.end(), [](const LoggedGame& g) { return g.bestTimeCode >= 0; }))
            plotModes_.push_back(mode);
    }
    // The mode chosen earlier survives a reload while it can still be plotted; otherwise the first
    // one takes its place, or the empty string, which fillPlot() reads as nothing to show.
    if (std::find(plotModes_.begin(), plotModes_.end(), plotted_) == plotModes_.end())
        plotted_ = plotModes_.empty() ? std::string() : plotModes_.front();
    fillPlot();
}

void StatsScript::fillGames(const std::vector<std::string>& modes) {
    long long total = 0;
    std::string lines;
    for (const std::string& mode : modes)
        if (const ModeLog* m = log_.of(mode)) {
            total += m->played;
            // Each line brings its own leading newline, so the list can be appended straight to
            // the total.
            lines += "\n" + std::to_string(m->played) + " · " + m->mode;
        }
    widget::setText(gamesText, total == 0 ? std::string("Henüz oyun oynamadın.")
                                          : "Toplam " + std::to_string(total) + " oyun" + lines);
}

void StatsScript::fillRegions(const MissHistory& history) {
    const std::vector<RegionAccuracy> rows = accuracyByRegion(history);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const RegionAccuracy& r = rows[i];
        // A region never asked gets a dash, which also keeps a zero out of the division behind the
        // share.
        if (i < regionValues.size()) widget::setText(regionValues[i], r.asked == 0 ? "—" : share(r.found, r.asked));
        // Labels and fills are looked up separately, so a region may have one without the other,
        // and either list may be shorter than the rows.
        auto* fill = i < regionFills.size() && regionFills[i] ? regionFills[i]->getComponent<RectTransform>() : nullptr;
        if (!fill) continue;
        // The right anchor is the found share of the track's width: 3 found of 4 asked puts it at
        // 0.75.
        fill->anchorMax.x = r.asked == 0 ? 0 : static_cast<float>(r.found) / static_cast<float>(r.asked);
        regionFills[i]->setActive(r.found > 0);
    }
}

void StatsScript::fillMissed(const MissHistory& history) {
    // The number of row objects sets the limit on how many provinces are asked for.
    const std::vector<MissedProvince> missed = mostMissed(history, missedRows.size());
    missedCities_.clear();
    for (std::size_t i = 0; i < missedRows.size(); ++i) {
        GameObject* row = missedRows[i];
        if (!row) continue;
        row->setActive(i < missed.size());
        if (i >= missed.size()) continue;
        const MissedProvince& p = missed[i];
        missedCities_.push_back(p.cityNo);
        const std::string name(catalogue::provinces()[static_cast<std::size_t>(p.cityNo)].name);
        if (row->childCount() > 0) widget::setText(row->child(0), name);
        widget::setText(row->find("value"), share(p.missed, p.asked));
    }
    show(missedEmpty, missed.empty());
}

const std::string& StatsScript::plottedMode() const { return plotted_; }

void StatsScript::stepPlot(int by) {
    if (plotModes_.empty()) return;
    const auto at = std::find(plotModes_.begin(), plotModes_.end(), plotted_);
    const long long n = static_cast<long long>(plotModes_.size());
    // The remainder of a negative step is negative in C++, so n is added before the final
    // remainder. With three modes, a step of -1 from the first gives (0 - 1 + 3) % 3 = 2, the
    // last. refresh() keeps plotted_ inside plotModes_, so the search above finds it.
    const long long i = ((at - plotModes_.begin()) + by % n + n) % n;
    plotted_ = plotModes_[static_cast<std::size_t>(i)];
    fillPlot();
}

void StatsScript::fillPlot() {
    const bool any = !plotted_.empty();
    for (GameObject* o : {plotTitle, plot, plotTop, plotBottom, plotCaption}) show(o, any);
    for (GameObject* o : {plotPrevious, plotNext})
        if (auto* b = o ? o->getComponent<Button>() : nullptr) b->interactable = plotModes_.size() > 1;
    show(plotEmpty, !any);
    auto* chart = plot ? plot->getComponent<LinePlot>() : nullptr;
    if (!any || !chart) return;
    const ModeLog* m = log_.of(plotted_);
    std::vector<LoggedGame> games;
    // The same test as in refresh(): games without a best time are left out of both lines, so they
    // take up no place along the plot.
    if (m)
        for (const LoggedGame& g : m->games)
            if (g.bestTimeCode >= 0) games.push_back(g);
    widget::setText(plotTitle, plotted_);
    if (games.empty()) return;
    // The range covers both the best times and the games' own times, so the two series share one
    // scale and stay between 0 and 1.
    long long low = games.front().bestTimeCode, high = low;
    for (const LoggedGame& g : games) {
        low = std::min({low, g.bestTimeCode, g.timeCode});
        high = std::max({high, g.bestTimeCode, g.timeCode});
    }
    // Time codes run in steps of minutes, seconds and hundredths: plot them as hundredths.
    auto hundredths = [](long long code) { return static_cast<double>(code / 10000 * 6000 + code % 10000); };
    // The floor of 1 prevents a division by zero when all the times are equal; the points then lie
    // at height 0.
    const double lo = hundredths(low), span = std::max(hundredths(high) - lo, 1.0);
    const std::size_t n = games.size();
    LinePlot::Series best{{}, bestColor, 5, 6}, each{{}, gameColor, 0, 5};
    for (std::size_t i = 0; i < n; ++i) {
        // A single game sits in the middle, as n - 1 would be zero. Five games fall at 0, 0.25,
        // 0.5, 0.75 and 1.
        const float x = n == 1 ? 0.5f : static_cast<float>(i) / static_cast<float>(n - 1);
        each.points.push_back({x, static_cast<float>((hundredths(games[i].timeCode) - lo) / span)});
        best.points.push_back({x, static_cast<float>((hundredths(games[i].bestTimeCode) - lo) / span)});
    }
    chart->series = {each, best};
    widget::setText(plotTop, clockText(static_cast<std::uint64_t>(high)));
    widget::setText(plotBottom, clockText(static_cast<std::uint64_t>(low)));
    widget::setText(plotCaption, n == 1 ? std::string("Son oyun") : "Son " + std::to_string(n) + " oyun");
}

void StatsScript::missedRowPressed(int row) {
    if (row < 0 || row >= static_cast<int>(missedCities_.size())) return;
    GameManager* gm = GameManager::instance;
    ViewMap* explorer = gm && gm->GAMEMODE_ViewMap ? gm->GAMEMODE_ViewMap->getComponent<ViewMap>() : nullptr;
    if (!explorer) return;
    const int cityNo = missedCities_[static_cast<std::size_t>(row)];
    // The explorer is looked up before this point, so a missing one leaves the statistics open
    // instead of closing them onto nothing.
    gameObject().setActive(false);
    explorer->openOnProvince(cityNo);
}

void StatsScript::backButtonPressed() { gameObject().setActive(false); }

}  // namespace ilavi
