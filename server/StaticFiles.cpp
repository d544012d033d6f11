#include "server/StaticFiles.h"

#include "server/PercentDecoding.h"

#include <brotli/encode.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <set>
#include <sstream>
#include <stdexcept>

namespace ilavi::board {

namespace fs = std::filesystem;

namespace {

const std::map<std::string, std::string> kTypes{{".html", "text/html; charset=utf-8"},
                                                {".js", "text/javascript"},
                                                {".wasm", "application/wasm"},
                                                {".data", "application/octet-stream"},
                                                {".json", "application/json"},
                                                {".webmanifest", "application/manifest+json"},
                                                {".script", "text/plain; charset=utf-8"},
                                                {".css", "text/css"},
                                                {".txt", "text/plain; charset=utf-8"},
                                                {".png", "image/png"},
                                                {".svg", "image/svg+xml"},
                                                {".ico", "image/x-icon"}};
// What is worth compressing: text and the game's code and data (pictures are compressed already).
const std::set<std::string> kCompressed{".html",        ".js",     ".wasm", ".data", ".json",
                                        ".webmanifest", ".script", ".css",  ".txt",  ".svg"};

std::string gzipped(const std::string& data) {
    z_stream z{};
    if (deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("zlib");
    std::string out(deflateBound(&z, static_cast<uLong>(data.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    if (rc != Z_STREAM_END) throw std::runtime_error("zlib");
    return out;
}

// Quality 9, not 11: a tenth smaller is not worth keeping the page's first visitor waiting
// seconds for the game's code (0.2 s against 5 s for 3 MB).
constexpr int kBrotliQuality = 9;

std::string brotlied(const std::string& data) {
    std::size_t size = BrotliEncoderMaxCompressedSize(data.size());
    std::string out(size ? size : data.size() + 1024, '\0');
    size = out.size();
    if (!BrotliEncoderCompress(kBrotliQuality, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, data.size(),
                               reinterpret_cast<const uint8_t*>(data.data()), &size,
                               reinterpret_cast<uint8_t*>(out.data()))) {
        throw std::runtime_error("brotli");
    }
    out.resize(size);
    return out;
}

std::time_t unixTime(fs::file_time_type t) {
    return std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(t));
}

std::string httpDate(std::time_t t) {
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[64];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &tm);
    return text;
}

std::optional<std::time_t> parsedHttpDate(const std::string& text) {
    std::tm tm{};
    std::istringstream in(text);
    in >> std::get_time(&tm, "%a, %d %b %Y %H:%M:%S GMT");
    if (in.fail()) return std::nullopt;
    return timegm(&tm);
}

std::string trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return std::string(s);
}

// Whether the If-None-Match list names `etag` (or is "*"); weak forms match too.
bool namesTag(const std::string& list, const std::string& etag) {
    std::string_view rest = list;
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        std::string tag = trimmed(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        if (tag.rfind("W/", 0) == 0) tag.erase(0, 2);
        if (tag == "*" || tag == etag) return true;
    }
    return false;
}

}  // namespace

std::string chosenEncoding(const std::string& acceptEncoding) {
    bool br = false, gzip = false;
    std::string_view rest = acceptEncoding;
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        const std::string item = trimmed(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        const auto semicolon = item.find(';');
        const std::string name = trimmed(std::string_view(item).substr(0, semicolon));
        bool refused = false;
        if (semicolon != std::string::npos) {
            std::string q = trimmed(std::string_view(item).substr(semicolon + 1));
            if (q.rfind("q=", 0) == 0) refused = std::strtod(q.c_str() + 2, nullptr) <= 0;
        }
        if (name == "br") br = !refused;
        if (name == "gzip") gzip = !refused;
    }
    return br ? "br" : gzip ? "gzip" : "";
}

StaticFiles::StaticFiles(const fs::path& root) {
    std::error_code ec;
    root_ = fs::canonical(root, ec);
    if (ec || !fs::is_directory(root_)) throw std::runtime_error("no folder to serve at " + root.string());
}

std::optional<fs::path> StaticFiles::resolve(const std::string& target) const {
    auto decoded = percentDecoded(target);
    if (!decoded || decoded->empty() || decoded->front() != '/') return std::nullopt;
    fs::path relative;
    std::string_view rest = *decoded;
    while (!rest.empty()) {
        const auto slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (part.empty()) continue;
        // No "..", no hidden files, nothing a file name never holds.
        if (part.front() == '.' || part.find('\\') != std::string_view::npos ||
            part.find('\0') != std::string_view::npos) {
            return std::nullopt;
        }
        relative /= std::string(part);
    }
    if (decoded->back() == '/') relative /= "index.html";
    std::error_code ec;
    const fs::path file = fs::canonical(root_ / relative, ec);
    if (ec) return std::nullopt;
    // A symlink may point anywhere: what it leads to must still be inside the folder.
    const auto inside = std::mismatch(root_.begin(), root_.end(), file.begin(), file.end());
    if (inside.first != root_.end() || file == root_) return std::nullopt;
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    return file;
}

std::shared_ptr<StaticFiles::Version> StaticFiles::version(const fs::path& file) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    const auto modified = fs::last_write_time(file, ec);
    if (ec) return nullptr;
    {
        std::lock_guard lock(mutex_);
        auto it = cache_.find(file);
        if (it != cache_.end() && it->second->size == size && it->second->modified == modified) return it->second;
    }
    std::ifstream in(file, std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) return nullptr;
    auto made = std::make_shared<Version>();
    made->size = size;
    made->modified = modified;
    made->compressible = kCompressed.count(file.extension().string()) && !data.empty();
    made->plain = std::make_shared<const std::string>(std::move(data));
    std::lock_guard lock(mutex_);
    cache_[file] = made;
    return made;
}

StaticReply StaticFiles::get(const std::string& target, const std::string& acceptEncoding,
                             const std::string& ifNoneMatch, const std::string& ifModifiedSince) {
    StaticReply reply;
    const auto file = resolve(target);
    if (!file) return reply;
    const auto v = version(*file);
    if (!v) return reply;
    const auto type = kTypes.find(file->extension().string());
    reply.type = type == kTypes.end() ? "application/octet-stream" : type->second;
    reply.varies = v->compressible;
    reply.encoding = reply.varies ? chosenEncoding(acceptEncoding) : "";
    reply.body = v->plain;
    if (!reply.encoding.empty()) {
        std::lock_guard lock(v->compressing);
        auto& kept = reply.encoding == "br" ? v->brotli : v->gzip;
        if (!kept)
            kept =
                std::make_shared<const std::string>(reply.encoding == "br" ? brotlied(*v->plain) : gzipped(*v->plain));
        reply.body = kept;
    }
    const std::time_t modified = unixTime(v->modified);
    std::ostringstream tag;
    tag << '"' << std::hex << v->size << '-' << v->modified.time_since_epoch().count()
        << (reply.encoding.empty() ? "" : "-") << reply.encoding << '"';
    reply.etag = tag.str();
    reply.lastModified = httpDate(modified);
    const auto since = parsedHttpDate(ifModifiedSince);
    if (!ifNoneMatch.empty() ? namesTag(ifNoneMatch, reply.etag) : since && modified <= *since) {
        reply.status = 304;
        reply.body = nullptr;
        return reply;
    }
    reply.status = 200;
    return reply;
}

}  // namespace ilavi::board
