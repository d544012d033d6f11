// The plate that tells the player a store let the game down: at the top of every screen, over
// the pop-ups, as tall as its lines, letting every press through to what lies beneath.
#include "platform/engine/GameObject.h"
#include "platform/ui/FitToText.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scene/SceneParts.h"
#include "scene/Theme.h"
#include "scene/Widgets.h"
#include "shell/DiskNotice.h"

namespace ilavi {

void buildDiskNotice(SceneParts& parts) {
    Scene& scene = parts.scene;
    GameObject& holder = uiFill(scene, *parts.canvas, "diskNoticeHolder");
    const Vec2 most{1400, 240};
    GameObject& plate = uiObject(scene, holder, "diskNotice", {0.5f, 1}, {0, -10}, most);
    makePanel(plate).raycastTarget = false;
    makeLabel(plate, "", theme::smallSize, theme::bodyText).padding = {24, 16};
    auto& fit = plate.addComponent<FitToText>();
    fit.maxSize = most;
    fit.fitHeight = true;
    auto& notice = holder.addComponent<DiskNotice>();
    notice.plate = &plate;
    notice.label = &plate;
}

}  // namespace ilavi
