/*
 * Builds the end screens of three modes through buildEndPanel, then copies the label and list
 * pointers each mode needs into it. The back actions hold the mode by reference, so it must
 * outlive its panel's button. The play-again actions look up UIManager::instance when they run,
 * not while the panel is built.
 */
#include "scene/FindEndPanel.h"

#include "modes/DailyScript.h"
#include "modes/PracticeScript.h"
#include "modes/SelectionScript.h"
#include "platform/engine/GameObject.h"
#include "scene/EndPanel.h"
#include "shell/UIManager.h"

namespace ilavi {

void buildFindEndPanel(Scene& scene, GameObject& end, SelectionScript& find) {
    EndPanel panel = buildEndPanel(scene, end,
                                   {"Oyun Bitti", "Bu oyundaki sonucun",
                                    "Bütün illeri bulup en iyi sonucunu geçersen süren liderlik tablosuna yazılır."},
                                   [&find] { find.returnMenuButtonPressed(); },
                                   [] { UIManager::instance->playAgainButtonPressed(1); });
    find.endText = panel.endText;
    find.scrollPanel = panel.scrollPanel;
    find.loadingText = panel.loadingText;
}

void buildPracticeEndPanel(Scene& scene, GameObject& end, PracticeScript& practice) {
    // The two trailing false values are leaderboard and share, matched by field order in
    // EndPanelTexts; play-again passes 1, as the find game does.
    EndPanel panel = buildEndPanel(scene, end,
                                   {"Alıştırma Bitti", "Bu turdaki sonucun",
                                    "Kaçırdığın iller sonraki turlarda daha sık sorulur.", false, false},
                                   [&practice] { practice.returnMenuButtonPressed(); },
                                   [] { UIManager::instance->playAgainButtonPressed(1); });
    // Without a leaderboard there is no row template to hand over, so only the summary label is
    // kept.
    practice.practiceEndText = panel.endText;
}

void buildDailyEndPanel(Scene& scene, GameObject& end, DailyScript& daily) {
    EndPanel panel = buildEndPanel(scene, end,
                                   {"Tur Bitti", "Günün Turu", ""},
                                   [&daily] { daily.returnMenuButtonPressed(); },
                                   [] { UIManager::instance->playAgainButtonPressed(3); });
    daily.endText = panel.endText;
    daily.scrollPanel = panel.scrollPanel;
    daily.loadingText = panel.loadingText;
    // Unlike the other two modes, this one also keeps the subtitle and note labels, so it can
    // reach them after the build.
    daily.endSubtitle = panel.subtitle;
    daily.endNote = panel.note;
}

}  // namespace ilavi
