#include "scoreboard/changeUsernamePanel.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/input/Input.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"
#include "platform/ui/WidgetWrites.h"
#include "scoreboard/DatabaseHandler.h"
#include "shell/GameManager.h"
#include "shell/UIManager.h"

namespace ilavi {

void changeUsernamePanel::awake() {
    // The field passes its new text, but the counter reads the field itself.
    inputField->onValueChanged.addListener(
        [changed = guarded([this] { OnValueChanged(); })](const std::string&) { changed(); });
    // The underline gets this colour back too, not just the counter.
    firstColor = textCount->color;
}

void changeUsernamePanel::onEnable() { inputField->activate(); }

void changeUsernamePanel::update() {
    if (!scene().input().keyDown(Key::Enter)) return;
    OkButtonPressed();
    // Enter has taken the keyboard from the field; after an empty name it stays for the next try.
    if (gameObject().activeSelf()) inputField->activate();
}

void changeUsernamePanel::OnValueChanged() {
    textCount->color = firstColor;
    line->color = firstColor;
    // Counts UTF-16 units, not bytes: "Işık" takes six bytes in UTF-8 but shows as 4/16.
    textCount->text = std::to_string(utf8::utf16Length(inputField->text())) + "/" + std::to_string(maxLetterAllowed);
}

void changeUsernamePanel::OkButtonPressed() {
    const std::string name = inputField->text();
    // A name of spaces or zero-width marks alone would show as nobody on the menu and in the
    // leaderboard's rows: refused as an empty one is.
    if (!utf8::hasVisibleCharacter(name)) {
        textCount->color = errorColor;
        line->color = errorColor;
        return;
    }
    UIManager* ui = UIManager::instance;
    if (ui->textUsername) widget::setText(ui->textUsername, name);
    if (Prefs* prefs = scene().service<Prefs>()) prefs->setString("Username", name);
    gameObject().setActive(false);
    EditOnTatabase();
}

void changeUsernamePanel::CancelButtonPressed() { gameObject().setActive(false); }

void changeUsernamePanel::EditOnTatabase() {
    GameManager* gm = GameManager::instance;
    DatabaseHandler* db = gm->databaseHandler;
    if (!db) return;
    const std::string name = inputField->text();
    for (const std::string& category : gm->categories()) db->changeUsername(category, name);
}

}  // namespace ilavi
