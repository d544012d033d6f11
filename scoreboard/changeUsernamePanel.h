// The username editor: a text field with a character counter and an underline, OK and cancel.
// A confirmed name shows on the menu at once, is kept on the device and goes to the player's
// cloud records in every category; one with nothing that shows is refused as an empty one.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace ilavi {

class InputField;
class Text;
class Image;

class changeUsernamePanel : public Behaviour {
public:
    InputField* inputField = nullptr;
    Text* textCount = nullptr;  // "5/16"
    Image* line = nullptr;      // the underline of the field
    Color errorColor;           // counter and underline after an empty confirmation
    Color firstColor;           // the counter's colour when the panel first showed
    int maxLetterAllowed = 16;  // shown by the counter, never enforced by the panel

    // The first time the panel shows: listens to the field and keeps the counter's colour.
    void awake() override;
    // Every time it shows, the field has the keyboard: the player types without a tap.
    void onEnable() override;
    // Enter confirms as OK does.
    void update() override;

    void OnValueChanged();
    void OkButtonPressed();
    void CancelButtonPressed();
    // Renames the player in the cloud: every find category, then every elimination one.
    void EditOnTatabase();
};

}  // namespace ilavi
