// The game's one way to the cloud leaderboard: uploads a result under the player key, renames
// the player's records, and shows a category's fastest records as rows of a list.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/engine/Component.h"

namespace ilavi {

class Database;
class DataSnapshot;
class GameObject;
class Prefs;

// The database is the scene's: opened from the game's settings (the leaderboard's address, or
// the embedded one in the data folder) while the scene is built, before any behaviour runs.
class DatabaseHandler : public Behaviour {
public:
    // Writes User(name, score, time) at category / player key, replacing the player's record
    // there. The first upload ever makes the player key. Nothing is awaited or reported.
    void writeUser(const std::string& category, const std::string& name, int score, int time);
    // The same with a score of 0.
    void writeUser(const std::string& category, const std::string& name, int time);
    // Removes the record at category / key.
    void deleteUser(const std::string& category, const std::string& key);
    // Gives the player's record in this category the new name, if the player has one there.
    void changeUsername(const std::string& category, const std::string& newUsername);

    // Asks for the first `howMany` records of the category, fastest first, and when they come
    // makes one row per record from the row template `scrollPanel`; `loadingText` shows while
    // they load and keeps the failure text if the read fails. Returns at once.
    void printTopUsers(const std::string& category, int howMany, GameObject* scrollPanel, GameObject* loadingText);

    // Drops the answer still on its way for this list: the screen it was asked for was left, and
    // the list must not take its rows into the next game's.
    void forgetTopUsers(GameObject* scrollPanel);

    // The rows of a read that came back: copies of the template for the records among the
    // children, ranked from 1 in the order given, the player's own row green and scrolled to;
    // then the loading label goes. Without a record it stays and says so; a value that is
    // not a category at all leaves the failure text on it.
    void showTopUsers(const DataSnapshot& records, GameObject& scrollPanel, GameObject& loadingText);

private:
    Database* database() const;
    Prefs* prefs() const;

    // The newest request made for each list (by its row template): an older answer that comes
    // after it is dropped, so a list never shows the rows of two requests.
    std::unordered_map<std::uint64_t, std::uint64_t> newestRequest_;
    std::uint64_t requests_ = 0;
};

}  // namespace ilavi
