// The committed map asset: the provinces the quiz names, their shapes and facts, and a
// loader that refuses damaged files without reading past them.
#include "map/MapAsset.h"

#include "platform/assets/AssetFolder.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace ilavi {
namespace {

// A failed read gives an empty vector and drops the reason.
std::vector<unsigned char> realBytes() {
    std::string why;
    return shippedAssets().read(kMapAssetName, why).value_or(std::vector<unsigned char>{});
}

// Even-odd rule over every ring of every polygon.
bool insideProvince(Vec2 p, const ProvinceShape& province) {
    // Each edge crossed to the right of the point flips the flag. Holes need no special case: from
    // inside a hole the ray crosses the hole's ring and the outer ring, an even count, so the
    // point is outside.
    bool odd = false;
    for (const auto& polygon : province.polygons) {
        for (const auto& ring : polygon) {
            // j trails i by one and starts at the last point, so the closing edge is tested too.
            for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
                const Vec2 a = ring[i], b = ring[j];
                // Comparing with > on both ends counts a vertex at the point's height for one side
                // only and skips level edges, which also keeps the division from meeting a zero.
                // For p (1, 1) and the edge (4, 0) to (4, 2) the crossing is at x = 4, right of p,
                // so the flag flips.
                if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
                    odd = !odd;
                }
            }
        }
    }
    return odd;
}

// Shoelace formula, positive for counter-clockwise rings: (0, 0), (2, 0), (0, 2) sums to 4 and
// gives 2, and the reverse order gives -2. The products are taken in double to keep precision.
double signedArea(const std::vector<Vec2>& ring) {
    double s = 0;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        s += double(ring[j].x) * ring[i].y - double(ring[i].x) * ring[j].y;
    }
    return s / 2;
}

// Rewrites the size and checksum so a damaged body reaches the parser's own checks.
void reseal(std::vector<unsigned char>& bytes) {
    // Writes the value low byte first whatever the machine's own order: 0x01020304 is stored as 04
    // 03 02 01.
    auto put = [&](std::size_t at, std::uint32_t v) {
        for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<unsigned char>(v >> (8 * k));
    };
    // 32-bit FNV-1a over everything after the 24-byte header, with the unsigned product wrapping.
    // The size at 12 and the checksum at 16 lie outside that range, so writing them does not
    // change the sum.
    std::uint32_t h = 0x811C9DC5u;
    for (std::size_t i = 24; i < bytes.size(); ++i) h = (h ^ bytes[i]) * 0x01000193u;
    put(12, static_cast<std::uint32_t>(bytes.size()));
    put(16, h);
}

TEST(MapAsset, HoldsTheQuizProvincesInPlateOrder) {
    const MapAsset& map = shippedMapAsset();
    ASSERT_EQ(map.provinces.size(), 81u);
    for (std::size_t i = 0; i < map.provinces.size(); ++i) {
        // Plates are two digits counted from 1: index 8 gives "09" and index 9 gives "10". Other
        // tests rely on this order when they index by plate - 1.
        const std::string plate = (i < 9 ? "0" : "") + std::to_string(i + 1);
        EXPECT_EQ(map.provinces[i].plate, plate);
    }
    struct Case {
        const char* plate;
        const char* name;
    };
    for (const Case& c : {Case{"01", "Adana"}, Case{"06", "Ankara"}, Case{"33", "İçel (Mersin)"},
                          Case{"34", "İstanbul"}, Case{"46", "Kahramanmaraş"}, Case{"67", "Zonguldak"},
                          Case{"71", "Kırıkkale"}, Case{"74", "Bartın"}, Case{"76", "Iğdır"},
                          Case{"81", "Düzce"}}) {
        EXPECT_EQ(map.provinces[std::stoi(c.plate) - 1].name, c.name) << c.plate;
    }
    std::set<std::string> names;
    for (const auto& p : map.provinces) names.insert(p.name);
    // The set drops duplicates, so 81 entries mean that no two provinces share a name.
    EXPECT_EQ(names.size(), 81u);
}

TEST(MapAsset, EveryLabelPointLiesInItsOwnProvinceAlone) {
    const MapAsset& map = shippedMapAsset();
    for (const auto& province : map.provinces) {
        EXPECT_TRUE(province.bounds.contains(province.labelPoint)) << province.name;
        for (const auto& other : map.provinces) {
            // Identity is compared by address, so both loops must go by reference; a copied
            // province would never equal itself. The point must be inside for the same object and
            // outside for the other 80.
            EXPECT_EQ(insideProvince(province.labelPoint, other), &other == &province)
                << province.name << "'s label point, tested against " << other.name;
        }
    }
}

