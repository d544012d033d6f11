// The map content: the 81 province shapes in world units with their label points and facts,
// the country's outline and the regions' label points, read from the asset that tools/make_map.py writes.
//
// World space: an equirectangular projection, x = (lon - lon0) * cos(39°) * k and
// y = (lat - lat0) * k with k = kWorldUnitsPerDegree, y growing upward (north), and the
// centre of the country's bounding box at the origin. The country is about 20 units wide.
//
// File layout (assets/map/provinces.bin), little-endian, floats as IEEE float32, read at once:
//
//   header, 24 bytes:
//     char[8]  magic "ILAVIMAP"
//     u32      version (kMapAssetVersion)
//     u32      file size in bytes, header included
//     u32      FNV-1a (32-bit) of every byte after the header
//     u32      province count
//   f32 x 4    country bounds: x, y (lower left), w, h
//   u32        outline ring count, then per ring: u32 n, n x (f32 x, f32 y)
//   per province, in plate order:
//     7 texts  name, plate ("01".."81"), region, phone code, population ("2.270.298"),
//              area ("13.844 km²"), famous-for line; each u16 byte length + UTF-8
//     f32 x 2  label point
//     f32 x 4  bounds: x, y (lower left), w, h
//     u32      polygon count, then per polygon: u32 ring count (ring 0 outer, the rest
//              holes), then per ring: u32 n, n x (f32 x, f32 y); rings are implicitly closed
//     u32      triangle index count (a multiple of 3), then that many u16: indices into the
//              province's points, counted through all its rings in file order
//   u32        region count, then per region, in the legend's order: its name as the map
//              shows it (a text as above), f32 x 2 its label point
//   nothing after the last region.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Sprite.h"

namespace ilavi {

class Assets;

inline constexpr std::uint32_t kMapAssetVersion = 2;
// World units per degree of latitude; a degree of longitude is this times cos(39°).
inline constexpr float kWorldUnitsPerDegree = 1.35f;

struct ProvinceShape {
    std::string name;   // exactly as the quiz spells it, e.g. "İçel (Mersin)"
    std::string plate;  // "01".."81"
    // The shape as the map draws it: its triangles, and its rings, in file order, as borders.
    // The points are held there once; the two views below and the map's sprite share them.
    std::shared_ptr<const Mesh> mesh;
    std::vector<std::span<const std::vector<Vec2>>> polygons;  // polygon -> rings, ring 0 outer
    std::span<const Vec2> triangles;                           // the filled shape, 3 corners each
    Vec2 labelPoint;  // well inside the largest polygon: where the name goes and a tap lands
    Rect bounds;
    std::string region, phoneCode, population, area, famousWith;  // shown as they are
};

// A region's name on the map, at a point well inside the region.
struct RegionLabelPoint {
    std::string name;  // e.g. "İç Anadolu"
    Vec2 at;
};

struct MapAsset {
    std::vector<ProvinceShape> provinces;   // in plate order
    std::vector<RegionLabelPoint> regions;  // in the legend's order
    std::vector<std::vector<Vec2>> outline; // the country's coast and land borders
    Rect bounds;                            // of every province point
};

// The map's name among the game's assets.
inline constexpr const char* kMapAssetName = "map/provinces.bin";

// Reads the whole asset from the game's assets; nullopt, with the reason in `why`, when it is
// missing, truncated or malformed.
std::optional<MapAsset> loadMapAsset(const Assets& assets, std::string& why);

// Parses an asset already in memory; the same checks as loadMapAsset.
std::optional<MapAsset> parseMapAsset(const std::vector<unsigned char>& bytes);

}  // namespace ilavi
