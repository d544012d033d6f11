// Reads the map asset; every count and index is checked against the bytes that are there.
#include "map/MapAsset.h"

#include <cmath>
#include <cstring>

#include "platform/assets/Assets.h"

namespace ilavi {
namespace {

// Exactly eight characters with no terminating zero, so sizeof is both the length to compare and
// the offset of the header's numbers.
constexpr char kMagic[8] = {'I', 'L', 'A', 'V', 'I', 'M', 'A', 'P'};
constexpr std::size_t kHeaderSize = 24;

// The multiplication is meant to wrap at 32 bits; unsigned arithmetic makes that well defined.
std::uint32_t fnv1a(const unsigned char* data, std::size_t size) {
    std::uint32_t h = 0x811C9DC5u;
    for (std::size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 0x01000193u;
    return h;
}

// A cursor over the file that fails once and stays failed, so the parser checks `ok` at
// the points where a bad value would otherwise be used.
class Reader {
public:
    // Keeps a pointer, not a copy: the bytes must outlive the reader.
    Reader(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}

    bool ok() const { return ok_; }
    std::size_t remaining() const { return ok_ ? size_ - at_ : 0; }
    bool atEnd() const { return ok_ && at_ == size_; }

    std::uint16_t u16() {
        if (!take(2)) return 0;
        // take() has already moved the cursor, so the value lies just behind it. Shifting byte by
        // byte reads little-endian on any host: 34 12 in hex gives 0x1234.
        return static_cast<std::uint16_t>(data_[at_ - 2] | data_[at_ - 1] << 8);
    }
    std::uint32_t u32() {
        if (!take(4)) return 0;
        const unsigned char* p = data_ + at_ - 4;
        return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
               std::uint32_t(p[3]) << 24;
    }
    float f32() {
        const std::uint32_t bits = u32();
        float v = 0;
        std::memcpy(&v, &bits, sizeof v);
        // NaN and infinity fail the reader, so the comparisons made later on coordinates and sizes
        // can be relied on.
        if (!std::isfinite(v)) ok_ = false;
        return ok_ ? v : 0.0f;
    }
    Vec2 vec2() {
        float x = f32();
        return {x, f32()};
    }
    Rect rect() {
        float x = f32(), y = f32(), w = f32(), h = f32();
        if (w < 0 || h < 0) ok_ = false;
        return {x, y, w, h};
    }
    std::string text() {
        std::uint16_t n = u16();
        // A length of zero is a valid empty text; only a length beyond the remaining bytes fails.
        if (!take(n)) return {};
        return std::string(reinterpret_cast<const char*>(data_ + at_ - n), n);
    }
    // A count of items of at least `itemSize` bytes each, refused if they cannot fit.
    std::uint32_t count(std::size_t itemSize) {
        std::uint32_t n = u32();
        // Dividing avoids the overflow that n * itemSize could have. With 100 bytes left and
        // 8-byte items, 12 pass and 13 fail, so a damaged count cannot cause a huge allocation.
        if (ok_ && n > remaining() / itemSize) ok_ = false;
        return ok_ ? n : 0;
    }
    void fail() { ok_ = false; }

private:
    bool take(std::size_t n) {
        // at_ never exceeds size_, so the subtraction cannot wrap, whereas at_ + n could.
        if (!ok_ || n > size_ - at_) return ok_ = false;
        at_ += n;
        return true;
    }

    const unsigned char* data_;
    std::size_t size_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

// A ring needs three points of 8 bytes each. After a failure the ring may be empty or partly
// filled, so callers check ok() before relying on it.
std::vector<Vec2> readRing(Reader& in) {
    std::uint32_t n = in.count(8);
    if (n < 3) in.fail();
    std::vector<Vec2> ring;
    if (!in.ok()) return ring;
    ring.reserve(n);
    for (std::uint32_t i = 0; i < n && in.ok(); ++i) ring.push_back(in.vec2());
    return ring;
}

// On false the province may be half filled; parseMapAsset then drops the whole asset.
bool readProvince(Reader& in, ProvinceShape& p) {
    p.name = in.text();
    p.plate = in.text();
    p.region = in.text();
    p.phoneCode = in.text();
    p.population = in.text();
    p.area = in.text();
    p.famousWith = in.text();
    p.labelPoint = in.vec2();
    p.bounds = in.rect();

    auto mesh = std::make_shared<Mesh>();
    std::vector<Vec2> points;  // every ring's points in file order, for the indices
    // The smallest polygon is a ring count, one point count and three points: 4 + 4 + 24 = 32
    // bytes.
    std::uint32_t polygonCount = in.count(4 + 4 + 3 * 8);
    // count() also returns 0 when it fails, so this catches a damaged count as well as a province
    // without polygons.
    if (polygonCount == 0) return false;
    std::vector<std::size_t> ringCounts(polygonCount);
    for (auto& rings : ringCounts) {
        rings = in.count(4 + 3 * 8);
        if (rings == 0) return false;
        for (std::size_t r = 0; r < rings && in.ok(); ++r) {
            mesh->outlines.push_back(readRing(in));
            points.insert(points.end(), mesh->outlines.back().begin(), mesh->outlines.back().end());
        }
        if (!in.ok()) return false;
    }

    std::uint32_t indexCount = in.count(2);
    if (!in.ok() || indexCount % 3 != 0) return false;
    mesh->triangles.reserve(indexCount);
    for (std::uint32_t i = 0; i < indexCount; ++i) {
        std::uint16_t index = in.u16();
        // Indices count through all the province's rings, so the bound is the total number of
        // points, not those of one ring.
        if (index >= points.size()) return false;
        mesh->triangles.push_back(points[index]);
    }
    if (!in.ok()) return false;
    mesh->ringsAreTheFill = true;  // each polygon's outer ring and its holes
    mesh->computeBounds();

    // The views are taken once the mesh is complete: its vectors do not move again.
    std::span<const std::vector<Vec2>> rings(mesh->outlines);
    p.polygons.reserve(polygonCount);
    // Cuts the flat list of rings back into polygons: counts of 1 and 2 give the first polygon
    // ring 0 and the second rings 1 and 2.
    for (std::size_t n : ringCounts) {
        p.polygons.push_back(rings.first(n));
        rings = rings.subspan(n);
    }
    p.triangles = mesh->triangles;
    // Only the shared pointer moves, not the Mesh it owns, so the views taken above stay valid for
    // as long as the mesh lives.
    p.mesh = std::move(mesh);
    return true;
}

}  // namespace

std::optional<MapAsset> parseMapAsset(const std::vector<unsigned char>& bytes) {
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        return std::nullopt;
    }
    // The 16 bytes after the magic hold exactly the four numbers read here, so these reads cannot
    // run short.
    Reader header(bytes.data() + sizeof kMagic, kHeaderSize - sizeof kMagic);
    std::uint32_t version = header.u32();
    std::uint32_t fileSize = header.u32();
    std::uint32_t checksum = header.u32();
    std::uint32_t provinceCount = header.u32();
    const unsigned char* body = bytes.data() + kHeaderSize;
    std::size_t bodySize = bytes.size() - kHeaderSize;
    // Size and checksum are settled before any of the body is parsed. The later checks still
    // matter, since a matching checksum says nothing about whether counts and indices make sense.
    if (version != kMapAssetVersion || fileSize != bytes.size() ||
        checksum != fnv1a(body, bodySize)) {
        return std::nullopt;
    }

    Reader in(body, bodySize);
    MapAsset asset;
    asset.bounds = in.rect();
    std::uint32_t outlineCount = in.count(4 + 3 * 8);
    asset.outline.reserve(outlineCount);
    for (std::uint32_t i = 0; i < outlineCount && in.ok(); ++i) asset.outline.push_back(readRing(in));

    // Seven text lengths, a label point, bounds and two counts at the least.
    constexpr std::size_t kSmallestProvince = 7 * 2 + 8 + 16 + 4 + 4;
    // The minimum is 14 + 8 + 16 + 8 = 46 bytes, which bounds the resize below by the size of the
    // file.
    if (!in.ok() || provinceCount > in.remaining() / kSmallestProvince) return std::nullopt;
    asset.provinces.resize(provinceCount);
    for (auto& province : asset.provinces) {
        if (!readProvince(in, province)) return std::nullopt;
    }
    const std::uint32_t regionCount = in.count(2 + 8);
    for (std::uint32_t i = 0; i < regionCount && in.ok(); ++i) {
        std::string name = in.text();
        asset.regions.push_back({std::move(name), in.vec2()});
    }
    // atEnd() is false after any failure too, so this one test covers the region loop as well as
    // leftover bytes.
    if (!in.atEnd()) return std::nullopt;
    return asset;
}

std::optional<MapAsset> loadMapAsset(const Assets& assets, std::string& why) {
    auto bytes = assets.read(kMapAssetName, why);
    if (!bytes) return std::nullopt;
    auto asset = parseMapAsset(*bytes);
    // Every parse failure gets this one message; when the read itself fails, `why` is left as
    // assets.read set it.
    if (!asset) why = assets.where() + "/" + kMapAssetName + " is damaged";
    return asset;
}

}  // namespace ilavi
