/*
 * Hands the finished game's text to the share service, then polls for the outcome:
 * shareButtonPressed sets waiting_, and update asks until the answer is no longer Waiting. While
 * waiting_ holds, the button is not interactable and a further press returns at once. The status
 * word and makesRoom take turns on screen, switched by say and quiet.
 */
#include "shell/ShareButtonScript.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/system/ShareService.h"
#include "platform/ui/WidgetWrites.h"
#include "rules/ShareText.h"
#include "shell/GameManager.h"
#include "shell/ModeBehaviour.h"

namespace ilavi {

namespace {
constexpr const char* kCopied = "Kopyalandı";
constexpr const char* kFailed = "Paylaşılamadı";
}  // namespace

void ShareButtonScript::shareButtonPressed() {
    if (waiting_) return;
    quiet();
    const ModeBehaviour* mode = GameManager::instance ? GameManager::instance->script : nullptr;
    ShareService* device = scene().service<ShareService>();
    // Returns before waiting_ is set, so the player can press again.
    if (!mode || !mode->sharedResult || !device) {
        say(kFailed);
        return;
    }
    device->share(shareText(*mode->sharedResult, device->pageAddress()));
    // Must precede the update() call, which polls only while this is set.
    waiting_ = true;
    update();  // a clipboard answers at once: the word shows in this frame
}

void ShareButtonScript::update() {
    if (waiting_) {
        ShareService* device = scene().service<ShareService>();
        // A missing service counts as a failure; otherwise the wait would never end and the button
        // would stay disabled.
        const ShareOutcome outcome = device ? device->outcome() : ShareOutcome::Failed;
        if (outcome != ShareOutcome::Waiting) waiting_ = false;
        if (outcome == ShareOutcome::Copied) say(kCopied);
        if (outcome == ShareOutcome::Failed) say(kFailed);
    }
    widget::setButtonInteractable(&gameObject(), !waiting_);
    // A word shown at 10 s with statusSeconds 2.5 goes in the first update at or after 12.5 s.
    if (showing_ && scene().time().time() - shownSince_ >= statusSeconds) quiet();
}

// Leaving the end panel ends the word; a sheet still open answers no one.
void ShareButtonScript::onDisable() {
    waiting_ = false;
    quiet();
}

void ShareButtonScript::say(const char* word) {
    widget::setText(statusText, word);
    if (statusText) statusText->setActive(true);
    if (makesRoom) makesRoom->setActive(false);
    shownSince_ = scene().time().time();
    showing_ = true;
}

void ShareButtonScript::quiet() {
    if (statusText) statusText->setActive(false);
    if (makesRoom) makesRoom->setActive(true);
    showing_ = false;
}

}  // namespace ilavi
