// The menu's start-up, the settings, the menu's other buttons, the back key over the menu, the
// two ways out of the pause panel and playing a finished game again. Settings are stored the
// moment they change; the widgets are restored from the store.
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/storage/Prefs.h"
#include "platform/system/SystemServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "shell/BackKeyButton.h"
#include "shell/BackgroundScript.h"
#include "shell/CameraHome.h"
#include "shell/GameManager.h"
#include "shell/ModeBehaviour.h"
#include "shell/UIManager.h"

namespace ilavi {

namespace {
// Restoring a widget from the store must not store it again (nor, for a background toggle,
// apply a background): code sets toggles without telling their handlers.
void setToggle(Toggle* t, bool on) {
    if (t) t->setIsOnWithoutNotify(on);
}
}  // namespace

int UIManager::storedInt(const std::string& key) const {
    Prefs* prefs = scene().service<Prefs>();
    return prefs ? prefs->getInt(key) : 0;
}

void UIManager::start() {
    setRecordLabels();

    GameManager* gm = GameManager::instance;
    // 1 means hidden, whatever the key's name says; other values leave label and flag alone.
    int zoom = storedInt("isZoomButtonsActive");
    if (zoom == 0) {
        if (settingsZoomText) settingsZoomText->text = "Göster";
        gm->isZoomButtonsActive = true;
    } else if (zoom == 1) {
        if (settingsZoomText) settingsZoomText->text = "Gizle";
        gm->isZoomButtonsActive = false;
    }

    int showSelected = storedInt("isShowSelectedTextActive");
    if (showSelected == 1) setToggle(settingsShowSelectedToggle, true);
    else if (showSelected == 0) setToggle(settingsShowSelectedToggle, false);

    int sound = storedInt("Sound");
    if (sound == 0) setToggle(settingsSoundsOnToggle, true);
    else if (sound == 1) setToggle(settingsSoundsOnToggle, false);

    Prefs* prefs = scene().service<Prefs>();
    std::string name = prefs ? prefs->getString("Username") : std::string();
    if (textUsername) setText(textUsername, name.empty() ? gm->firstUsername : name);
}

void UIManager::update() {
    Input& in = scene().input();
    // Hierarchy order is the canvas's drawing order: the last one shown lies on top. The modes
    // answer the back key themselves; none of these buttons shows while they run.
    if (const auto& shown = scene().activeComponents<BackKeyButton>(); in.backKey() && !shown.empty())
        if (auto* button = shown.back()->gameObject().getComponent<Button>()) button->click();
    // On the main menu with nothing over it the back key has nothing left to close.
    in.setBackLeavesGame(panelMenu && panelMenu->activeInHierarchy() &&
                         scene().activeComponents<BackKeyButton>().empty());
}

void UIManager::openSettingsPanel() {
    mainMenuPanel->setActive(false);
    settingsPanel->setActive(true);
    // Turns the stored choice on and nothing off; the toggles' group turns the others off.
    int background = storedInt("Background");
    if (background == 0 || background == 1) setToggle(backgroundToggleGreen, true);
    else if (background == 2) setToggle(backgroundToggleBlue, true);
    else if (background == 3) setToggle(backgroundToggleGrey, true);
}

void UIManager::settingsZoomButton() {
    GameManager* gm = GameManager::instance;
    Prefs* prefs = scene().service<Prefs>();
    if (gm->isZoomButtonsActive) {
        if (settingsZoomText) settingsZoomText->text = "Gizle";
        if (prefs) prefs->setInt("isZoomButtonsActive", 1);
        gm->isZoomButtonsActive = false;
    } else {
        if (settingsZoomText) settingsZoomText->text = "Göster";
        if (prefs) prefs->setInt("isZoomButtonsActive", 0);
        gm->isZoomButtonsActive = true;
    }
}

void UIManager::settingsShowWrongSelectedButton() {
    if (Prefs* prefs = scene().service<Prefs>())
        prefs->setInt("isShowSelectedTextActive", settingsShowSelectedToggle->isOn() ? 1 : 0);
}

void UIManager::settingsSoundButton() {
    if (Prefs* prefs = scene().service<Prefs>()) prefs->setInt("Sound", settingsSoundsOnToggle->isOn() ? 0 : 1);
}

void UIManager::settingsPrivacyPolicyButton() {
    if (SystemServices* sys = scene().service<SystemServices>()) sys->openUrl(privacyPolicyUrl);
}

void UIManager::starButtonPressed() {
    SystemServices* sys = scene().service<SystemServices>();
    if (sys && !storeUrl.empty()) sys->openUrl(storeUrl);
}

void UIManager::MainMenuExitBtn() {
    if (SystemServices* sys = scene().service<SystemServices>()) sys->requestQuit();
}

void UIManager::enableUsernamePanel() {
    if (changeUsernamePanel) changeUsernamePanel->setActive(true);
}

void UIManager::pausePanelContinue() {
    if (ModeBehaviour* mode = GameManager::instance->script) mode->continueGame();
}

void UIManager::returnMenuButtonPressed() {
    GameManager* gm = GameManager::instance;
    if (Camera* camera = scene().mainCamera())
        if (auto* home = camera->gameObject().getComponent<CameraHome>()) home->returnHome();
    gm->map->setActive(false);
    // The mode has finished its whole exit when the call returns, before the menu shows.
    if (ModeBehaviour* mode = gm->script) {
        mode->gameObject().setActive(true);
        mode->exitMode();
    }
    if (gm->backgroundScript && gm->backgroundScript->outline) gm->backgroundScript->outline->setActive(true);
    panelMenu->setActive(true);
    panelPause->setActive(false);
}

void UIManager::playAgainButtonPressed(int category) {
    returnMenuButtonPressed();
    GameManager::instance->startGame(category, GameManager::instance->gameMode);
}

}  // namespace ilavi
