/*
 * Answers one request by checking it step by step and asking the store last. handle charges a
 * write to its client's allowance, turns the path into keys and passes both to read or write; a
 * store outage in either becomes a 503. read refuses unsupported or unbounded queries before
 * fetching. write checks the secret, charges a second allowance, parses the body, and then gives
 * the store a callback that decides from the current record what is to be kept.
 */
#include "server/Board.h"

#include "server/PercentDecoding.h"
#include "server/Secret.h"

#include "platform/db/DbPath.h"
#include "platform/json/JsonWriter.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdio>

namespace ilavi::board {

namespace {

const char* const kDenied = "Permission denied";
const char* const kInvalidPath = "Invalid path: Invalid token in path";

BoardReply error(int status, std::string_view text) { return {status, errorBody(text), 0}; }

// The keys of "/a/b.json" (each decoded on its own, so an encoded '/' stays inside its key),
// or why the path is no node: 404 without ".json", 400 for a bad key.
std::optional<std::vector<std::string>> nodeKeys(std::string_view path, BoardReply& refusal) {
    constexpr std::string_view kSuffix = ".json";
    if (path.size() < kSuffix.size() || path.substr(path.size() - kSuffix.size()) != kSuffix) {
        refusal = error(404, "Not found");
        return std::nullopt;
    }
    // Empty segments are skipped in the loop: "/a//b.json" gives the keys a and b, and "/.json"
    // gives none, which stands for the root.
    path.remove_suffix(kSuffix.size());
    std::vector<std::string> keys;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (segment.empty()) continue;
        auto key = percentDecoded(segment);
        // The depth is tested before the key is added, so the list never grows past kMaxDepth.
        // keyError sees the decoded key, since an encoded character could hide a forbidden one.
        if (!key || !db::keyError(*key).empty() || keys.size() >= db::kMaxDepth) {
            refusal = error(400, kInvalidPath);
            return std::nullopt;
        }
        keys.push_back(std::move(*key));
    }
    return keys;
}

const std::string* param(const BoardRequest& request, const char* name) {
    auto it = request.params.find(name);
    return it == request.params.end() ? nullptr : &it->second;
}

bool silent(const BoardRequest& request) {
    const std::string* print = param(request, "print");
    return print && *print == "silent";
}

std::string pathText(const std::vector<std::string>& keys) {
    std::string text;
    for (const auto& key : keys) text += "/" + key;
    return text.empty() ? "/" : text;
}

// The store's own message goes to the log only; the caller gets a general text.
BoardReply unavailable(const StoreUnavailable& e) {
    std::fprintf(stderr, "ilavi-board: store unavailable: %s\n", e.what());
    return error(503, "Service Unavailable");
}

}  // namespace

std::string errorBody(std::string_view text) { return JsonObject().add("error", text).str(); }

// Both limiters have the same rate but count apart: a client that writes under many keys is still
// held by byClient_.
Board::Board(Store& store, int writesPerMinute) : store_(store), byClient_(writesPerMinute), byKey_(writesPerMinute) {}

BoardReply Board::handle(const BoardRequest& request) {
    BoardReply refusal;
    // Any method other than GET and HEAD counts as a write, so an unknown one uses up the
    // allowance too before write refuses it.
    const bool writing = request.method != "GET" && request.method != "HEAD";
    if (writing) {
        // Counted before anything else, so guessing at paths or secrets is slowed down too.
        if (auto wait = byClient_.take(request.client)) return {429, errorBody("Too many requests"), *wait};
    }
    auto keys = nodeKeys(request.path, refusal);
    if (!keys) return refusal;
    try {
        return writing ? write(*keys, request) : read(*keys, request);
    } catch (const StoreUnavailable& e) {
        return unavailable(e);
    }
}

