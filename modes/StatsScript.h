// The statistics screen over the menu: games played per mode, how often the provinces of each
// region were found (a bar each), the ten provinces missed most (each opens the explorer on
// itself) and a line plot of a scored mode's best time over its last games, a mode at a time.
// It reads the history of answers and the game log each time it opens.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "rules/GameLog.h"

namespace ilavi {

class GameObject;
class MissHistory;

class StatsScript : public Behaviour {
public:
    GameObject* gamesText = nullptr;  // one label: a line per mode played
    // Per region, in the legend's order (rules/Regions): its bar's fill (stretched across its
    // track by anchors) and the label of its share.
    std::vector<GameObject*> regionFills;
    std::vector<GameObject*> regionValues;
    // The rows of the provinces missed most, the first missed most; each a button whose child 0
    // is its caption, with a child "value" for its counts. Rows beyond the provinces missed hide.
    std::vector<GameObject*> missedRows;
    GameObject* missedEmpty = nullptr;  // shown while nothing was missed
    // The plot of best times: its title (the mode), the plot, the times at its top and bottom,
    // the caption under it, the two buttons that step through the modes, and the text shown
    // instead while no scored game was played.
    GameObject* plotTitle = nullptr;
    GameObject* plot = nullptr;
    GameObject* plotTop = nullptr;
    GameObject* plotBottom = nullptr;
    GameObject* plotCaption = nullptr;
    GameObject* plotPrevious = nullptr;
    GameObject* plotNext = nullptr;
    GameObject* plotEmpty = nullptr;
    // The plot's colours: the best time's line and each game's own time.
    Color bestColor;
    Color gameColor;

    void onEnable() override;

    // Reads the stores again and fills every part of the screen.
    void refresh();
    // The plot shows the mode before or after the one it shows.
    void stepPlot(int by);
    // The row's province in the explorer, the mistakes shown.
    void missedRowPressed(int row);
    void backButtonPressed();

    // The mode the plot shows; empty for none.
    const std::string& plottedMode() const;

private:
    void fillGames(const std::vector<std::string>& modes);
    void fillRegions(const MissHistory& history);
    void fillMissed(const MissHistory& history);
    void fillPlot();

    GameLog log_;  // as refresh() read it; the plot's steps draw from it
    std::vector<std::string> plotModes_;  // the modes with a timed game, in the table's order
    std::string plotted_;
    std::vector<int> missedCities_;
};

}  // namespace ilavi
