// Closing a finished find game: the summary, the mode's best record, the upload of a perfect
// new best, and the mode's leaderboard on the end screen.
#include "map/PanZoom.h"
#include "modes/ChronometerScript.h"
#include "modes/ModeSupport.h"
#include "modes/RecordBook.h"
#include "modes/SelectionScript.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/ui/WidgetWrites.h"
#include "rules/RecordTime.h"
#include "scoreboard/DatabaseHandler.h"
#include "shell/FindVariants.h"
#include "shell/GameManager.h"

namespace ilavi {

namespace {
constexpr int kLeaderboardRows = 25;
}  // namespace

// A practice leaves through its own ending first, so it never reaches the record or the
// leaderboard below.
void SelectionScript::endGameButtonPressed() {
    if (isPractice()) {
        endPractice();
        return;
    }
    GameManager* gm = GameManager::instance;
    // The controller is switched off only if the camera has one; the map is hidden regardless.
    if (Camera* cam = scene().mainCamera())
        if (auto* pz = cam->gameObject().getComponent<PanZoom>()) pz->panAndZoomOn = false;
    gm->map->setActive(false);

    // An empty list reads "Yok"; otherwise the last two characters, the separator after the final
    // name, are cut. The size check matters because size() - 2 is unsigned and would wrap around
    // for a single character.
    if (couldntFounds.empty())
        couldntFounds = "Yok";
    else if (couldntFounds.size() >= 2)
        couldntFounds.erase(couldntFounds.size() - 2);

    // The three readings make one number, used for both the text and the record: 1 minute, 5
    // seconds and 42 hundredths give 10000 + 500 + 42 = 10542.
    int minutes = chronometer->getMinutes(), seconds = chronometer->getSeconds(), hundredths = chronometer->getMiliseconds();
    const long long code = timeCode(minutes, seconds, hundredths);
    widget::setText(endText, "Puan: " + std::to_string(score) + "/" + std::to_string(maxRound) + "\n\nSüre: " +
                             clockText(code) + "\n\nBulamadıklarınız: " + couldntFounds);

    // A game mode with no variant still gets its summary, but no record.
    if (const FindVariant* variant = findVariant(gm->gameMode)) keepRecord(scene(), *variant, score, code, answers_);

    // Follows keepRecord, so a new best has been handed on before the board is asked for.
    if (gm->databaseHandler) gm->databaseHandler->printTopUsers(modeTitle, kLeaderboardRows, scrollPanel, loadingText);
    gm->CheckInternetConnection(loadingText);
    modes::gameFinished(scene());
    // The panels are swapped last, once the end panel's text is filled in.
    panelInGame->setActive(false);
    panelEndGame->setActive(true);
}

}  // namespace ilavi
