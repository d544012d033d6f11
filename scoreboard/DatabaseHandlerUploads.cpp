// The player's cloud records, made so that none is lost, torn or left with an old name. The
// device keeps each record it makes (score and time, under the category followed by "upload")
// in the same commit as the best it comes from, and the exact text the database took last for
// it ("uploaded"). Whenever the record under the player's current name differs from what was
// taken (the game was killed before the database had it, the name changed since, the outbox
// could not be written), it is sent again: at every start and after a change of name. The
// database client keeps what it took until the service has it, also across restarts; a record
// counts as "uploaded" only once the service itself has taken it. One the service refuses
// stays on the device, not "uploaded", and the player is told (refusalNotice) at every start;
// the database client sends it again once it is set up with another address or token.
//
// With the player key the device makes its secret ("UserSecret"), which our own board binds
// to the key at its first write, so that no other device can write the player's records. Both
// are made only while the preferences can be kept: a key made from a store that could not be
// read would be a second identity of the same player.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/db/Database.h"
#include "platform/db/PlayerSecret.h"
#include "platform/engine/Scene.h"
#include "platform/json/JsonWriter.h"
#include "rules/Catalogue.h"
#include "rules/RecordTime.h"
#include "scoreboard/CloudKey.h"
#include "scoreboard/DatabaseHandler.h"
#include "scoreboard/User.h"
#include "shell/GameManager.h"

