#include "platform/db/rest/HttpClient.h"

#include <curl/curl.h>

#include <mutex>

namespace ilavi::db {

namespace {

struct Sink {
    std::string* body;
    std::size_t limit;
    bool overflow = false;
};

std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const std::size_t n = size * count;
    if (sink->body->size() + n > sink->limit) {
        sink->overflow = true;
        return 0;  // makes the transfer fail
    }
    sink->body->append(data, n);
    return n;
}

std::string transportError(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_CONNECT: return "could not connect";
        case CURLE_COULDNT_RESOLVE_HOST: return "could not resolve the host";
        case CURLE_OPERATION_TIMEDOUT: return "timed out";
        case CURLE_PARTIAL_FILE: return "reply cut short";
        case CURLE_FILESIZE_EXCEEDED: return "reply too large";
        case CURLE_GOT_NOTHING: return "empty reply";
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR: return "connection lost";
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CACERT_BADFILE: return std::string("TLS: ") + curl_easy_strerror(code);
        default: return curl_easy_strerror(code);
    }
}

}  // namespace

struct HttpClient::Impl {
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    std::atomic<bool> cancelled{false};
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    impl_->multi = curl_multi_init();
    impl_->easy = curl_easy_init();
}

HttpClient::~HttpClient() {
    curl_easy_cleanup(impl_->easy);
    curl_multi_cleanup(impl_->multi);
}

void HttpClient::cancel() {
    impl_->cancelled = true;
    if (impl_->multi) curl_multi_wakeup(impl_->multi);
}

HttpResponse HttpClient::perform(const HttpRequest& request) {
    HttpResponse response;
    if (impl_->cancelled) {
        response.error = "cancelled";
        return response;
    }
    CURL* easy = impl_->easy;
    CURLM* multi = impl_->multi;
    if (!easy || !multi) {
        response.error = "network client unavailable";
        return response;
    }
    // Reset keeps the open connections, so the next request to the service reuses one.
    curl_easy_reset(easy);
    Sink sink{&response.body, request.maxReplyBytes};
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https,http");
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.totalTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxReplyBytes));
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);

    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, "Expect:");
    if (request.method == "GET") {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else {
        headers = curl_slist_append(headers, "Content-Type: application/json");
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);

    CURLcode result = CURLE_OK;
    bool finished = false;
    curl_multi_add_handle(multi, easy);
    while (!finished) {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg == CURLMSG_DONE) {
                result = message->data.result;
                finished = true;
            }
        }
        if (finished) break;
        if (impl_->cancelled) {
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    curl_multi_remove_handle(multi, easy);
    curl_slist_free_all(headers);

    if (result == CURLE_OK) {
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.status);
    } else {
        response.status = 0;
        response.body.clear();
        response.error = result == CURLE_ABORTED_BY_CALLBACK ? "cancelled"
                         : sink.overflow || result == CURLE_FILESIZE_EXCEEDED ? "reply too large"
                                                                              : transportError(result);
    }
    return response;
}

}  // namespace ilavi::db
