// Closing a finished find game: the summary, the mode's best record, the upload of a perfect
// new best, and the mode's leaderboard on the end screen.
#include "map/PanZoom.h"
#include "modes/ChronometerScript.h"
#include "modes/RecordTime.h"
#include "modes/SelectionScript.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/storage/Prefs.h"
#include "scoreboard/DatabaseHandler.h"
#include "shell/GameManager.h"
#include "shell/UIManager.h"

namespace ilavi {

namespace {
constexpr int kLeaderboardRows = 25;
}  // namespace

void SelectionScript::endGameButtonPressed() {
    GameManager* gm = GameManager::instance;
    UIManager* ui = UIManager::instance;
    if (Camera* cam = scene().mainCamera())
        if (auto* pz = cam->gameObject().getComponent<PanZoom>()) pz->panAndZoomOn = false;
    gm->map->setActive(false);

    if (couldntFounds.empty())
        couldntFounds = "Yok";
    else if (couldntFounds.size() >= 2)
        couldntFounds.erase(couldntFounds.size() - 2);

    int minutes = chronometer->getMinutes(), seconds = chronometer->getSeconds(), hundredths = chronometer->getMiliseconds();
    const std::string time = timeString(minutes, seconds, hundredths);
    const long long code = timeCode(minutes, seconds, hundredths);
    ui->setText(endText, "Puan: " + std::to_string(score) + "/" + std::to_string(maxRound) + "\n\nSüre: " +
                             chronometerText(minutes, seconds, hundredths) + "\n\nBulamadıklarınız: " + couldntFounds);

    if (Prefs* prefs = scene().service<Prefs>()) {
        const std::string scoreKey = modeTitle + "score", timeKey = modeTitle + "time";
        if (prefs->getString(timeKey).empty()) prefs->setString(timeKey, "0");
        const std::string storedTime = prefs->getString(timeKey);
        const int storedScore = prefs->getInt(scoreKey);
        long long best = 0;
        // A stored text that is no time at all counts as no record, so it cannot block every later one.
        bool newBest = storedTime == "0" || !readTimeCode(storedTime, best) || score > storedScore ||
                       (score == storedScore && code < best);
        if (newBest) {
            prefs->setInt(scoreKey, score);
            prefs->setString(timeKey, time);
            ui->setRecordLabels();
            if (score == maxRound && gm->databaseHandler)
                gm->databaseHandler->writeUser(modeTitle, ui->getUsername(), score, static_cast<int>(code));
        }
    }

    if (gm->databaseHandler) gm->databaseHandler->printTopUsers(modeTitle, kLeaderboardRows, scrollPanel, loadingText);
    gm->CheckInternetConnection(loadingText);
    panelInGame->setActive(false);
    panelEndGame->setActive(true);
}

}  // namespace ilavi
