/*
 * Runs one HTTP request at a time, blocking the calling thread, by driving a libcurl easy handle
 * through a multi handle whose poll another thread can wake. perform sets the options afresh,
 * loops until the transfer ends or is given up, and turns the outcome into either a status with a
 * body or an error text. Body bytes go through collect straight into the response, under a cap.
 * Both handles last as long as the client, and once cancel has set its flag nothing clears it.
 */
#include "platform/db/rest/HttpClient.h"

#include "platform/db/rest/CurlLibrary.h"
#include "platform/db/rest/RestUrl.h"

#include <algorithm>

namespace ilavi::db {

namespace {

// A day: a service may ask for a pause, not for the write to be given up.
constexpr curl_off_t kMaxRetryAfter = 86400;

struct Sink {
    std::string* body;
    std::size_t limit;
    bool overflow = false;
};

// libcurl takes any return other than the size it offered as a write failure, so the flag is what
// later tells an oversized reply from other errors. With a limit of 10 and 8 bytes held, 2 more
// fit exactly, while 3 more are refused whole.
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

// Both the texts here and those of easy_strerror are fixed phrases, so the URL, which may carry
// the token, never gets into an error.
std::string transportError(const CurlLibrary& curl, CURLcode code) {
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
        case CURLE_SSL_CACERT_BADFILE: return std::string("TLS: ") + curl.easy_strerror(code);
        default: return curl.easy_strerror(code);
    }
}

}  // namespace

struct HttpClient::Impl {
    const CurlLibrary* curl = CurlLibrary::get();
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    std::atomic<bool> cancelled{false};
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {
    if (!impl_->curl) return;
    impl_->multi = impl_->curl->multi_init();
    impl_->easy = impl_->curl->easy_init();
}

HttpClient::~HttpClient() {
    if (!impl_->curl) return;
    // perform takes the easy handle out of the multi handle on every path that added it, so each
    // can be freed by itself here.
    impl_->curl->easy_cleanup(impl_->easy);
    impl_->curl->multi_cleanup(impl_->multi);
}

void HttpClient::cancel() {
    // The flag is set before the wakeup, so the loop finds it as soon as the poll returns instead
    // of polling again.
    impl_->cancelled = true;
    if (impl_->multi) impl_->curl->multi_wakeup(impl_->multi);
}

void HttpClient::start(const HttpRequest& request, std::function<void(HttpResponse)> done) { done(perform(request)); }

HttpResponse HttpClient::perform(const HttpRequest& request) {
    HttpResponse response;
    if (impl_->cancelled) {
        response.error = "cancelled";
        return response;
    }
    if (!impl_->curl) {
        response.error = "network library (libcurl) missing";
        return response;
    }
    const CurlLibrary& curl = *impl_->curl;
    CURL* easy = impl_->easy;
    CURLM* multi = impl_->multi;
    if (!easy || !multi) {
        response.error = "network client unavailable";
        return response;
    }
    // Reset keeps the open connections, so the next request to the service reuses one.
    curl.easy_reset(easy);
    Sink sink{&response.body, request.maxReplyBytes};
    const std::string url = request.authToken.empty() ? request.url : withQuery(request.url, {{"auth", request.authToken}});
    curl.easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https,http");
    curl.easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl.easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // A redirect comes back as a plain status, so neither token nor secret follows it to another
    // host. DeliveryPlan::sent treats a 302, say, as a write to try again later.
    curl.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeout.count()));
    curl.easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.totalTimeout.count()));
    // Ends a reply early when its declared length is over the cap; collect catches one that
    // declares none.
    curl.easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxReplyBytes));
    curl.easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, collect);
    curl.easy_setopt(easy, CURLOPT_WRITEDATA, &sink);

    curl_slist* headers = nullptr;
    headers = curl.slist_append(headers, "Expect:");
    // The list copies the text; it is freed below, with the request.
    const std::string secretHeader = "X-Ilavi-Secret: " + request.boardSecret;
    if (request.method == "GET") {
        curl.easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else {
        headers = curl.slist_append(headers, "Content-Type: application/json");
        if (!request.boardSecret.empty()) headers = curl.slist_append(headers, secretHeader.c_str());
        curl.easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        // libcurl keeps this pointer without copying the body, so the request must stay unchanged
        // until the transfer ends. The explicit size below lets the body hold zero bytes.
        curl.easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.c_str());
        curl.easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    }
    curl.easy_setopt(easy, CURLOPT_HTTPHEADER, headers);

    CURLcode result = CURLE_OK;
    bool finished = false;
    curl.multi_add_handle(multi, easy);
    while (!finished) {
        int running = 0;
        if (curl.multi_perform(multi, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        int queued = 0;
        while (CURLMsg* message = curl.multi_info_read(multi, &queued)) {
            if (message->msg == CURLMSG_DONE) {
                result = message->data.result;
                finished = true;
            }
        }
        if (finished) break;
        // Looked at only after the finished messages, so a reply that completed in the same turn
        // as a cancel is still returned.
        if (impl_->cancelled || (request.abandoned && request.abandoned())) {
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        // Wakes for the network at once; the pause bounds how late an abandoned read ends.
        curl.multi_poll(multi, nullptr, 0, 100, nullptr);
    }
    curl.multi_remove_handle(multi, easy);
    // The easy handle refers to this list during the transfer, so it is freed only once the handle
    // has been removed.
    curl.slist_free_all(headers);

    // Success here means that a reply came, whatever its status: a 404 leaves the error empty, and
    // callers must look at the status.
    if (result == CURLE_OK) {
        curl.easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.status);
        // libcurl reads both forms of the header, seconds and a date.
        curl_off_t retryAfter = 0;
        if (curl.easy_getinfo(easy, CURLINFO_RETRY_AFTER, &retryAfter) == CURLE_OK && retryAfter > 0)
            response.retryAfter = static_cast<long>(std::min<curl_off_t>(retryAfter, kMaxRetryAfter));
    } else {
        // Part of a body may have arrived before the failure; it is dropped so that no caller
        // takes it for a reply.
        response.status = 0;
        response.body.clear();
        response.error = result == CURLE_ABORTED_BY_CALLBACK ? "cancelled"
                         : sink.overflow || result == CURLE_FILESIZE_EXCEEDED ? "reply too large"
                                                                              : transportError(curl, result);
    }
    return response;
}

}  // namespace ilavi::db
