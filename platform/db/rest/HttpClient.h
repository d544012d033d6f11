// One HTTP(S) request at a time over libcurl, for a worker thread: TLS verified, time
// limits, a cap on the reply's size, and a cancel that ends a request under way at once.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

namespace ilavi::db {

struct HttpRequest {
    std::string method = "GET";  // GET, PUT, PATCH, POST or DELETE
    std::string url;
    std::string body;            // sent as application/json unless empty
    std::chrono::milliseconds connectTimeout{5000};
    std::chrono::milliseconds totalTimeout{15000};
    std::size_t maxReplyBytes = 4u << 20;
};

struct HttpResponse {
    long status = 0;    // 0 when no reply came
    std::string body;
    std::string error;  // the transport's failure, short and without the address; empty if a reply came
};

class HttpClient {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    HttpResponse perform(const HttpRequest& request);  // blocks; one thread at a time
    // Any thread: ends the request under way and makes every later one fail at once.
    void cancel();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace ilavi::db
