// The scene-wide UI controller: the menu, the pause panel and the settings, and the design's
// names for the widget writes (platform/ui/WidgetWrites.h) and the menu's record labels
// (RecordLabels), which it forwards to.
#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace ilavi {

class GameObject;
class Text;
class Toggle;
class RecordLabels;

class UIManager : public Behaviour {
public:
    ~UIManager() override;

    static UIManager* instance;

    // Menu, pause and settings.
    GameObject* panelMenu = nullptr;
    GameObject* panelPause = nullptr;
    GameObject* mainMenuPanel = nullptr;
    GameObject* settingsPanel = nullptr;
    Text* settingsZoomText = nullptr;
    Toggle* settingsShowSelectedToggle = nullptr;
    Toggle* settingsSoundsOnToggle = nullptr;
    GameObject* changeUsernamePanel = nullptr;
    GameObject* textUsername = nullptr;
    Toggle* backgroundToggleGreen = nullptr;
    Toggle* backgroundToggleGrey = nullptr;
    Toggle* backgroundToggleBlue = nullptr;
    // Addresses of the privacy page and of the game's store page (empty: no store page).
    std::string privacyPolicyUrl;
    std::string storeUrl;

    // The menu's record labels.
    RecordLabels* recordLabels = nullptr;

    void awake() override;
    void start() override;
    // The back key presses the topmost shown BackKeyButton; with none shown on the menu, the
    // input is told that the back key would leave the game.
    void update() override;

    // Widget write: finds the text on the given object at every call.
    void setText(GameObject* textObject, const std::string& s);
    // The username the menu shows now (not the stored one).
    std::string getUsername();

    // Menu and settings, each bound to one button or toggle of the menu.
    // Shows the settings with the toggle of the stored background on.
    void openSettingsPanel();
    // Switches the zoom buttons between shown and hidden; a mode started next follows it.
    void settingsZoomButton();
    // Store the state the show-selected and sound toggles have just taken.
    void settingsShowWrongSelectedButton();
    void settingsSoundButton();
    void settingsPrivacyPolicyButton();
    // Opens the game's store page; nothing when no address is configured.
    void starButtonPressed();
    void MainMenuExitBtn();
    void enableUsernamePanel();
    // Pause panel: back to the running game, or end it and show the menu.
    void pausePanelContinue();
    void returnMenuButtonPressed();
    // "Tekrar Oyna" on a finished game's end panel: leaves the game as the way back to the menu
    // does, then starts a fresh game of the same category and mode number.
    void playAgainButtonPressed(int category);

    // Fills the menu's record labels from the stored records.
    void setRecordLabels();

private:
    int storedInt(const std::string& key) const;
};

}  // namespace ilavi
