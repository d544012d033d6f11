/*
 * Finds libcurl at run time and fills a table of function pointers that the HTTP client calls
 * through. get() runs load() on its first call, which opens the library, looks up each function
 * and initialises libcurl. The outcome is kept for the whole process, so a failed load is not
 * tried again and later calls return null too.
 */
#include "platform/db/rest/CurlLibrary.h"

#include <dlfcn.h>

#include <cstdio>

namespace ilavi::db {

namespace {

// The system's libcurl under the names its packages give it (the ABI is the same whatever TLS
// library it was built with).
constexpr const char* kNames[] = {
#if defined(__APPLE__)
    "libcurl.4.dylib",
#else
    "libcurl.so.4",
    "libcurl-gnutls.so.4",
    "libcurl-nss.so.4",
#endif
};

template <typename F>
bool bind(void* library, const char* name, F& out) {
    // F is deduced from the field, whose type comes from curl's own header, so the pointer gets
    // the matching signature.
    out = reinterpret_cast<F>(dlsym(library, name));
    return out != nullptr;
}

const CurlLibrary* load() {
    void* library = nullptr;
    // The first name that opens wins. The handle is never closed, which keeps the function
    // pointers valid until the process ends.
    for (const char* name : kNames)
        if ((library = dlopen(name, RTLD_NOW | RTLD_LOCAL))) break;
    if (!library) {
        std::fprintf(stderr, "ilavi: libcurl not found; the hosted leaderboard cannot be reached\n");
        return nullptr;
    }
    static CurlLibrary lib;
    // The chain stops at the first missing function. The test after it calls global_init only when
    // the chain is complete, so never through a null pointer.
    const bool complete =
        bind(library, "curl_global_init", lib.global_init) && bind(library, "curl_easy_init", lib.easy_init) &&
        bind(library, "curl_easy_cleanup", lib.easy_cleanup) && bind(library, "curl_easy_reset", lib.easy_reset) &&
        bind(library, "curl_easy_setopt", lib.easy_setopt) && bind(library, "curl_easy_getinfo", lib.easy_getinfo) &&
        bind(library, "curl_easy_strerror", lib.easy_strerror) &&
        bind(library, "curl_slist_append", lib.slist_append) &&
        bind(library, "curl_slist_free_all", lib.slist_free_all) && bind(library, "curl_multi_init", lib.multi_init) &&
        bind(library, "curl_multi_cleanup", lib.multi_cleanup) &&
        bind(library, "curl_multi_add_handle", lib.multi_add_handle) &&
        bind(library, "curl_multi_remove_handle", lib.multi_remove_handle) &&
        bind(library, "curl_multi_perform", lib.multi_perform) &&
        bind(library, "curl_multi_info_read", lib.multi_info_read) && bind(library, "curl_multi_poll", lib.multi_poll) &&
        bind(library, "curl_multi_wakeup", lib.multi_wakeup);
    // A libcurl older than the client needs (no curl_multi_poll, say) counts as none.
    if (!complete || lib.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        std::fprintf(stderr, "ilavi: this libcurl is too old or broken; the hosted leaderboard cannot be reached\n");
        return nullptr;
    }
    return &lib;
}

}  // namespace

const CurlLibrary* CurlLibrary::get() {
    static const CurlLibrary* const lib = load();  // thread-safe, once
    return lib;
}

}  // namespace ilavi::db
