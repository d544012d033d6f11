// Closing a finished find game: the summary, the mode's best record, the upload of a perfect
// new best, and the mode's leaderboard on the end screen.
#include "map/PanZoom.h"
#include "modes/ChronometerScript.h"
#include "modes/ModeSupport.h"
#include "modes/SelectionScript.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/storage/Prefs.h"
#include "rules/RecordTime.h"
#include "scoreboard/DatabaseHandler.h"
#include "shell/GameManager.h"
#include "shell/UIManager.h"

namespace ilavi {

namespace {
constexpr int kLeaderboardRows = 25;
}  // namespace

void SelectionScript::endGameButtonPressed() {
    if (isPractice()) {
        endPractice();
        return;
    }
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
    const long long code = timeCode(minutes, seconds, hundredths);
    const std::string time = clockText(code, "");
    ui->setText(endText, "Puan: " + std::to_string(score) + "/" + std::to_string(maxRound) + "\n\nSüre: " +
                             clockText(code) + "\n\nBulamadıklarınız: " + couldntFounds);

    if (Prefs* prefs = scene().service<Prefs>()) {
        const std::string scoreKey = modeTitle + "score", timeKey = modeTitle + "time";
        const int storedScore = prefs->getInt(scoreKey);
        long long best = 0;
        // Without a stored time to beat (none yet, or a text that is no time) the score alone
        // decides, so a record left without its time is still not replaced by a lower score.
        const bool hasTime = readTimeCode(prefs->getString(timeKey), best);
        const bool newBest = score > storedScore || (score == storedScore && (!hasTime || code < best));
        // The game's answers, the record and its upload reach the disk in one commit.
        Prefs::Batch record;
        addToHistory(*prefs, asks(), answers_, record);
        if (newBest) {
            record.setInt(scoreKey, score);
            record.setString(timeKey, time);
            if (score == maxRound && gm->databaseHandler)
                gm->databaseHandler->writeUser(modeTitle, ui->getUsername(), score, static_cast<int>(code), record);
            else
                prefs->commit(record);
            ui->setRecordLabels();
        } else if (!record.empty()) {
            prefs->commit(record);
        }
    }

    if (gm->databaseHandler) gm->databaseHandler->printTopUsers(modeTitle, kLeaderboardRows, scrollPanel, loadingText);
    gm->CheckInternetConnection(loadingText);
    modes::gameFinished(scene());
    panelInGame->setActive(false);
    panelEndGame->setActive(true);
}

}  // namespace ilavi
