#include "scoreboard/ScoreboardScript.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "scoreboard/DatabaseHandler.h"
#include "shell/GameManager.h"
#include "shell/UIManager.h"

namespace ilavi {

void ScoreboardScript::awake() { currentCategory = GameManager::instance->gameModesFind[0]; }

void ScoreboardScript::onEnable() { BtnRefresh(); }

void ScoreboardScript::BtnRefresh() {
    for (GameObject* row : scene().findGameObjectsWithTag("copyUserPanel")) scene().destroy(*row);
    GameManager* gm = GameManager::instance;
    if (gm->databaseHandler) gm->databaseHandler->printTopUsers(currentCategory, 100, scrollPanel, loadingText);
    gm->CheckInternetConnection(loadingText);
}

void ScoreboardScript::BtnBack() {
    if (buttonPanel->activeSelf())
        buttonPanel->setActive(false);
    else
        gameObject().setActive(false);
}

void ScoreboardScript::choose(const std::string& title, const char* label) {
    currentCategory = title;
    BtnRefresh();
    buttonPanel->setActive(false);
    UIManager::instance->setText(categoryButton->child(0), label);
}

void ScoreboardScript::BtnBulSehirKolay() { choose(GameManager::instance->gameModesFind[0], "Bul: Şehir Adı (Kolay)"); }
void ScoreboardScript::BtnBulSehirOrta() { choose(GameManager::instance->gameModesFind[1], "Bul: Şehir Adı (Orta)"); }
void ScoreboardScript::BtnBulSehirZor() { choose(GameManager::instance->gameModesFind[2], "Bul: Şehir Adı (Zor)"); }
void ScoreboardScript::BtnBulPlakaKolay() { choose(GameManager::instance->gameModesFind[3], "Bul: Plaka (Kolay)"); }
void ScoreboardScript::BtnBulPlakaOrta() { choose(GameManager::instance->gameModesFind[4], "Bul: Plaka (Orta)"); }
void ScoreboardScript::BtnBulPlakaZor() { choose(GameManager::instance->gameModesFind[5], "Bul: Plaka (Zor)"); }
void ScoreboardScript::BtnEliminasyonSehir() {
    choose(GameManager::instance->gameModesElimination[0], "Eliminasyon: Şehir Adı");
}
void ScoreboardScript::BtnEliminasyonPlaka() {
    choose(GameManager::instance->gameModesElimination[1], "Eliminasyon: Plaka");
}

}  // namespace ilavi
