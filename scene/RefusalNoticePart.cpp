// The plate that tells the player the leaderboard refused a record: the look of the menu's
// notice, letting every press through to what lies beneath.
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "scene/SceneParts.h"
#include "scene/Theme.h"
#include "scene/Widgets.h"
#include "scoreboard/RefusalNotice.h"

namespace ilavi {

void buildRefusalNotice(Scene& scene, GameObject& screen, float bottom, float height) {
    GameObject& holder = uiFill(scene, screen, "refusalNoticeHolder");
    GameObject& plate = uiObject(scene, holder, "refusalNotice", {0.5f, 0}, {0, bottom}, {1400, height});
    makePanel(plate).raycastTarget = false;
    GameObject& text = uiFill(scene, plate, "refusalNoticeText", 16);
    makeLabel(text, "", theme::smallSize, theme::bodyText);
    auto& notice = holder.addComponent<RefusalNotice>();
    notice.plate = &plate;
    notice.label = &text;
}

}  // namespace ilavi
