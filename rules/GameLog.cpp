/*
 * Keeps the log of played games and converts it to and from one stored text. A game's end goes
 * through addToGameLog: load parses the stored text, add or addUntimed changes the log by way of
 * touch, and serialize puts the whole text into the caller's batch. The order of modes_ is itself
 * data and decides which mode is dropped when the log is full. add holds its values within the
 * limits parse checks, because parse gives up the whole log over one bad line.
 */
#include "rules/GameLog.h"

#include <algorithm>
#include <climits>
#include <sstream>

namespace ilavi {

namespace {

// The first line names the format and its version; then for each mode a line "m <played>
// <mode>" (the name runs to the end of the line) followed by a line "g <score> <time> <best>"
// for each game kept, oldest first.
constexpr const char* kHeader = "ilavi-games 1";
constexpr long long kMaxTime = 1'000'000'000'000LL;  // far past any clock; keeps the sums sane

// A name has to survive being written on one line and read back, and a line break would split it.
// The cast matters where char is signed: the bytes of letters such as ş would be negative there
// and count as below 0x20.
bool plainName(const std::string& name) {
    if (name.empty() || name.size() > 200 || name.front() == ' ' || name.back() == ' ') return false;
    return std::none_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

}  // namespace

GameLog GameLog::load(const Prefs& prefs) {
    if (!prefs.hasKey(kKey)) return {};
    return parse(prefs.getString(kKey));
}

GameLog GameLog::parse(const std::string& text) {
    GameLog log;
    // Returned in place of log at the first fault, so the caller never gets a half-read log.
    GameLog broken;
    broken.damaged_ = true;
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kHeader) return broken;
    while (std::getline(in, line)) {
        if (line.rfind("m ", 0) == 0) {
            std::istringstream fields(line.substr(2));
            long long played = 0;
            // get() takes the one space after the number; the rest of the line is the name, inner
            // spaces included.
            if (!(fields >> played) || played < 1 || played > INT_MAX || fields.get() != ' ') return broken;
            std::string name;
            std::getline(fields, name);
            if (!plainName(name) || log.of(name) || log.modes_.size() == kKeptModes) return broken;
            log.modes_.push_back({name, static_cast<int>(played), {}});
        } else if (line.rfind("g ", 0) == 0) {
            if (log.modes_.empty()) return broken;
            ModeLog& mode = log.modes_.back();
            std::istringstream fields(line.substr(2));
            long long score = 0, time = 0, best = 0;
            std::string rest;
            if (!(fields >> score >> time >> best) || (fields >> rest)) return broken;
            if (score < 0 || score > INT_MAX || time < 0 || time > kMaxTime || best < -1 || best > kMaxTime)
                return broken;
            // A mode cannot keep more games than it counts: after a line starting "m 2", a third g
            // line makes the text damaged.
            if (mode.games.size() == kKeptGames || static_cast<long long>(mode.games.size()) >= mode.played)
                return broken;
            mode.games.push_back({static_cast<int>(score), time, best});
        } else {
            return broken;
        }
    }
    return log;
}

std::string GameLog::serialize() const {
    std::string out = kHeader;
    out += '\n';
    for (const ModeLog& m : modes_) {
        out += "m " + std::to_string(m.played) + ' ' + m.mode + '\n';
        for (const LoggedGame& g : m.games)
            out += "g " + std::to_string(g.score) + ' ' + std::to_string(g.timeCode) + ' ' +
                   std::to_string(g.bestTimeCode) + '\n';
    }
    return out;
}

const ModeLog* GameLog::of(std::string_view mode) const {
    for (const ModeLog& m : modes_)
        if (m.mode == mode) return &m;
    return nullptr;
}

ModeLog& GameLog::touch(std::string_view mode) {
    auto at = std::find_if(modes_.begin(), modes_.end(), [&](const ModeLog& m) { return m.mode == mode; });
    // The entry is moved out before its old slot is erased. A known mode thus leaves at most 63
    // behind and pushes none out; only a new mode arriving at 64 does.
    ModeLog entry = at != modes_.end() ? std::move(*at) : ModeLog{std::string(mode), 0, {}};
    if (at != modes_.end()) modes_.erase(at);
    // The mode played longest ago gives way: a log of a mode a day stays bounded.
    if (modes_.size() == kKeptModes) modes_.erase(modes_.begin());
    modes_.push_back(std::move(entry));
    ModeLog& m = modes_.back();
    if (m.played < INT_MAX) ++m.played;
    return m;
}

void GameLog::add(std::string_view mode, const LoggedGame& game) {
    if (!plainName(std::string(mode))) return;
    ModeLog& m = touch(mode);
    LoggedGame g = game;
    // Brings the values into the range parse accepts; a stored score of -5 would make the next
    // load reject everything.
    g.score = std::max(g.score, 0);
    g.timeCode = std::clamp(g.timeCode, 0LL, kMaxTime);
    g.bestTimeCode = std::clamp(g.bestTimeCode, -1LL, kMaxTime);
    m.games.push_back(g);
    if (m.games.size() > kKeptGames) m.games.erase(m.games.begin());
}

void GameLog::addUntimed(std::string_view mode) {
    if (plainName(std::string(mode))) touch(mode);
}

// A damaged log loads empty, so the text put in the batch then holds at most this game.
void addToGameLog(const Prefs& prefs, std::string_view mode, const LoggedGame* game, Prefs::Batch& batch) {
    GameLog log = GameLog::load(prefs);
    if (game)
        log.add(mode, *game);
    else
        log.addUntimed(mode);
    batch.setString(GameLog::kKey, log.serialize());
}

}  // namespace ilavi