BoardReply Board::read(const std::vector<std::string>& keys, const BoardRequest& request) {
    for (const char* unsupported : {"startAt", "startAfter", "endAt", "endBefore", "equalTo", "shallow"}) {
        if (param(request, unsupported))
            return error(400, std::string(unsupported) + " is not supported by this board");
    }
    const std::string* orderBy = param(request, "orderBy");
    const std::string* firstText = param(request, "limitToFirst");
    const std::string* lastText = param(request, "limitToLast");
    // The params are a multimap and find gives just one of several equal names, so a repeated
    // parameter is refused rather than one of its values being picked.
    if (request.params.count("orderBy") > 1 || request.params.count("limitToFirst") > 1 ||
        request.params.count("limitToLast") > 1) {
        return error(400, "Each query parameter may be given once");
    }
    std::string orderedBy;
    if (orderBy) {
        // The value must carry its JSON quotes: "time" in quotes is accepted, bare time is not.
        // With exceptions off, a text that fails to parse gives a discarded value, which is no
        // string and ends in the same 400.
        const auto name = nlohmann::json::parse(*orderBy, nullptr, false);
        if (!name.is_string()) return error(400, "orderBy must be a valid JSON encoded path");
        orderedBy = name.get<std::string>();
    } else if (firstText || lastText) {
        return error(400, "orderBy must be defined when other query parameters are defined");
    }
    // No keys means the root, and more than two lie below a record; neither can be read. Beyond
    // this point there are one or two keys.
    if (keys.empty() || keys.size() > 2) return error(401, kDenied);
    // Ordering applies to a category alone, so orderBy on a single record is refused even for time
    // or score.
    if (orderBy && ((orderedBy != "time" && orderedBy != "score") || keys.size() != 1)) {
        return error(400, "Index not defined, add \".indexOn\": \"" + orderedBy + "\", for path \"" + pathText(keys) +
                              "\", to the rules");
    }

    std::string body;
    if (keys.size() == 2) {
        const auto record = store_.record(keys[0], keys[1]);
        body = record ? recordJson(*record) : "null";
    } else {
        // A category is read only in order and in part: the whole of a large one is not served,
        // and each order only from the end its index serves (the fastest, the highest scores).
        const bool byTime = orderedBy == "time" && firstText && !lastText;
        const bool byScore = orderedBy == "score" && lastText && !firstText;
        // This is null when no limit was given. Then neither byTime nor byScore holds, and the
        // test below stops before it uses the pointer.
        const std::string* limitText = byTime ? firstText : lastText;
        int limit = 0;
        const char* end = limitText ? limitText->data() + limitText->size() : nullptr;
        // The whole text must be a number: "10x" stops at the x, short of end. An empty or
        // overflowing text leaves limit at 0, which the lower bound refuses.
        if (!(byTime || byScore) || std::from_chars(limitText->data(), end, limit).ptr != end || limit < 1 ||
            limit > kMaxLimit) {
            return error(400,
                         "A category is read with orderBy=\"time\" and limitToFirst, or with orderBy=\"score\" and "
                         "limitToLast, from 1 to 100");
        }
        const auto found = byTime ? store_.firstByTime(keys[0], limit) : store_.lastByScore(keys[0], limit);
        // An empty category reads as null, not as {}. Otherwise the body starts as one brace, so a
        // size above 1 in the loop means a member is already there and a comma is due.
        body = found.empty() ? "null" : "{";
        for (const auto& [key, record] : found) {
            if (body.size() > 1) body += ',';
            body += jsonQuote(key) + ":" + recordJson(record);
        }
        if (!found.empty()) body += '}';
    }
    // The store has been read even for a silent request, so bad queries and outages still give
    // their errors instead of 204.
    if (silent(request)) return {204, {}, 0};
    return {200, body, 0};
}

BoardReply Board::write(const std::vector<std::string>& keys, const BoardRequest& request) {
    // Only a player's record may be written: /<category>/<player key>.
    if (keys.size() != 2 || request.method == "POST") return error(401, kDenied);
    // A missing or malformed secret ends here with 401, before it is hashed; a denial by the store
    // itself is answered with 403 below.
    if (!request.secret || !isSecretForm(*request.secret)) return error(401, kDenied);
    const std::string& category = keys[0];
    const std::string& key = keys[1];
    const std::string hash = secretHash(*request.secret);
    // Counted for the key with this secret: writes sent with a wrong one, whoever sends them,
    // never hold the key's owner back.
    if (auto wait = byKey_.take(key + ' ' + hash)) return {429, errorBody("Too many requests"), *wait};

    // What the request asks for, read before the store is touched.
    std::string invalid;
    std::optional<Record> record;
    std::optional<RecordChange> change;
    // A PUT whose body is JSON null removes the record, as DELETE does. A body that does not parse
    // is discarded, not null, so it goes on to parseRecord and its error.
    const bool removes = request.method == "DELETE" ||
                         (request.method == "PUT" && nlohmann::json::parse(request.body, nullptr, false).is_null());
    if (request.method == "PUT" && !removes) {
        record = parseRecord(request.body, invalid);
        if (!record) return error(400, invalid);
    } else if (request.method == "PATCH") {
        change = parseRecordChange(request.body, invalid);
        if (!change) return error(400, invalid);
    } else if (!removes) {
        return error(405, "Method not allowed");
    }
    // Runs inside store_.write with the record as it stands. It captures locals by reference, so
    // the store must not keep it after the call. When neither removes nor record is set, the
    // checks above guarantee that change is.
    const auto decide = [&](const std::optional<Record>& current) {
        if (removes) return WriteDecision{WriteDecision::Kind::Remove, {}};
        if (record) return WriteDecision{WriteDecision::Kind::Put, *record};
        // A PATCH may name only some members; the rest come from the current record. If the two
        // together do not make a full record, the reason is left in invalid for the Refused case
        // below.
        auto merged = change->appliedTo(current);
        if (!merged) {
            invalid = "Invalid data; a record needs \"username\", \"score\" and \"time\".";
            return WriteDecision{WriteDecision::Kind::Refuse, {}};
        }
        return WriteDecision{WriteDecision::Kind::Put, *merged};
    };

    switch (store_.write(category, key, hash, decide)) {
        case WriteResult::Denied:
            return error(403, kDenied);
        case WriteResult::Refused:
            return error(400, invalid);
        case WriteResult::Done:
            break;
    }
    // A silent DELETE still answers 200 with null, while a silent PUT of null gets 204.
    if (silent(request) && request.method != "DELETE") return {204, {}, 0};
    // The request's body is echoed, so a PATCH answers with the members it sent, not with the
    // merged record.
    return {200, removes ? "null" : request.body, 0};
}

}  // namespace ilavi::board
