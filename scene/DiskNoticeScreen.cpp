// The plate that tells the player the disk refused a write: at the top of every screen, over
// the pop-ups, letting every press through to what lies beneath.
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "scene/SceneParts.h"
#include "scene/Theme.h"
#include "scene/Widgets.h"
#include "shell/DiskNotice.h"

namespace ilavi {

void buildDiskNotice(SceneParts& parts) {
    Scene& scene = parts.scene;
    GameObject& holder = uiFill(scene, *parts.canvas, "diskNoticeHolder");
    GameObject& plate = uiObject(scene, holder, "diskNotice", {0.5f, 1}, {0, -10}, {1400, 72});
    makePanel(plate).raycastTarget = false;
    GameObject& text = uiFill(scene, plate, "diskNoticeText", 16);
    makeLabel(text, "", theme::smallSize, theme::bodyText);
    auto& notice = holder.addComponent<DiskNotice>();
    notice.plate = &plate;
    notice.label = &text;
}

}  // namespace ilavi