// Each region's name goes on a point of one of its own provinces, and the seven come in the
// legend's order.
TEST(MapAsset, EachRegionNameLiesInItsOwnRegion) {
    const MapAsset& map = shippedMapAsset();
    const char* const order[] = {"Marmara", "Ege", "Akdeniz", "İç Anadolu", "Karadeniz", "Doğu Anadolu",
                                 "Güneydoğu Anadolu"};
    // Fatal on purpose, because the loop below indexes order by the number of regions in the map.
    ASSERT_EQ(map.regions.size(), std::size(order));
    for (std::size_t i = 0; i < map.regions.size(); ++i) {
        const RegionLabelPoint& r = map.regions[i];
        EXPECT_EQ(r.name, order[i]);
        std::vector<std::string> under;
        for (const auto& province : map.provinces)
            if (insideProvince(r.at, province)) under.push_back(province.region);
        // Exactly one province may contain the point. None would mean that the name lies in the
        // sea or abroad, and would leave under[0] without an element.
        ASSERT_EQ(under.size(), 1u) << r.name;
        EXPECT_EQ(under[0], r.name + " Bölgesi");
    }
}

TEST(MapAsset, TrianglesCoverEachProvinceExactlyOnce) {
    for (const auto& province : shippedMapAsset().provinces) {
        ASSERT_FALSE(province.triangles.empty()) << province.name;
        // The loop below reads three points at a time, so a leftover point would take it past the
        // end.
        ASSERT_EQ(province.triangles.size() % 3, 0u) << province.name;
        double polygonArea = 0;
        for (const auto& polygon : province.polygons) {
            EXPECT_GT(signedArea(polygon[0]), 0) << province.name << ": outer rings run counter-clockwise";
            // Areas are added with their sign, so a hole that runs clockwise is subtracted from
            // its outer ring.
            for (const auto& ring : polygon) polygonArea += signedArea(ring);
        }
        double triangleArea = 0;
        for (std::size_t i = 0; i < province.triangles.size(); i += 3) {
            const double a = signedArea({province.triangles[i], province.triangles[i + 1], province.triangles[i + 2]});
            // With no negative triangle, an overlap cannot be cancelled by a flipped one: it
            // raises the sum compared below, while a gap lowers it. Zero is allowed for degenerate
            // slivers.
            EXPECT_GE(a, 0) << province.name << ": a triangle is turned over";
            triangleArea += a;
        }
        EXPECT_NEAR(triangleArea, polygonArea, 0.005 * polygonArea) << province.name;
    }
}

TEST(MapAsset, CountryIsAboutTwentyUnitsWideAroundTheOrigin) {
    const MapAsset& map = shippedMapAsset();
    EXPECT_NEAR(map.bounds.w, 20.0f, 0.5f);
    EXPECT_GT(map.bounds.w, 2 * map.bounds.h);  // wide, as the country is: north is up
    EXPECT_NEAR(map.bounds.center().x, 0.0f, 1e-3f);
    EXPECT_NEAR(map.bounds.center().y, 0.0f, 1e-3f);
    ASSERT_FALSE(map.outline.empty());
    for (const auto& ring : map.outline) {
        for (Vec2 p : ring) EXPECT_TRUE(map.bounds.contains(p));
    }
    // West to east and south to north as on any atlas.
    const auto& edirne = map.provinces[21].labelPoint;
    // Indices are plate - 1, so 64 is plate 65; the same goes for the other three.
    const auto& van = map.provinces[64].labelPoint;
    const auto& sinop = map.provinces[56].labelPoint;
    const auto& hatay = map.provinces[30].labelPoint;
    EXPECT_LT(edirne.x, van.x);
    EXPECT_GT(sinop.y, hatay.y);
}

