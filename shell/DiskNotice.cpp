/*
 * Asks the preferences for a write notice each frame until one comes, then shows it on the plate
 * and watches the clock to hide it.
 */
#include "shell/DiskNotice.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Text.h"

namespace ilavi {

void DiskNotice::awake() {
    if (plate) plate->setActive(false);
}

void DiskNotice::update() {
    if (!plate) return;
    const float now = scene().time().time();
    if (!shown_) {
        const Prefs* prefs = scene().service<Prefs>();
        const std::string notice = prefs ? prefs->writeNotice() : std::string();
        if (notice.empty()) return;
        shown_ = true;
        // Shown at 20 seconds with shownFor at 8, the plate goes on the first frame at or after
        // 28.
        hideAt_ = now + shownFor;
        if (Text* text = label ? label->getComponent<Text>() : nullptr) text->text = notice;
        plate->setActive(true);
    } else if (plate->activeSelf() && now >= hideAt_) {
        plate->setActive(false);
    }
}

}  // namespace ilavi
