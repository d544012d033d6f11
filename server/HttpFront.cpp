#include "server/HttpFront.h"

#include "server/Secret.h"
#include "server/StaticFiles.h"

#include <httplib.h>

#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <thread>

namespace ilavi::board {

namespace {

constexpr std::string_view kBoardPrefix = "/board";
constexpr int kListenBacklog = 1024;

std::string pathOf(const std::string& target) { return target.substr(0, target.find('?')); }

// The path below /board/ when `path` is one of the board's; also any path when no page is served.
std::optional<std::string> boardPath(const std::string& path, bool servesPage) {
    if (path.size() > kBoardPrefix.size() && path.compare(0, kBoardPrefix.size(), kBoardPrefix) == 0 &&
        path[kBoardPrefix.size()] == '/') {
        return path.substr(kBoardPrefix.size());
    }
    if (!servesPage) return path;
    return std::nullopt;
}

void answer(httplib::Response& res, const BoardReply& reply) {
    res.status = reply.status;
    if (reply.retryAfter > 0) res.set_header("Retry-After", std::to_string(reply.retryAfter));
    res.set_header("Cache-Control", "no-store");
    if (!reply.body.empty()) res.set_content(reply.body, "application/json; charset=utf-8");
}

void answerFile(httplib::Response& res, const StaticReply& reply) {
    res.status = reply.status;
    if (reply.status == 404) {
        res.set_content(errorBody("Not found"), "application/json; charset=utf-8");
        return;
    }
    res.set_header("Cache-Control", "no-cache");
    res.set_header("ETag", reply.etag);
    res.set_header("Last-Modified", reply.lastModified);
    if (reply.varies) res.set_header("Vary", "Accept-Encoding");
    if (reply.status == 304) return;
    if (!reply.encoding.empty()) res.set_header("Content-Encoding", reply.encoding);
    if (reply.body->empty()) {
        res.set_content("", reply.type);
        return;
    }
    // A fixed-length provider: the bytes go out as they are (httplib compresses only what it
    // sends in chunks), shared with the cache rather than copied.
    auto body = reply.body;
    res.set_content_provider(body->size(), reply.type,
                             [body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                 sink.write(body->data() + offset, std::min(length, body->size() - offset));
                                 return true;
                             });
}

// The caller's address: the connection's, or behind a proxy the last entry of the header it
// sets (earlier entries are whatever the caller sent, so they are never trusted).
std::string clientAddress(const httplib::Request& req, const std::string& header) {
    if (header.empty() || !req.has_header(header)) return req.remote_addr;
    const std::string value = req.get_header_value(header);
    std::string_view last = value;
    if (const auto comma = last.rfind(','); comma != std::string_view::npos) last.remove_prefix(comma + 1);
    while (!last.empty() && last.front() == ' ') last.remove_prefix(1);
    while (!last.empty() && last.back() == ' ') last.remove_suffix(1);
    return last.empty() ? req.remote_addr : std::string(last);
}

BoardRequest boardRequest(const httplib::Request& req, std::string path, const std::string& addressHeader) {
    BoardRequest r;
    r.method = req.method == "HEAD" ? "GET" : req.method;
    r.path = std::move(path);
    r.params.insert(req.params.begin(), req.params.end());
    if (req.has_header(kSecretHeader)) r.secret = req.get_header_value(kSecretHeader);
    r.client = clientAddress(req, addressHeader);
    r.body = req.body;
    return r;
}

// Stops the server at SIGINT or SIGTERM, from a thread of its own (a signal handler may not).
class StopOnSignal {
public:
    explicit StopOnSignal(httplib::Server& server) {
        sigemptyset(&signals_);
        sigaddset(&signals_, SIGINT);
        sigaddset(&signals_, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &signals_, nullptr);  // before the server's threads, which inherit it
        thread_ = std::thread([this, &server] {
            int which = 0;
            sigwait(&signals_, &which);
            if (which != 0) server.stop();
        });
    }
    ~StopOnSignal() {
        pthread_kill(thread_.native_handle(), SIGTERM);
        thread_.join();
    }

private:
    sigset_t signals_;
    std::thread thread_;
};

}  // namespace

int serveBoard(Board& board, const BoardOptions& options, const std::function<void(int port)>& listening,
               std::string& error) {
    std::unique_ptr<httplib::Server> server;
    if (options.tlsCert) {
        server = std::make_unique<httplib::SSLServer>(options.tlsCert->c_str(), options.tlsKey->c_str());
        if (!server->is_valid()) {
            error =
                "cannot use the certificate " + options.tlsCert->string() + " with the key " + options.tlsKey->string();
            return 1;
        }
    } else {
        server = std::make_unique<httplib::Server>();
    }
    std::unique_ptr<StaticFiles> files;
    if (options.web) {
        try {
            files = std::make_unique<StaticFiles>(*options.web);
        } catch (const std::exception& e) {
            error = e.what();
            return 1;
        }
    }
    const bool servesPage = files != nullptr;
    const int threads = options.threads;
    server->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    server->set_payload_max_length(kMaxBody);
    server->set_keep_alive_timeout(2);
    server->set_default_headers({{"Access-Control-Allow-Origin", "*"},
                                 {"Access-Control-Expose-Headers", "Retry-After"},
                                 {"X-Content-Type-Options", "nosniff"}});
    // What httplib answers on its own (a request it cannot read, a body too large) comes with
    // an error body in the board's form too.
    server->set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return;
        const char* text = res.status == 413 ? "Payload too large" : res.status == 404 ? "Not found" : "Bad request";
        res.set_content(errorBody(text), "application/json; charset=utf-8");
    });

    const std::string addressHeader = options.clientAddressHeader;
    // A fault of ours is a 500 in the board's form; what it was goes to the log only.
    server->set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr fault) {
        try {
            std::rethrow_exception(fault);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "ilavi-board: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "ilavi-board: an unknown fault\n");
        }
        res.status = 500;
        res.set_content(errorBody("Internal error"), "application/json; charset=utf-8");
    });
    auto handle = [&board, &files, servesPage, addressHeader](const httplib::Request& req, httplib::Response& res) {
        const std::string path = pathOf(req.target);
        if (auto below = boardPath(path, servesPage)) {
            answer(res, board.handle(boardRequest(req, std::move(*below), addressHeader)));
        } else if (req.method == "GET" || req.method == "HEAD") {
            answerFile(res,
                       files->get(path, req.get_header_value("Accept-Encoding"), req.get_header_value("If-None-Match"),
                                  req.get_header_value("If-Modified-Since")));
        } else {
            res.status = 405;
            res.set_header("Allow", "GET, HEAD");
            res.set_content(errorBody("Method not allowed"), "application/json; charset=utf-8");
        }
    };
    server->Get(".*", handle);
    server->Put(".*", handle);
    server->Patch(".*", handle);
    server->Delete(".*", handle);
    server->Post(".*", handle);
    // The preflight a page's PUT with a JSON body and the secret's header triggers.
    server->Options(".*", [](const httplib::Request&, httplib::Response& res) {
        res.status = 204;
        res.set_header("Access-Control-Allow-Methods", "GET, PUT, PATCH, DELETE");
        res.set_header("Access-Control-Allow-Headers", std::string("Content-Type, ") + kSecretHeader);
        res.set_header("Access-Control-Max-Age", "600");
    });

    // httplib listens with a backlog of 5: a class's phones connecting together would wait
    // seconds for SYN retransmits. Its listening socket is taken as it is made, and made to
    // listen again with room for them. SO_REUSEADDR lets a restart take the port at once;
    // no SO_REUSEPORT, so a second board on the same port fails instead of sharing it.
    int listener = -1;
    server->set_socket_options([&listener](int sock) {
        int on = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        listener = sock;
    });
    StopOnSignal stopper(*server);
    const int port = options.port == 0                                  ? server->bind_to_any_port(options.host)
                     : server->bind_to_port(options.host, options.port) ? options.port
                                                                        : -1;
    if (port < 0) {
        error = "cannot listen on " + options.host + " port " + std::to_string(options.port);
        return 1;
    }
    if (listener >= 0) ::listen(listener, kListenBacklog);
    listening(port);
    server->listen_after_bind();
    return 0;
}

}  // namespace ilavi::board
