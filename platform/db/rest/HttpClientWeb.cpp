// The browser's form of HttpClient: the page's fetch, cross-origin, without cookies, redirects
// or caching. The reply comes on a later callback on the page's thread, read as a stream so
// that a reply over the cap is cut off, not held. The browser names a failure to no one but
// its own console, so the reasons here are short and general.
#include "platform/db/rest/HttpClient.h"

#include "platform/db/rest/RestUrl.h"

#include <emscripten.h>

#include <map>
#include <set>

namespace ilavi::db {

namespace {

struct Pending {
    std::function<void(HttpResponse)> done;
    HttpResponse response;
};

// Requests under way, by id; the page's thread alone touches them.
std::map<int, Pending>& pending() {
    static std::map<int, Pending> requests;
    return requests;
}

}  // namespace

struct HttpClient::Impl {
    bool cancelled = false;
    std::set<int> underWay;
};

}  // namespace ilavi::db

extern "C" {

// Where the reply's `size` bytes go, or null when the request was cancelled meanwhile.
EMSCRIPTEN_KEEPALIVE char* ilavi_fetch_body(int id, int size) {
    auto it = ilavi::db::pending().find(id);
    if (it == ilavi::db::pending().end()) return nullptr;
    it->second.response.body.resize(static_cast<std::size_t>(size));
    return it->second.response.body.data();
}

// `failure`: 0 a reply came, 1 no connection (or the service refused the page), 2 out of time,
// 3 a reply over the cap. `retryAfter`: the reply's Retry-After in seconds, 0 without one.
EMSCRIPTEN_KEEPALIVE void ilavi_fetch_done(int id, int status, int failure, int retryAfter) {
    static const char* const reasons[] = {"", "could not connect", "timed out", "reply too large"};
    auto it = ilavi::db::pending().find(id);
    if (it == ilavi::db::pending().end()) return;
    ilavi::db::Pending done = std::move(it->second);
    ilavi::db::pending().erase(it);
    done.response.status = status;
    done.response.retryAfter = retryAfter > 0 ? retryAfter : 0;
    done.response.error = reasons[failure >= 0 && failure <= 3 ? failure : 1];
    if (!done.response.error.empty()) done.response.body.clear();
    done.done(std::move(done.response));
}

}  // extern "C"

// The board's secret goes in a header of its own (our board's preflight allows it); the hosted
// database's token is already in the address, as its preflight allows Content-Type alone. A
// Retry-After in seconds or as a date becomes seconds, at most a day.
EM_JS(void, ilavi_fetch_start, (int id, const char* method, const char* url, const char* body,
                                const char* boardSecret, int timeoutMs, int maxBytes), {
  const requests = Module.ilaviFetches || (Module.ilaviFetches = new Map());
  const controller = new AbortController();
  let timedOut = false;
  const timer = setTimeout(function () { timedOut = true; controller.abort(); }, timeoutMs);
  requests.set(id, controller);
  const headers = {};
  const text = UTF8ToString(body);
  if (text.length > 0) headers["Content-Type"] = "application/json";
  const playerSecret = UTF8ToString(boardSecret);
  if (playerSecret.length > 0) headers["X-Ilavi-Secret"] = playerSecret;
  let retryAfter = 0;
  function pauseAsked(reply) {
    const text = (reply.headers.get("Retry-After") || "").trim();
    const seconds = /^[0-9]+$/.test(text) ? Number(text) : text ? (Date.parse(text) - Date.now()) / 1000 : 0;
    return seconds > 0 ? Math.min(Math.ceil(seconds), 86400) : 0;
  }
  function finish(status, parts, failure) {
    clearTimeout(timer);
    if (!requests.delete(id)) return;  // cancelled
    let size = 0;
    for (const p of parts) size += p.length;
    const at = Module["_ilavi_fetch_body"](id, size);
    let offset = 0;
    if (at) for (const p of parts) { HEAPU8.set(p, at + offset); offset += p.length; }
    Module["_ilavi_fetch_done"](id, status, failure, failure === 0 ? retryAfter : 0);
  }
  fetch(UTF8ToString(url), { method: UTF8ToString(method), headers: headers, body: text.length > 0 ? text : undefined,
                             signal: controller.signal, mode: "cors", credentials: "omit", cache: "no-store",
                             redirect: "error", referrerPolicy: "no-referrer" })
    .then(function (reply) {
      retryAfter = pauseAsked(reply);
      const reader = reply.body ? reply.body.getReader() : null;
      const parts = [];
      let size = 0;
      function more() {
        if (!reader) return finish(reply.status, parts, 0);
        return reader.read().then(function (chunk) {
          if (chunk.done) return finish(reply.status, parts, 0);
          size += chunk.value.length;
          if (size > maxBytes) { reader.cancel(); return finish(0, [], 3); }
          parts.push(chunk.value);
          return more();
        });
      }
      return more();
    })
    .catch(function () { finish(0, [], timedOut ? 2 : 1); });
});

EM_JS(void, ilavi_fetch_abort, (int id), {
  const requests = Module.ilaviFetches;
  const controller = requests && requests.get(id);
  if (!controller) return;
  requests.delete(id);
  controller.abort();
});

namespace ilavi::db {

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {}

HttpClient::~HttpClient() { cancel(); }

void HttpClient::cancel() {
    impl_->cancelled = true;
    for (int id : impl_->underWay) {
        pending().erase(id);
        ilavi_fetch_abort(id);
    }
    impl_->underWay.clear();
}

void HttpClient::start(const HttpRequest& request, std::function<void(HttpResponse)> done) {
    if (impl_->cancelled) return;
    static int lastId = 0;
    const int id = ++lastId;
    pending()[id] = Pending{[this, id, done = std::move(done)](HttpResponse response) {
                                impl_->underWay.erase(id);
                                done(std::move(response));
                            },
                            {}};
    impl_->underWay.insert(id);
    // The token in the query, as from the desktop: a header other than Content-Type would need
    // a preflight the hosted database does not grant.
    const std::string url = request.authToken.empty() ? request.url : withQuery(request.url, {{"auth", request.authToken}});
    ilavi_fetch_start(id, request.method.c_str(), url.c_str(), request.body.c_str(), request.boardSecret.c_str(),
                      static_cast<int>(request.totalTimeout.count()), static_cast<int>(request.maxReplyBytes));
}

}  // namespace ilavi::db
