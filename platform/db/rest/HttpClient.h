// HTTP(S) requests to the hosted service: TLS verified, time limits, a cap on the reply's
// size, and a cancel that ends requests under way at once. On the desktop one request at a
// time over libcurl, for a worker thread; in the browser over its fetch (HttpClientWeb.cpp).
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace ilavi::db {

struct HttpRequest {
    std::string method = "GET";  // GET, PUT, PATCH, POST or DELETE
    std::string url;
    std::string body;            // sent as application/json unless empty
    // The service's credential, a secret, sent as the "auth" query parameter: from a browser the
    // hosted database's preflight allows no header but Content-Type. (The browser writes a
    // failed request's address to its own console; the token is the page's config.json's,
    // which any visitor of the page fetches anyway.)
    std::string authToken;
    // The player's secret for our own board (ilavi-board), which binds a player key to the
    // device that first wrote it: sent in the X-Ilavi-Secret header, never in the address.
    // Empty for every request but a write to a board.
    std::string boardSecret;
    std::chrono::milliseconds connectTimeout{5000};
    std::chrono::milliseconds totalTimeout{15000};
    std::size_t maxReplyBytes = 4u << 20;
    // Asked while the request is under way (desktop: on its thread); true ends it as "cancelled".
    std::function<bool()> abandoned;
};

struct HttpResponse {
    long status = 0;    // 0 when no reply came
    std::string body;
    std::string error;  // the transport's failure, short and without the address; empty if a reply came
    // The reply's Retry-After, in seconds (0 when it had none): how long the service asks to
    // be left alone.
    long retryAfter = 0;
};

class HttpClient {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Desktop only: blocks; one thread at a time.
    HttpResponse perform(const HttpRequest& request);
    // Calls `done` with the reply: on the desktop before it returns (perform), in the browser
    // later, on the page's thread, never inside this call. After cancel(), `done` may not run.
    void start(const HttpRequest& request, std::function<void(HttpResponse)> done);
    // Any thread: ends the request under way and makes every later one fail at once.
    void cancel();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace ilavi::db
