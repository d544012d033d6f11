// The username editor: a small dialog over the menu with the name field, its counter and
// underline, and OK and cancel.
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scene/SceneParts.h"
#include "scene/Theme.h"
#include "scene/Widgets.h"
#include "scoreboard/changeUsernamePanel.h"
#include "shell/BackKeyButton.h"
#include "shell/UIManager.h"

namespace ilavi {

namespace {

// In reference-canvas units. Less the padding on both sides, the content is 960 - 2 * 56 = 848
// wide, which the title, field and underline all share.
constexpr float kDialogW = 960, kDialogH = 520;
constexpr float kPad = 56;
constexpr int kNameLetters = 16;  // the field takes no more; the counter shows the same maximum

}  // namespace

// Builds the tree from the outside in. The panel component comes before the buttons because their
// callbacks capture it, and it gets its field, counter and underline only once those exist.
void buildUsernameScreen(SceneParts& parts) {
    Scene& scene = parts.scene;

    GameObject& root = uiFill(scene, *parts.canvas, "changeUsernamePanel");
    root.addComponent<Image>().color = theme::scrim;
    auto& panel = root.addComponent<changeUsernamePanel>();

    GameObject& dialog = uiObject(scene, root, "Dialog", {0.5f, 0.5f}, {0, 0}, {kDialogW, kDialogH});
    makePanel(dialog).color = Color::rgb(0x101418, 0.97f);

    GameObject& title = uiObject(scene, dialog, "Title", {0.5f, 1}, {0, -40}, {kDialogW - 2 * kPad, 80});
    makeLabel(title, "Kullanıcı Adı", theme::verdictSize, theme::bodyText, HAlign::Center, true);

    GameObject& fieldObject = uiObject(scene, dialog, "inputField", {0.5f, 1}, {0, -160}, {kDialogW - 2 * kPad, 110});
    fieldObject.addComponent<Image>().color = {1, 1, 1, 0.06f};
    auto& field = fieldObject.addComponent<InputField>();
    field.placeholder = "Yeni kullanıcı adın";
    field.fontSize = theme::buttonTextSize;
    field.characterLimit = kNameLetters;
    field.caretColor = theme::primary;

    // The y offsets measure down from the dialog's top to each element's own top edge. The field
    // spans 160 to 270, so the line starts 2 units below it at 272, and the counter follows at
    // 284.
    GameObject& underline = uiObject(scene, dialog, "line", {0.5f, 1}, {0, -272}, {kDialogW - 2 * kPad, 4});
    auto& line = underline.addComponent<Image>();
    line.color = theme::counterText;
    line.raycastTarget = false;

    GameObject& counter = uiObject(scene, dialog, "textCount", {1, 1}, {-kPad, -284}, {200, 48});
    auto& count = makeLabel(counter, "0/" + std::to_string(kNameLetters), theme::smallSize, theme::counterText,
                            HAlign::Right);

    // The two buttons share the content width less one gap, so they stay equal and never overlap
    // if the dialog is resized.
    const float buttonW = (kDialogW - 2 * kPad - theme::touchGap) / 2;
    GameObject& cancel = uiObject(scene, dialog, "usernameCancelButton", {0, 0}, {kPad, 48}, {buttonW, theme::touchMin});
    cancel.getComponent<RectTransform>()->pivot = {0, 0};
    // The callback holds a reference, so the panel must live as long as the button. It does sit on
    // root, an ancestor of both buttons.
    makeButton(scene, cancel, "İptal", ButtonStyle::Secondary, [&panel] { panel.CancelButtonPressed(); });
    cancel.addComponent<BackKeyButton>();
    GameObject& ok = uiObject(scene, dialog, "usernameOkButton", {1, 0}, {-kPad, 48}, {buttonW, theme::touchMin});
    ok.getComponent<RectTransform>()->pivot = {1, 0};
    makeButton(scene, ok, "Tamam", ButtonStyle::Primary, [&panel] { panel.OkButtonPressed(); });

    // These are plain pointers to components that their own objects hold. The limit comes from the
    // constant the field uses, so the panel and the field agree on 16.
    panel.inputField = &field;
    panel.textCount = &count;
    panel.line = &line;
    panel.errorColor = theme::inputError;
    panel.maxLetterAllowed = kNameLetters;

    parts.uiManager->changeUsernamePanel = &root;
    root.setActive(false);
}

}  // namespace ilavi
