#include "shell/DiskNotice.h"

#include <algorithm>

#include "platform/db/Database.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Text.h"

namespace ilavi {

void DiskNotice::awake() {
    if (plate) plate->setActive(false);
}

std::vector<std::string> DiskNotice::notices() const {
    std::vector<std::string> all;
    if (const Prefs* prefs = scene().service<Prefs>()) all.push_back(prefs->writeNotice());
    if (const Database* db = scene().service<Database>()) all.push_back(db->storeNotice());
    std::erase(all, std::string());
    return all;
}

void DiskNotice::update() {
    if (!plate) return;
    const float now = scene().time().time();
    if (plate->activeSelf() && now >= hideAt_) {
        plate->setActive(false);
        showing_.clear();
    }
    bool news = false;
    for (const std::string& notice : notices()) {
        if (std::find(said_.begin(), said_.end(), notice) != said_.end()) continue;
        said_.push_back(notice);
        showing_.push_back(notice);
        news = true;
    }
    if (!news) return;
    // What is still up stays with the news, one a line, all for the whole time again.
    std::string text;
    for (const std::string& notice : showing_) text += (text.empty() ? "" : "\n") + notice;
    if (Text* shown = label ? label->getComponent<Text>() : nullptr) shown->text = text;
    hideAt_ = now + shownFor;
    plate->setActive(true);
}

}  // namespace ilavi