TEST(MapAsset, FactsAreWrittenAsATurkishReaderExpects) {
    struct Case {
        int plate;
        const char* population;
        const char* area;
        const char* phoneCode;
    };
    const Case cases[] = {
        {1, "2.270.298", "13.844 km²", "322"},
        {34, "15.655.924", "5.461 km²", "212 / 216"},  // the only province with two codes
        {42, "2.320.241", "40.838 km²", "332"},        // the largest province
        {77, "304.780", "798 km²", "226"},             // the smallest: no separator below 1.000
        {69, "86.047", "3.746 km²", "458"},            // the fewest people
    };
    const MapAsset& map = shippedMapAsset();
    for (const Case& c : cases) {
        const ProvinceShape& p = map.provinces[c.plate - 1];
        EXPECT_EQ(p.population, c.population) << p.name;
        EXPECT_EQ(p.area, c.area) << p.name;
        EXPECT_EQ(p.phoneCode, c.phoneCode) << p.name;
    }
    // The explorer colours a province by its exact region text.
    const std::set<std::string> regions = {"Marmara Bölgesi", "Ege Bölgesi", "Akdeniz Bölgesi",
                                           "İç Anadolu Bölgesi", "Karadeniz Bölgesi",
                                           "Doğu Anadolu Bölgesi", "Güneydoğu Anadolu Bölgesi"};
    for (const auto& p : map.provinces) {
        EXPECT_TRUE(regions.count(p.region)) << p.name << ": " << p.region;
        EXPECT_GE(p.famousWith.size(), 40u) << p.name;
    }
}

TEST(MapAsset, DamagedFilesAreRefused) {
    const std::vector<unsigned char> good = realBytes();
    // The intact file must parse first, or the refusals below would prove nothing.
    ASSERT_TRUE(parseMapAsset(good));

    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"header only", {good.begin(), good.begin() + 24}});
    cases.push_back({"cut in half", {good.begin(), good.begin() + good.size() / 2}});
    cases.push_back({"last byte missing", {good.begin(), good.end() - 1}});
    auto longer = good;
    longer.push_back(0);
    cases.push_back({"a byte too many", longer});
    auto magic = good;
    magic[0] = 'X';
    cases.push_back({"wrong magic", magic});
    auto version = good;
    version[8] = 99;
    cases.push_back({"unknown version", version});
    auto flipped = good;
    // Not resealed, so the stored checksum no longer matches the body and has to give the damage
    // away.
    flipped[good.size() / 3] ^= 0x40;
    cases.push_back({"a flipped bit", flipped});
    // Past the checksum: the parser's own checks must hold.
    auto hugeOutline = good;
    // Sets the four count bytes to 0xFFFFFFFF, over four thousand million. They lie in the
    // checksummed body, so without resealing the checksum would refuse the file before the count
    // was looked at.
    hugeOutline[40] = hugeOutline[41] = hugeOutline[42] = hugeOutline[43] = 0xFF;
    reseal(hugeOutline);
    cases.push_back({"outline count beyond the file", hugeOutline});
    auto hugeProvinces = good;
    // The province count at 20 to 23 belongs to the header, outside the checksum, so the stored
    // one still matches and no resealing is needed.
    hugeProvinces[20] = hugeProvinces[21] = hugeProvinces[22] = hugeProvinces[23] = 0xFF;
    cases.push_back({"province count beyond the file", hugeProvinces});
    for (std::size_t cut : {good.size() / 4, good.size() / 2, good.size() - 2}) {
        std::vector<unsigned char> truncated(good.begin(), good.begin() + cut);
        // Size and checksum now fit the shortened file, so the parser has to notice by itself that
        // the data runs out.
        reseal(truncated);
        cases.push_back({"truncated and resealed", truncated});
    }
    for (const Case& c : cases) EXPECT_FALSE(parseMapAsset(c.bytes)) << c.what;

    // Any single damaged byte, with a matching checksum, is read safely (ASan watches).
    for (std::size_t at = 24; at < good.size(); at += 997) {
        auto bytes = good;
        bytes[at] ^= 0xFF;
        reseal(bytes);
        (void)parseMapAsset(bytes);
    }
}

TEST(MapAsset, MissingOrTruncatedFileGivesNothing) {
    // The process id keeps test processes running at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("ilavi-map-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::vector<unsigned char> good = realBytes();
    auto load = [](const std::filesystem::path& folder) {
        std::string why;
        const bool loaded = loadMapAsset(AssetFolder(folder.string()), why).has_value();
        // Success and an empty reason must go together: a refusal has to say why, and a load that
        // worked must leave no message.
        EXPECT_EQ(loaded, why.empty()) << why;
        return loaded;
    };
    std::filesystem::create_directories(dir / "cut/map");
    {
        // The stream lives in its own block, so it is flushed and closed before the file is
        // loaded.
        std::ofstream out(dir / "cut" / kMapAssetName, std::ios::binary);
        out.write(reinterpret_cast<const char*>(good.data()), static_cast<std::streamsize>(good.size() - 100));
    }
    EXPECT_FALSE(load(dir / "cut"));
    EXPECT_FALSE(load(dir / "absent"));
    std::filesystem::create_directories(dir / "folder" / kMapAssetName);
    EXPECT_FALSE(load(dir / "folder"));  // a directory is not a file
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ilavi
