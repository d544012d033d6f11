#include "shell/MenuNotice.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Text.h"
#include "rules/MissHistory.h"

namespace ilavi {

namespace {
// The history is written again from nothing at the next game's end.
constexpr const char* kDamagedHistory = "Alıştırma geçmişi okunamadı; yeniden başlıyor.";
}  // namespace

void MenuNotice::awake() {
    const Prefs* prefs = scene().service<Prefs>();
    std::string notice = prefs ? prefs->openNotice() : std::string();
    if (notice.empty() && prefs && MissHistory::load(*prefs).damaged()) notice = kDamagedHistory;
    hasNotice_ = !notice.empty();
    Text* text = label ? label->getComponent<Text>() : nullptr;
    if (hasNotice_ && text) text->text = notice;
}

// Hiding itself inside its own activation is safe: the rest of the object is then not enabled.
void MenuNotice::onEnable() {
    if (!hasNotice_ || seen_) gameObject().setActive(false);
}

void MenuNotice::onDisable() { seen_ = hasNotice_; }

}  // namespace ilavi
