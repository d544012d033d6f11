// The page's folder served as a static host serves it: only regular files inside the folder
// (no listings, no way out through "..", encoded dots or symlinks), gzip or Brotli when the
// browser asks (each file compressed once per version), ETag and Last-Modified with 304.
#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace ilavi::board {

struct StaticReply {
    int status = 404;
    std::shared_ptr<const std::string> body;  // null for 304 and 404
    std::string type;
    std::string encoding;  // "", "gzip" or "br"
    std::string etag;
    std::string lastModified;
    bool varies = false;  // the answer depends on Accept-Encoding
};

class StaticFiles {
public:
    // Throws std::runtime_error when `root` is not a folder.
    explicit StaticFiles(const std::filesystem::path& root);

    // The answer to a GET of `target` (the path as sent, percent-encoded, without the query),
    // given the request's Accept-Encoding, If-None-Match and If-Modified-Since.
    StaticReply get(const std::string& target, const std::string& acceptEncoding, const std::string& ifNoneMatch,
                    const std::string& ifModifiedSince);

private:
    struct Version {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type modified;
        bool compressible = false;
        std::shared_ptr<const std::string> plain;
        std::mutex compressing;  // each compressed form is made once, at its first request
        std::shared_ptr<const std::string> gzip, brotli;
    };

    std::optional<std::filesystem::path> resolve(const std::string& target) const;
    std::shared_ptr<Version> version(const std::filesystem::path& file);

    std::filesystem::path root_;
    std::mutex mutex_;
    std::map<std::filesystem::path, std::shared_ptr<Version>> cache_;
};

// Which of "br", "gzip" or "" an Accept-Encoding value allows, Brotli first; "x;q=0" refuses x.
std::string chosenEncoding(const std::string& acceptEncoding);

}  // namespace ilavi::board
