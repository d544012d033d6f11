#include "scoreboard/DatabaseHandler.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "platform/db/Database.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/WidgetWrites.h"
#include "scoreboard/CloudKey.h"
#include "scoreboard/LeaderboardText.h"

namespace ilavi {

namespace {

const char* const kUserKey = "UserKey";
const char* const kRowTag = "copyUserPanel";
const char* const kReadFailed = "İnternet bağlantısında bir sorunla karşılaşıldı.";
// The service was reached and said no (or answered with nothing usable): no connection is
// to blame, and the player should not look for one.
const char* const kReadRefused = "Liderlik tablosu sunucusu isteği geri çevirdi.";
const char* const kNoRecords = "Henüz kayıt yok";
const Color kOwnRowColor{0, 1, 0, 1};

}  // namespace

Database* DatabaseHandler::database() const { return scene().service<Database>(); }

Prefs* DatabaseHandler::prefs() const { return scene().service<Prefs>(); }

// Deleting is a write of null to the record's own path. The copy kept on the device is not
// touched.
void DatabaseHandler::deleteUser(const std::string& category, const std::string& key) {
    Database* db = database();
    if (!db || !isOneKey(category) || !isOneKey(key)) return;
    db->rootReference().child(category).child(key).setValueAsync(nullptr);
}

void DatabaseHandler::printTopUsers(const std::string& category, int howMany, GameObject* scrollPanel,
                                    GameObject* loadingText, LeaderboardOrder order) {
    if (!scrollPanel || !loadingText) return;
    loadingText->setActive(true);
    Database* db = database();
    if (!db) return;
    // A limit below 1 reads nothing and fails, as a read should that cannot be answered.
    const std::size_t limit = howMany > 0 ? static_cast<std::size_t>(howMany) : 0;
    const auto records = db->rootReference().child(category);
    // In score order the database's cut settles equal scores by key: the list reads more and
    // makes its own cut by time (kScoreOrderRead).
    const std::size_t read = limit ? std::max(limit, kScoreOrderRead) : 0;
    auto task = order == LeaderboardOrder::ByScoreThenTime
                    ? records.orderByChild("score").limitToLast(read).getValueAsync()
                    : records.orderByChild("time").limitToFirst(limit).getValueAsync();

    forgetTopUsers(scrollPanel);  // the list's older read, if any, is wanted no more
    const std::uint64_t request = ++requests_;
    newestRequest_[scrollPanel->id()] = request;
    pendingRead_[scrollPanel->id()] = task;
    Scene* s = &scene();
    const std::uint64_t self = gameObject().id(), rowsId = scrollPanel->id(), labelId = loadingText->id();
    task->continueWith([this, s, self, rowsId, labelId, request, order, limit](DbTask& done) {
        GameObject* me = s->objectById(self);
        GameObject* rows = s->objectById(rowsId);
        GameObject* label = s->objectById(labelId);
        if (!me || me->destroyed() || !rows || !label) return;
        if (newestRequest_[rowsId] != request) return;  // a newer request for this list is under way
        if (done.isFaulted()) {
            widget::setText(label, done.isRefused() ? kReadRefused : kReadFailed);
            return;
        }
        if (!done.isCompleted()) return;
        showTopUsers(done.result(), *rows, *label, order, limit);
    });
}

std::string DatabaseHandler::refusalNotice() const {
    if (refused_.empty()) return {};
    const char* why = lastRefused_ == 403   ? ": oyuncu kimliğiniz başka bir cihaza bağlı"
                      : lastRefused_ == 401 ? ": kimliğiniz doğrulanamadı"
                      : lastRefused_ == 400 || lastRefused_ == 413 ? ": kayıt geçersiz"
                                                                   : "";
    return std::string("Liderlik tablosu rekorunuzu kabul etmedi") + why + ". Rekorunuz bu cihazda saklı.";
}

std::string DatabaseHandler::leaderboardNotice() const {
    std::string notice = refusalNotice();
    return notice.empty() ? configNotice : notice;
}

void DatabaseHandler::forgetTopUsers(GameObject* scrollPanel) {
    if (!scrollPanel) return;
    // The fresh number belongs to no request, so an answer that cancelling comes too late to stop
    // is still dropped. It is set before the cancel for the same reason.
    newestRequest_[scrollPanel->id()] = ++requests_;
    // Takes the entry out of the map. The pointer is weak, so lock() gives null if the task is
    // already gone.
    if (auto read = pendingRead_.extract(scrollPanel->id()); !read.empty()) {
        if (auto task = read.mapped().lock()) task->cancel();
    }
}

void DatabaseHandler::showTopUsers(const DataSnapshot& records, GameObject& scrollPanel, GameObject& loadingText,
                                   LeaderboardOrder order, std::size_t most) {
    // A category is an object of records, or null while it has none; anything else is no
    // answer to the question asked.
    if (!records.value().is_object() && !records.value().is_null()) {
        widget::setText(&loadingText, kReadFailed);
        return;
    }
    Prefs* p = prefs();
    const std::string ownKey = p ? p->getString(kUserKey) : std::string();
    GameObject* list = scrollPanel.parent();
    GameObject* ownRow = nullptr;
    int rank = 1;
    for (const DataSnapshot& record : leaderboardRows(records, order, most)) {
        GameObject& row = scene().instantiate(scrollPanel, list);
        widget::setText(row.child(0), rankAndNameText(rank, record));
        widget::setText(row.child(1), order == LeaderboardOrder::ByScoreThenTime ? scoreAloneText(record) : scoreText(record));
        widget::setText(row.child(2), timeText(record));
        ++rank;
        row.setTag(kRowTag);
        if (!ownKey.empty() && record.key() == ownKey) {
            widget::setImageColor(&row, kOwnRowColor);
            ownRow = &row;
        }
        row.setActive(true);
    }
    if (rank == 1) {
        widget::setText(&loadingText, kNoRecords);
        return;
    }
    loadingText.setActive(false);
    if (!ownRow) return;
    // The list's scroll view sits four levels above its row template.
    GameObject* view = &scrollPanel;
    for (int up = 0; up < 4 && view; ++up) view = view->parent();
    if (view) widget::snapTo(view, ownRow->getComponent<RectTransform>());
}

}  // namespace ilavi
