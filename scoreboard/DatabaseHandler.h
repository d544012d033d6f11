// The game's one way to the cloud leaderboard: uploads a result under the player key, renames
// the player's records, and shows a category's fastest records as rows of a list.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/engine/Component.h"
#include "platform/storage/Prefs.h"
#include "scoreboard/LeaderboardOrder.h"

namespace ilavi {

class Database;
class DbTask;
class DataSnapshot;
class GameObject;

// The database is the scene's: opened from the game's settings (the leaderboard's address, or
// the embedded one in the data folder) while the scene is built, before any behaviour runs.
//
// The player's records are kept on the device as well (DatabaseHandlerUploads.cpp): each one is
// stored first, in the same commit as what it comes from, and sent again (at every start, and
// with a new name) until the database has taken it with the current name.
class DatabaseHandler : public Behaviour {
public:
    // Why the game's settings named a leaderboard service that could not be used (so the
    // embedded one is used instead), in Turkish; empty when they are good.
    std::string configNotice;

    // Sends every record of the player that the database has not taken with the current name;
    // the embedded database, whose file may have been lost since, is given every one again.
    void start() override;

    // Writes User(name, score, time) at category / player key, replacing the player's record
    // there. The first upload ever makes the player key. Nothing is awaited or reported.
    void writeUser(const std::string& category, const std::string& name, int score, int time);
    // The same, with `alsoStore` (the game's new best) reaching the disk in one commit with
    // the record, so that neither is ever kept without the other.
    void writeUser(const std::string& category, const std::string& name, int score, int time,
                   Prefs::Batch alsoStore);
    // The same with a score of 0.
    void writeUser(const std::string& category, const std::string& name, int time);
    // Removes the record at category / key.
    void deleteUser(const std::string& category, const std::string& key);
    // Sends the player's record in this category again with the new name, if the player has
    // one there. Nothing is read: the device knows the records it made.
    void changeUsername(const std::string& category, const std::string& newUsername);

    // Asks for the first `howMany` records of the category, fastest first (or in `order`), and
    // when they come makes one row per record from the row template `scrollPanel`; `loadingText`
    // shows while they load and keeps the failure text if the read fails. Returns at once.
    void printTopUsers(const std::string& category, int howMany, GameObject* scrollPanel, GameObject* loadingText,
                       LeaderboardOrder order = LeaderboardOrder::ByTime);

    // Empty, or one Turkish sentence for the player while the service refuses one of the
    // player's records (a key bound to another device, say); the record is kept on the device.
    std::string refusalNotice() const;
    // What the player is told about the leaderboard's service: the refusal, else the settings'
    // notice, else nothing.
    std::string leaderboardNotice() const;

    // Drops the answer still on its way for this list: the screen it was asked for was left, and
    // the list must not take its rows into the next game's.
    void forgetTopUsers(GameObject* scrollPanel);

    // The rows of a read that came back: copies of the template for the records among the
    // children, ranked from 1 in the order given, the player's own row green and scrolled to;
    // then the loading label goes. Without a record it stays and says so; a value that is
    // not a category at all leaves the failure text on it.
    void showTopUsers(const DataSnapshot& records, GameObject& scrollPanel, GameObject& loadingText,
                      LeaderboardOrder order = LeaderboardOrder::ByTime);

private:
    Database* database() const;
    Prefs* prefs() const;
    // Sends the category's record kept on the device under `name`; when the database has
    // taken it, notes the text it took.
    void sendRecord(const std::string& category, const std::string& name);
    // Records of the player made before the device kept them: a perfect best is one.
    void keepEarlierRecords();
    // Makes the device's secret for a player key that has none yet, and hands it to the database.
    void keepSecret();

    // The newest request made for each list (by its row template): an older answer that comes
    // after it is dropped, so a list never shows the rows of two requests.
    std::unordered_map<std::uint64_t, std::uint64_t> newestRequest_;
    std::uint64_t requests_ = 0;
    // Each list's read still under way, cancelled when the list no longer wants it.
    std::unordered_map<std::uint64_t, std::weak_ptr<DbTask>> pendingRead_;
    // The categories whose record the service refused in this run, and the HTTP status of the
    // latest refusal, which words the notice.
    std::unordered_set<std::string> refused_;
    long lastRefused_ = 0;
};

}  // namespace ilavi
