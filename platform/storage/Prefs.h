// Stored preferences: the player's settings and local best records, kept by key in the data
// folder. Reads come from memory; every write is on disk before the call returns.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace ilavi {

// A key holds one value, either a 32-bit integer or a string; writing one kind replaces the
// other. Reading a missing key, or a key that holds the other kind, yields 0 or "".
// Keys and strings are UTF-8 of any content. Main thread only.
class Prefs {
public:
    // Opens `prefs.sqlite` in dataDir, creating the folder if needed; a store not there yet is
    // made with the first write, so a first start reads nothing from disk. Never fails:
    // a corrupt store (an empty file, or a log whose file is gone, included) is moved aside
    // with its log as `prefs.sqlite.corrupt-<UTC time>` and a fresh one is made by the first
    // write; a store that cannot be opened at all leaves every file alone and keeps this
    // session's values in memory only, as does one that can be read but not written, whose
    // values then hold for the session. Either way openNotice() says so.
    static std::unique_ptr<Prefs> open(const std::string& dataDir);

    // A store that lives in memory only, for tests and tools.
    static std::unique_ptr<Prefs> openInMemory();

    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    int32_t getInt(const std::string& key) const;
    std::string getString(const std::string& key) const;
    bool hasKey(const std::string& key) const;

    // Writes go straight to disk. Should the disk refuse a write, the value still holds for
    // the rest of the session and the failure is logged.
    void setInt(const std::string& key, int32_t value);
    void setString(const std::string& key, const std::string& value);
    void deleteKey(const std::string& key);

    // Writes that belong together, such as a game's new best and the upload it makes: commit()
    // puts them on disk in one transaction, so a process killed at any moment leaves all of
    // them or none.
    class Batch {
    public:
        void setInt(const std::string& key, int32_t value) { changes_.emplace_back(key, value); }
        void setString(const std::string& key, const std::string& value) { changes_.emplace_back(key, value); }
        void deleteKey(const std::string& key) { changes_.emplace_back(key, std::nullopt); }
        bool empty() const { return changes_.empty(); }

    private:
        friend class Prefs;
        // A value to store, or nothing for a key to delete; later changes of a key win.
        std::vector<std::pair<std::string, std::optional<std::variant<int32_t, std::string>>>> changes_;
    };
    // As the single writes do, on failure the values still hold for the session.
    void commit(const Batch& batch);
    // Values worth nothing unless they last, such as the player key: true when they are on disk
    // (or the store lives in memory only), in one transaction. When the disk refuses them, or
    // the store cannot be written this run, they are not held at all, not even for the session.
    bool commitOrDrop(const Batch& batch);

    // Empty, or a short Turkish sentence for the player when the store could not be used as is.
    std::string openNotice() const;
    // Empty until a write of this session did not reach the disk (a full disk, say); then a
    // short Turkish sentence for the player.
    std::string writeNotice() const;

    // True when values are written to disk (false for openInMemory and after a failed open).
    bool persistent() const;
    // False when the store on disk could not be read or cannot be written this run: its values
    // are then this run's only, and nothing that must outlive the run (a player key) may be
    // made from them. True for a store in memory and for one moved aside and made anew.
    bool readable() const;

private:
    struct Impl;
    explicit Prefs(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace ilavi
