/*
 * Answers HTTP requests on the loopback address from a JSON tree in memory, with faults and board
 * rules on demand. serve() accepts connections on one thread and gives each its own thread in
 * handle(), which reads one request, logs it, looks for a fault meant for it, and otherwise passes
 * it through boardRefusal() to answer(). The tree, log, faults and board state are shared with the
 * test's thread under mutex_. stop() wakes the threads through a pipe and a condition variable and
 * joins them; start() must empty that pipe before it serves again.
 */
#include "tests/support/StandInServer.h"

#include "platform/db/ChildOrder.h"
#include "platform/db/PushKey.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <stdexcept>

namespace ilavi::test {

using json = nlohmann::json;

namespace {

// Empty parts are dropped: "/a//b/" gives a and b, and "/" gives no keys at all, which stands for
// the root.
std::vector<std::string> splitKeys(std::string_view path) {
    std::vector<std::string> keys;
    while (!path.empty()) {
        const auto slash = path.find('/');
        if (slash != 0) keys.emplace_back(path.substr(0, slash));
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return keys;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string percentDecode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An escape is decoded only when two hex digits follow: "%2F" becomes 2 * 16 + 15 = 47, a
        // slash. A broken one such as "%G1" stays as it was sent.
        if (text[i] == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 && hexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Members set to null and objects left empty are not stored, as in the service.
void prune(json& value) {
    if (!value.is_object()) return;
    for (auto it = value.begin(); it != value.end();) {
        // Children go first, so an object that becomes empty turns null in time to be erased by
        // its parent: {"a":{"b":null},"c":1} ends as {"c":1}. Arrays are left as they are.
        prune(it.value());
        it = it.value().is_null() ? value.erase(it) : std::next(it);
    }
    if (value.empty()) value = nullptr;
}

// Puts value at path below node, one level for each call; a null value deletes. The caller prunes
// the value first, since only the objects along the path are tidied here.
void setAt(json& node, const std::vector<std::string>& path, std::size_t level, json value) {
    if (level == path.size()) {
        node = std::move(value);
        return;
    }
    // A delete below something that is not an object has nothing to remove. A write there replaces
    // the plain value with an object.
    if (!node.is_object()) {
        if (value.is_null()) return;
        node = json::object();
    }
    // Indexing creates a missing child as null, so the erase below also takes it out again when
    // nothing was stored in it.
    json& child = node[path[level]];
    setAt(child, path, level + 1, std::move(value));
    if (child.is_null()) node.erase(path[level]);
    // An emptied object turns null for its parent to erase in turn. Deleting /a/b from
    // {"a":{"b":1}} empties a, then the root, and the whole tree becomes null.
    if (node.empty()) node = nullptr;
}

// The result points into the tree, so it may be used only while the caller still holds the lock
// that guards it. A missing key gives nullptr; an empty path gives node itself.
const json* at(const json& node, const std::vector<std::string>& path) {
    const json* current = &node;
    for (const auto& key : path) {
        if (!current->is_object()) return nullptr;
        const auto it = current->find(key);
        if (it == current->end()) return nullptr;
        current = &*it;
    }
    return current;
}

// The form in which Request::path is stored and then compared with a fault's path and in count().
std::string pathText(const std::vector<std::string>& keys) {
    std::string text;
    for (const auto& key : keys) text += "/" + key;
    return text.empty() ? "/" : text;
}

const char* reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 204: return "No Content";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 413: return "Payload Too Large";
        case 429: return "Too Many Requests";
        case 405: return "Method Not Allowed";
        case 500: return "Internal Server Error";
        case 503: return "Service Unavailable";
        default: return "Status";
    }
}

void sendAll(int fd, std::string_view data) {
    while (!data.empty()) {
        // send() may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client that
        // hung up into an error return, where SIGPIPE would end the whole test process.
        const ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (n <= 0) return;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
}

std::string head(int status, std::size_t length, int retryAfter = 0) {
    return "HTTP/1.1 " + std::to_string(status) + " " + reason(status) +
           "\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: " + std::to_string(length) +
           (retryAfter > 0 ? "\r\nRetry-After: " + std::to_string(retryAfter) : std::string()) +
           "\r\nConnection: close\r\n\r\n";
}

// The record a board takes: exactly {username, score, time} in that order, a name of 1 to 16
// UTF-16 units that is not only spaces and has no control characters, a whole score 0-81, a
// whole time of 0 or more.
bool isBoardRecord(const std::string& text) {
    // ordered_json keeps the members as they were sent; plain json sorts them by name, and the
    // order could not be checked. A text that does not parse gives a discarded value, which fails
    // the object test.
    const auto record = nlohmann::ordered_json::parse(text, nullptr, false);
    if (!record.is_object() || record.size() != 3) return false;
    auto it = record.begin();
    if (it.key() != "username" || !it->is_string()) return false;
    const std::string name = it->get<std::string>();
    std::size_t units = 0;
    bool onlySpaces = true;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c < 0x20 || c == 0x7f) return false;
        // Continuation bytes (10xxxxxx) are not counted, and a lead byte from 0xF0 up starts a
        // four-byte character that takes two UTF-16 units. So the two bytes C3 A9 count 1, the
        // four bytes F0 9F 98 80 count 2, and eight such characters fill the 16 units.
        if ((c & 0xC0) != 0x80) units += c >= 0xF0 ? 2 : 1;
        if (c != ' ') onlySpaces = false;
    }
    if (units < 1 || units > 16 || onlySpaces) return false;
    ++it;
    // is_number_integer() goes by how the number is written, so 12 passes and 12.0 does not.
    if (it.key() != "score" || !it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > 81) return false;
    ++it;
    return it.key() == "time" && it->is_number_integer() && it->get<long long>() >= 0;
}

std::string errorBody(std::string_view text) { return json{{"error", text}}.dump(); }

}  // namespace

StandInServer::StandInServer() {
    int fds[2];
    // The pipe must exist before start(), whose thread polls it. It does not block, so the drain
    // in start() ends when the pipe is empty.
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("pipe");
    wakeRead_ = fds[0];
    wakeWrite_ = fds[1];
    start();
}

StandInServer::~StandInServer() {
    // Joins the threads first, so that none still polls the pipe when it is closed. It also leaves
    // a socket in held_, closed next.
    stop();
    if (held_ >= 0) ::close(held_);
    ::close(wakeRead_);
    ::close(wakeWrite_);
}

std::string StandInServer::url() const { return "http://127.0.0.1:" + std::to_string(port_); }

namespace {

// A loopback TCP socket bound to port (0: any free one), not yet listening; -1 if it cannot be.
int boundSocket(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    // Lets the port be bound again while old connections on it are still winding down, as stop()
    // and start() need.
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

void StandInServer::listenOn(std::uint16_t port) {
    // The socket held while the server was down keeps its port; without it, another program's
    // free port could be this one by now.
    listener_ = held_ >= 0 ? held_ : boundSocket(port);
    // The socket now belongs to listener_ alone. Cleared before the throw below, so that it is not
    // closed a second time by the destructor.
    held_ = -1;
    if (listener_ < 0 || ::listen(listener_, 64) != 0) {
        if (listener_ >= 0) ::close(listener_);
        listener_ = -1;
        throw std::runtime_error("the stand-in server cannot listen");
    }
    sockaddr_in address{};
    // With port 0 the system chose the number. Keeping it in port_ makes a later start() listen on
    // the same one, so url() stays true.
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
}

void StandInServer::start() {
    if (thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = false;
    }
    // The byte written by the last stop() is still in the pipe and would make the new serve()
    // return at once.
    char drain[64];
    while (::read(wakeRead_, drain, sizeof drain) > 0) {
    }
    listenOn(port_);
    thread_ = std::thread([this] { serve(); });
}

void StandInServer::stop() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        // Set under the lock and before the notify, so that waitOrStop() cannot check the flag,
        // miss the wake-up and sleep out its delay.
        stopping_ = true;
    }
    stopWake_.notify_all();
    const char byte = 1;
    // One byte is enough for all threads: they poll the pipe but do not read it, so it stays
    // readable until start() drains it.
    [[maybe_unused]] const auto written = ::write(wakeWrite_, &byte, 1);
    // The accepting thread goes first; after this nothing can add to connections_.
    thread_.join();
    ::close(listener_);
    listener_ = -1;
    // Down, the port stays ours: bound and not listening, a connection to it is refused.
    held_ = boundSocket(port_);
    std::vector<std::thread> connections;
    {
        std::lock_guard lock(mutex_);
        // Taken out under the lock but joined without it: handle() needs mutex_ to finish, and
        // joining with it held would deadlock.
        connections.swap(connections_);
    }
    for (auto& connection : connections) connection.join();
    std::lock_guard lock(mutex_);
    // Safe to empty only after the joins, since a connection's thread may add its socket until it
    // ends.
    for (const int fd : silent_) ::close(fd);
    silent_.clear();
}

void StandInServer::inject(Fault fault, int times) {
    std::lock_guard lock(mutex_);
    faults_.emplace_back(std::move(fault), times);
}

void StandInServer::clearFaults() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

json StandInServer::tree() const {
    std::lock_guard lock(mutex_);
    return tree_;
}

json StandInServer::valueAt(std::string_view path) const {
    std::lock_guard lock(mutex_);
    const json* node = at(tree_, splitKeys(path));
    // A path that holds nothing reads as null, the same value a GET of it would return.
    return node ? *node : json();
}

void StandInServer::setTree(json tree) {
    // Pruned like any write, so that a tree set by a test has the shape it would have had if it
    // had been sent.
    prune(tree);
    std::lock_guard lock(mutex_);
    tree_ = std::move(tree);
}

std::vector<StandInServer::Request> StandInServer::requests() const {
    std::lock_guard lock(mutex_);
    return log_;
}

int StandInServer::count(std::string_view method, std::string_view path) const {
    std::lock_guard lock(mutex_);
    // Counts what arrived, whatever the reply: handle() logs a request before it looks at faults
    // or board rules.
    return static_cast<int>(std::count_if(log_.begin(), log_.end(), [&](const Request& r) {
        return r.method == method && r.path == path;
    }));
}

bool StandInServer::waitOrStop(std::chrono::milliseconds delay) {
    std::unique_lock lock(mutex_);
    // True when the delay ran out, false when stop() cut it short. The wait releases mutex_, so
    // other connections are answered meanwhile.
    return !stopWake_.wait_for(lock, delay, [&] { return stopping_; });
}

void StandInServer::serve() {
    for (;;) {
        pollfd fds[2] = {{listener_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) continue;
        // Checked before the listener, so a stop wins over a connection that arrives at the same
        // moment.
        if (fds[1].revents != 0) return;
        if (fds[0].revents & POLLIN) {
            const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            // One thread per connection, so a slow or silent answer holds up nobody else.
            if (fd >= 0) {
                std::lock_guard lock(mutex_);
                // A finished thread stays in the list until stop() joins it.
                connections_.emplace_back([this, fd] { handle(fd); });
            }
        }
    }
}

// Owns fd: it is closed on the ways out, except for a Silent fault, which hands it to silent_ for
// stop() to close.
void StandInServer::handle(int fd) {
    // Read the head, then as much body as Content-Length says; give up on a quiet client.
    std::string data;
    std::size_t headEnd = std::string::npos;
    std::size_t bodyLength = 0;
    bool sentContinue = false;
    for (;;) {
        // The 4 is the blank line "\r\n\r\n" that ends the head. Until that is found bodyLength is
        // not known, so the head is tested first.
        if (headEnd != std::string::npos && data.size() >= headEnd + 4 + bodyLength) break;
        pollfd fds[2] = {{fd, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        // The 2000 ms are for each wait, not for the whole request; a slow client that keeps
        // sending is read to the end.
        if (::poll(fds, 2, 2000) <= 0 || fds[1].revents != 0) {
            ::close(fd);
            return;
        }
        char buffer[16384];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            ::close(fd);
            return;
        }
        data.append(buffer, static_cast<std::size_t>(n));
        if (headEnd == std::string::npos && (headEnd = data.find("\r\n\r\n")) != std::string::npos) {
            std::string lower = data.substr(0, headEnd);
            std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
            // The leading line break ties the match to the start of a header line. The text
            // searched for is 17 characters long, so the number is read from at + 17.
            if (const auto at = lower.find("\r\ncontent-length:"); at != std::string::npos) {
                bodyLength = std::stoul(lower.substr(at + 17));
            }
            // A client that sent this header may hold its body back until it gets the interim
            // reply, and the loop would wait for bytes that do not come.
            if (!sentContinue && lower.find("\r\nexpect: 100-continue") != std::string::npos) {
                sendAll(fd, "HTTP/1.1 100 Continue\r\n\r\n");
                sentContinue = true;
            }
        }
    }

    Request request;
    const std::string line = data.substr(0, data.find("\r\n"));
    const auto space1 = line.find(' ');
    const auto space2 = line.find(' ', space1 + 1);
    request.method = line.substr(0, space1);
    // For "PUT /a.json HTTP/1.1" the spaces are at 3 and 11, so the target is the 11 - 3 - 1 = 7
    // characters from 4 on.
    request.target = line.substr(space1 + 1, space2 - space1 - 1);
    request.body = data.substr(headEnd + 4, bodyLength);
    // `at` stands on the line break before each header. After the last header it reaches headEnd
    // and the loop ends, as it does at once when there are no headers. A repeated name keeps its
    // last value.
    for (std::size_t at = data.find("\r\n"); at < headEnd;) {
        const std::size_t end = data.find("\r\n", at + 2);
        const std::string header = data.substr(at + 2, std::min(end, headEnd) - at - 2);
        if (const auto colon = header.find(':'); colon != std::string::npos) {
            std::string name = header.substr(0, colon);
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
            const auto value = header.find_first_not_of(' ', colon + 1);
            request.headers[name] = value == std::string::npos ? "" : header.substr(value);
        }
        at = end;
    }
    const auto question = request.target.find('?');
    std::string rawPath = request.target.substr(0, question);
    std::map<std::string, std::string> query;
    if (question != std::string::npos) {
        std::string_view rest = std::string_view(request.target).substr(question + 1);
        while (!rest.empty()) {
            const auto amp = rest.find('&');
            const auto item = rest.substr(0, amp);
            const auto eq = item.find('=');
            // An item without '=' is stored with an empty value. Name and value are decoded after
            // the split, so an escaped '&' or '=' does not cut an item.
            query[percentDecode(item.substr(0, eq))] = eq == std::string_view::npos ? "" : percentDecode(item.substr(eq + 1));
            if (amp == std::string_view::npos) break;
            rest.remove_prefix(amp + 1);
        }
    }
    const bool isNode = rawPath.ends_with(".json");
    // Drops the 5 characters of ".json": "/a/b.json" is the node /a/b, and "/.json" is the root.
    if (isNode) rawPath.resize(rawPath.size() - 5);
    std::vector<std::string> keys;
    for (const auto& key : splitKeys(rawPath)) keys.push_back(percentDecode(key));
    request.path = pathText(keys);

    std::optional<Fault> fault;
    {
        std::lock_guard lock(mutex_);
        // Logging and the choice of a fault share one lock, so two requests at once cannot both
        // take a fault's last use.
        log_.push_back(request);
        const auto meant = std::find_if(faults_.begin(), faults_.end(), [&](const auto& f) {
            return (f.first.path.empty() || f.first.path == request.path) &&
                   (f.first.method.empty() || f.first.method == request.method);
        });
        if (meant != faults_.end()) {
            // Copied before the erase below destroys it. A count of 2 goes to 1 and stays, then to
            // 0 and is removed; -1 is not above 0, so it is never counted down.
            fault = meant->first;
            if (meant->second > 0 && --meant->second == 0) faults_.erase(meant);
        }
    }

    Reply reply;
    if (fault) {
        using Kind = Fault::Kind;
        switch (fault->kind) {
            case Kind::Slow:
                if (!waitOrStop(fault->delay)) {
                    ::close(fd);
                    return;
                }
                reply = isNode ? answer(request, query) : Reply{404, errorBody("Not a node")};
                break;
            case Kind::Late:
                // A write is stored here, before the delay: other requests see it while its own
                // client still waits for the reply.
                reply = isNode ? answer(request, query) : Reply{404, errorBody("Not a node")};
                if (!waitOrStop(fault->delay)) {
                    ::close(fd);
                    return;
                }
                break;
            case Kind::Silent: {
                std::lock_guard lock(mutex_);
                silent_.push_back(fd);
                return;
            }
            case Kind::Status:
                reply = {fault->status, errorBody(fault->text), fault->retryAfter};
                break;
            case Kind::Truncated:
                // The head promises 1000 bytes and 14 follow before the close, so the client sees
                // a body cut short.
                sendAll(fd, head(200, 1000) + R"({"a":{"time":1)");
                ::close(fd);
                return;
            case Kind::Malformed:
                // Sent with its right length, so the transfer succeeds and only the parsing of the
                // body fails.
                reply = {200, R"({"a": {"time": 1},, "b": )"};
                break;
            case Kind::Sized:
                // The two quotes count: a size of 10 gives 8 letters. Sizes below 2 still give the
                // 2 bytes of an empty string.
                reply = {200, "\"" + std::string(fault->size >= 2 ? fault->size - 2 : 0, 'x') + "\""};
                break;
            case Kind::Raw:
                reply = {200, fault->text};
                break;
        }
    } else if (!isNode) {
        reply = {404, errorBody("Not a database node")};
    } else if (auto refusal = boardRefusal(request, keys)) {
        reply = *refusal;
    } else {
        reply = answer(request, query);
    }
    sendAll(fd, head(reply.status, reply.body.size(), reply.retryAfter) + reply.body);
    ::close(fd);
}

void StandInServer::actAsBoard(int writesPerMinute, int retryAfterSeconds) {
    std::lock_guard lock(mutex_);
    board_ = true;
    writesPerMinute_ = writesPerMinute;
    retryAfterSeconds_ = retryAfterSeconds;
}

std::map<std::string, std::string> StandInServer::boundSecrets() const {
    std::lock_guard lock(mutex_);
    return secrets_;
}

// The checks go from the request's form to its secret, size, owner, record and rate. Only a write
// that passes them all is counted and binds its key; a refused one leaves no trace in writes_ or
// secrets_.
std::optional<StandInServer::Reply> StandInServer::boardRefusal(const Request& request,
                                                                const std::vector<std::string>& keys) {
    std::lock_guard lock(mutex_);
    if (!board_ || request.method == "GET") return std::nullopt;
    if (request.method == "POST" || keys.size() != 2) return Reply{400, errorBody("Not a player's record")};
    const auto secret = request.headers.find("x-ilavi-secret");
    if (secret == request.headers.end() || secret->second.empty()) return Reply{401, errorBody("Permission denied")};
    if (request.body.size() > 4096) return Reply{413, errorBody("Record too large")};
    // The second key alone names the player, so one player's records under different first keys
    // share a secret and a write limit.
    const std::string& key = keys[1];
    if (const auto bound = secrets_.find(key); bound != secrets_.end() && bound->second != secret->second)
        return Reply{403, errorBody("Permission denied")};
    if (request.method != "DELETE" && !isBoardRecord(request.body)) return Reply{400, errorBody("Invalid record")};
    if (writesPerMinute_ > 0) {
        // A sliding minute, not a fixed one. With a limit of 2 and writes at 0 s and 10 s, one at
        // 30 s is refused and not recorded; at 61 s the first has dropped out and a write passes.
        // Deletes count as well.
        auto& times = writes_[key];
        const auto now = std::chrono::steady_clock::now();
        while (!times.empty() && now - times.front() > std::chrono::minutes(1)) times.pop_front();
        if (static_cast<int>(times.size()) >= writesPerMinute_)
            return Reply{429, errorBody("Too many writes"), retryAfterSeconds_};
        times.push_back(now);
    }
    // emplace() leaves an existing binding alone. A delete does not undo it either, so the key
    // stays with its first secret.
    secrets_.emplace(key, secret->second);  // trust on first use
    return std::nullopt;
}

StandInServer::Reply StandInServer::answer(const Request& request, const std::map<std::string, std::string>& query) {
    const std::vector<std::string> keys = splitKeys(request.path);
    const bool silent = query.count("print") && query.at("print") == "silent";
    // Held to the end, so each request reads or changes the tree as one step, a PATCH of several
    // members included.
    std::lock_guard lock(mutex_);

    if (request.method == "GET") {
        const json* node = at(tree_, keys);
        const json value = node ? *node : json();
        const bool first = query.count("limitToFirst") != 0, last = query.count("limitToLast") != 0;
        if (!query.count("orderBy")) {
            if (first || last) return {400, errorBody("orderBy must be defined when other query parameters are defined")};
            return {200, value.dump()};
        }
        // The name comes as JSON, quotes included: "score" in quotes is accepted, while the bare
        // word does not parse and is refused.
        const json name = json::parse(query.at("orderBy"), nullptr, false);
        if (!name.is_string()) return {400, errorBody("orderBy must be a valid JSON encoded path")};
        if (first && last) return {400, errorBody("limitToFirst and limitToLast cannot both be given")};
        std::optional<std::size_t> limit;
        if (first || last) {
            const std::string& text = query.at(first ? "limitToFirst" : "limitToLast");
            std::size_t n = 0;
            // Comparing `end` with the end of the text refuses "10x", which from_chars would read
            // as 10. A minus sign is refused because n is unsigned.
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
            if (ec != std::errc{} || end != text.data() + text.size() || n == 0)
                return {400, errorBody("a limit is a whole number of at least 1")};
            limit = n;
        }
        auto order = db::orderedChildKeys(value, name.get<std::string>(), limit,
                                          last ? db::LimitFrom::Last : db::LimitFrom::First);
        if (order.empty()) return {200, value.dump()};
        // The service does not keep the order in its reply; here it comes reversed.
        std::string body = "{";
        // Written by hand because a json object would sort its members by name and undo the
        // reversal. Dumping the key adds its quotes and escapes.
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            if (body.size() > 1) body += ',';
            body += json(*it).dump() + ":" + value[*it].dump();
        }
        return {200, body + "}"};
    }

    json body;
    if (request.method != "DELETE") {
        // A DELETE skips this and keeps body null, and storing null is what removes the node
        // below.
        body = json::parse(request.body, nullptr, false);
        if (body.is_discarded()) return {400, errorBody("Invalid data; couldn't parse JSON object.")};
    }
    if (request.method == "PUT" || request.method == "DELETE") {
        // Only the copy is pruned; the reply repeats the body as it was sent, nulls included.
        json stored = body;
        prune(stored);
        setAt(tree_, keys, 0, std::move(stored));
        return silent ? Reply{204, {}} : Reply{200, body.dump()};
    }
    if (request.method == "PATCH") {
        if (!body.is_object()) return {400, errorBody("Invalid data; couldn't parse JSON object.")};
        // Each member replaces that child whole, and a null one deletes it. Children not named in
        // the body stay as they are.
        for (auto it = body.begin(); it != body.end(); ++it) {
            auto childKeys = keys;
            childKeys.push_back(it.key());
            json stored = it.value();
            prune(stored);
            setAt(tree_, childKeys, 0, std::move(stored));
        }
        return silent ? Reply{204, {}} : Reply{200, body.dump()};
    }
    if (request.method == "POST") {
        static db::PushKeyGenerator names;
        auto childKeys = keys;
        // The new child's name is made here and is what the reply returns, so the client can find
        // what it stored.
        childKeys.push_back(names.next());
        prune(body);
        setAt(tree_, childKeys, 0, std::move(body));
        return silent ? Reply{204, {}} : Reply{200, json{{"name", childKeys.back()}}.dump()};
    }
    return {405, errorBody("Method not allowed")};
}

}  // namespace ilavi::test