namespace ilavi {

namespace {

const char* const kUserKey = "UserKey";
const char* const kUserSecret = "UserSecret";
const char* const kUpload = "upload";
const char* const kUploaded = "uploaded";

struct Record {
    std::int32_t score = 0;
    std::int32_t time = 0;
};

std::string recordText(std::int32_t score, std::int32_t time) {
    return JsonObject().add("score", score).add("time", time).str();
}

std::optional<Record> readRecord(const std::string& text) {
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    const auto score = j.find("score"), time = j.find("time");
    if (score == j.end() || time == j.end() || !score->is_number_integer() || !time->is_number_integer())
        return std::nullopt;
    constexpr auto lo = std::numeric_limits<std::int32_t>::min(), hi = std::numeric_limits<std::int32_t>::max();
    const auto s = score->get<std::int64_t>(), t = time->get<std::int64_t>();
    if (s < lo || s > hi || t < lo || t > hi) return std::nullopt;
    return Record{static_cast<std::int32_t>(s), static_cast<std::int32_t>(t)};
}

// The name the menu shows: the stored one, or the scene's first name before any was chosen.
std::string currentName(const Prefs& prefs) {
    const std::string name = prefs.getString("Username");
    return name.empty() && GameManager::instance ? GameManager::instance->firstUsername : name;
}

std::vector<std::string> categories() {
    return GameManager::instance ? GameManager::instance->categories() : std::vector<std::string>{};
}

}  // namespace

void DatabaseHandler::start() {
    Prefs* p = prefs();
    if (!p) return;
    keepSecret();
    keepEarlierRecords();
    const std::string name = currentName(*p);
    Database* db = database();
    for (const std::string& category : categories()) {
        const std::string uploaded = p->getString(category + kUploaded);
        auto record = readRecord(p->getString(category + kUpload));
        if (!record) continue;
        // The embedded leaderboard's file may have been lost, or moved aside as unreadable, since
        // it took the record: it is written again, queued before anything can read it.
        if (toJson(User(name, record->score, record->time)) != uploaded || (db && db->holdsTheTree()))
            sendRecord(category, name);
    }
}

// Until this version a perfect new best was sent and nothing else kept; with a player key it
// went out. Kept now, they are sent once more with the current name, which also mends names
// that a rename of that version never got to the cloud.
void DatabaseHandler::keepEarlierRecords() {
    Prefs* p = prefs();
    GameManager* gm = GameManager::instance;
    if (!p || !gm || !isOneKey(p->getString(kUserKey))) return;
    Prefs::Batch earlier;
    const auto keep = [&](const std::string& title, int score, bool perfect) {
        long long time = 0;
        if (!perfect || p->hasKey(title + kUpload) || !readTimeCode(p->getString(title + "time"), time) ||
            time > std::numeric_limits<std::int32_t>::max())
            return;
        earlier.setString(title + kUpload, recordText(score, static_cast<std::int32_t>(time)));
    };
    for (const ScoredMode& mode : gm->scoredModes.rows()) {
        if (mode.record == RecordKind::Daily) continue;  // kept on the device from its first day
        const std::string title(mode.title);
        // A time record's game always finds them all.
        const int score = mode.record == RecordKind::Time ? mode.rounds : p->getInt(title + "score");
        keep(title, score, score == mode.rounds);
    }
    p->commit(earlier);
}

void DatabaseHandler::writeUser(const std::string& category, const std::string& name, int score, int time) {
    writeUser(category, name, score, time, Prefs::Batch());
}

void DatabaseHandler::writeUser(const std::string& category, const std::string& name, int time) {
    writeUser(category, name, 0, time);
}

void DatabaseHandler::writeUser(const std::string& category, const std::string& name, int score, int time,
                                Prefs::Batch alsoStore) {
    Prefs* p = prefs();
    if (!p) return;
    Database* db = database();
    if (db && isOneKey(category)) {
        if (p->getString(kUserKey).empty() && p->readable()) {
            const std::string secret = db::makePlayerSecret();
            if (!secret.empty()) {
                // On disk before anything goes out under it, or not made at all: a key only this
                // run knew would be a second identity of the player at the next.
                Prefs::Batch identity;
                identity.setString(kUserKey, db->rootReference().child(category).push().key());
                identity.setString(kUserSecret, secret);
                p->commitOrDrop(identity);
            }
        }
        alsoStore.setString(category + kUpload, recordText(score, time));
    }
    p->commit(alsoStore);
    if (db) db->setWriteSecret(p->getString(kUserSecret));
    if (db && isOneKey(category)) sendRecord(category, name);
}

// A player key made before the device kept a secret gets its secret now, once: no board has
// seen the key yet, so the first write binds it to this device.
void DatabaseHandler::keepSecret() {
    Prefs* p = prefs();
    Database* db = database();
    if (!p || !db) return;
    if (!p->getString(kUserKey).empty() && !db::isPlayerSecret(p->getString(kUserSecret)) && p->readable()) {
        if (const std::string secret = db::makePlayerSecret(); !secret.empty()) {
            // A secret the board bound that the device then forgot would lock the player out.
            Prefs::Batch kept;
            kept.setString(kUserSecret, secret);
            p->commitOrDrop(kept);
        }
    }
    db->setWriteSecret(p->getString(kUserSecret));
}

void DatabaseHandler::changeUsername(const std::string& category, const std::string& newUsername) {
    if (isOneKey(category)) sendRecord(category, newUsername);
}

void DatabaseHandler::sendRecord(const std::string& category, const std::string& name) {
    Database* db = database();
    Prefs* p = prefs();
    if (!db || !p) return;
    const std::string key = p->getString(kUserKey);
    auto record = readRecord(p->getString(category + kUpload));
    if (!isOneKey(key) || !record) return;
    const std::string body = toJson(User(name, record->score, record->time));
    auto task = db->rootReference().child(category).child(key).setRawJsonValueConfirmedAsync(body);
    // Only once the service itself has taken the text is it "uploaded"; a refusal leaves the
    // record as it is, on the device and in the outbox, and tells the player.
    auto refusal = std::make_shared<long>(0);
    auto taken = guarded([this, category, body] {
        refused_.erase(category);
        if (Prefs* stored = prefs(); stored && stored->getString(category + kUploaded) != body)
            stored->setString(category + kUploaded, body);
    });
    auto refused = guarded([this, category, refusal] {
        refused_.insert(category);
        lastRefused_ = *refusal;
    });
    task->continueWith([taken, refused, refusal](DbTask& done) {
        if (done.isCompleted() && !done.isFaulted()) taken();
        if (!done.isRefused()) return;
        *refusal = done.refusedStatus();
        refused();
    });
}

}  // namespace ilavi
