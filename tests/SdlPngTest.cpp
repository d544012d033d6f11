// Screenshots: the PNG encoder's checksums, and files that a PNG reader would accept, read back
// here by a minimal reader of stored deflate blocks.
#include "platform/render/PngWriter.h"
#include "platform/sdl/SoftwareRenderer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ilavi {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The span points into the characters of `s` without copying them, so it is valid only as long as
// they are; the string literals passed here last for the whole run. A literal's closing NUL is not
// part of the view and so is not summed.
std::span<const std::uint8_t> bytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(SdlPng, ChecksumsMatchTheirStandards) {
    EXPECT_EQ(crc32(bytes("123456789")), 0xCBF43926u);
    EXPECT_EQ(crc32(bytes("IEND")), 0xAE426082u);  // the CRC every PNG ends with
    EXPECT_EQ(adler32(bytes("Wikipedia")), 0x11E60398u);
    // Adler-32 starts its low sum at 1 and its high sum at 0, so no input at all gives 1.
    EXPECT_EQ(adler32({}), 1u);
    // Long runs of 0xFF overflow the sums soonest; values from Python's zlib.
    const Bytes ff(1000000, 0xFF);
    EXPECT_EQ(adler32(ff), 0x3843E1BEu);
    EXPECT_EQ(crc32(ff), 0x13FBDA0Du);
    const std::span<const std::uint8_t> all(ff);
    // The second argument carries on from an earlier checksum: summing the first 777777 bytes and
    // then the rest must equal one pass over the whole run.
    EXPECT_EQ(adler32(all.subspan(777777), adler32(all.first(777777))), 0x3843E1BEu);
    EXPECT_EQ(crc32(all.subspan(777777), crc32(all.first(777777))), 0x13FBDA0Du);
}

// Reads a big-endian number, the byte order of PNG fields. `at()` throws past the end, so a
// truncated file fails the test, and the casts come before the shifts because a byte of 0x80 or
// more shifted by 24 would not fit a signed int.
std::uint32_t be32(const Bytes& b, std::size_t at) {
    return std::uint32_t(b.at(at)) << 24 | std::uint32_t(b.at(at + 1)) << 16 | std::uint32_t(b.at(at + 2)) << 8 |
           b.at(at + 3);
}

// A bit-by-bit CRC, independent of the encoder's table.
std::uint32_t slowCrc(const std::uint8_t* p, std::size_t n) {
    std::uint32_t c = 0xFFFFFFFF;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= p[i];
        // `0u - (c & 1)` is all ones when the low bit is set and zero otherwise, so the polynomial
        // is XORed in only when a 1 is shifted out.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
}

// `blocks` counts the stored deflate blocks, and `rgba` holds the rows end to end without their
// filter bytes.
struct Decoded {
    int width = 0, height = 0, blocks = 0;
    Bytes rgba;
};

// Reads what encodePng writes: checks the signature, every chunk's CRC, the IHDR fields, the
// zlib header, the stored blocks and the Adler-32, and undoes the row filters (type 0).
Decoded decode(const Bytes& png) {
    Decoded out;
    static const Bytes signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(std::equal(signature.begin(), signature.end(), png.begin()));
    std::vector<std::string> order;
    Bytes zlib;
    for (std::size_t at = 8; at < png.size();) {
        const std::uint32_t len = be32(png, at);
        const std::string type(png.begin() + at + 4, png.begin() + at + 8);
        // A chunk's CRC covers its type and data but not its length field, hence `len + 4` bytes
        // starting at the type.
        EXPECT_EQ(slowCrc(&png[at + 4], len + 4), be32(png, at + 8 + len)) << type;
        const Bytes data(png.begin() + at + 8, png.begin() + at + 8 + len);
        if (type == "IHDR") {
            out.width = static_cast<int>(be32(data, 0));
            out.height = static_cast<int>(be32(data, 4));
            EXPECT_EQ(Bytes(data.begin() + 8, data.end()), (Bytes{8, 6, 0, 0, 0}));
        }
        if (type == "IDAT") zlib.insert(zlib.end(), data.begin(), data.end());
        order.push_back(type);
        // Length, type and CRC take 4 bytes each around the data.
        at += 12 + len;
    }
    EXPECT_EQ(order, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    EXPECT_EQ((zlib.at(0) << 8 | zlib.at(1)) % 31, 0) << "zlib header check bits";
    EXPECT_EQ(zlib.at(0) & 0x0F, 8) << "deflate";

    Bytes raw;
    // Skips the two zlib header bytes checked above.
    std::size_t at = 2;
    for (bool last = false; !last;) {
        const std::uint8_t head = zlib.at(at);
        last = head & 1;
        // Bit 0 marks the last block and the next two bits give its type, 0 for stored; the
        // padding bits above them must be zero too.
        EXPECT_EQ(head >> 1, 0) << "stored block";
        // Deflate stores its lengths low byte first, unlike the fields `be32` reads; the second
        // length is the complement of the first.
        const unsigned len = zlib.at(at + 1) | zlib.at(at + 2) << 8;
        const unsigned nlen = zlib.at(at + 3) | zlib.at(at + 4) << 8;
        EXPECT_EQ(len ^ 0xFFFF, nlen);
        raw.insert(raw.end(), zlib.begin() + at + 5, zlib.begin() + at + 5 + len);
        at += 5 + len;
        ++out.blocks;
    }
    // The loop leaves `at` on the Adler-32, whose four bytes must end the stream.
    EXPECT_EQ(at + 4, zlib.size());
    EXPECT_EQ(be32(zlib, at), adler32(raw));

    // Each row is one filter byte and four bytes per pixel.
    const std::size_t row = static_cast<std::size_t>(out.width) * 4 + 1;
    EXPECT_EQ(raw.size(), row * static_cast<std::size_t>(out.height));
    for (std::size_t y = 0; y * row < raw.size(); ++y) {
        EXPECT_EQ(raw[y * row], 0) << "filter of row " << y;
        out.rgba.insert(out.rgba.end(), raw.begin() + y * row + 1, raw.begin() + (y + 1) * row);
    }
    return out;
}

TEST(SdlPng, EncodesEveryPixelAcrossStoredBlockBoundaries) {
    // Rows of 1 + 4w bytes: 5461x3 fills exactly one 65535-byte block, 5462x3 spills into a second.
    const struct {
        // 300x200 gives 200 rows of 1201 bytes, 240200 in all: three full blocks and a shorter
        // fourth.
        int w, h, blocks;
    } sizes[] = {{1, 1, 1}, {5461, 3, 1}, {5462, 3, 2}, {300, 200, 4}};
    for (auto s : sizes) {
        const std::size_t stride = static_cast<std::size_t>(s.w) * 4 + 12;  // rows with padding, as surfaces have
        // The padding stays zero and never enters `expected`, so an encoder that ignored the
        // stride would give different pixels.
        Bytes pixels(stride * static_cast<std::size_t>(s.h));
        Bytes expected;
        for (int y = 0; y < s.h; ++y)
            for (int x = 0; x < s.w * 4; ++x) {
                // The value wraps at 256 and changes by 7 per byte and 13 per row, so shifted
                // bytes or swapped neighbouring rows show up.
                const auto v = static_cast<std::uint8_t>(x * 7 + y * 13);
                pixels[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x)] = v;
                expected.push_back(v);
            }
        Decoded d = decode(encodePng(s.w, s.h, pixels.data(), stride));
        EXPECT_EQ(d.width, s.w);
        EXPECT_EQ(d.height, s.h);
        EXPECT_EQ(d.blocks, s.blocks) << s.w << "x" << s.h;
        EXPECT_TRUE(d.rgba == expected) << s.w << "x" << s.h;
    }
    // A valid pixel, so that in the first two calls only the zero size can be the reason for an
    // empty result.
    const std::uint8_t one[4] = {};
    EXPECT_TRUE(encodePng(0, 1, one, 4).empty());
    EXPECT_TRUE(encodePng(1, 0, one, 4).empty());
    EXPECT_TRUE(encodePng(1, 1, nullptr, 4).empty());
}

Bytes readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    // Stream buffer iterators take every byte as it is, whitespace included; a file that cannot be
    // opened gives an empty vector.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SdlPng, ScreenshotFilesHoldTheRenderedPixels) {
    // The process id keeps test processes running at the same time out of each other's files.
    const auto dir = std::filesystem::temp_directory_path() / ("ilavi-png-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    SoftwareRenderer r(8, 4);
    DrawList list;
    list.clearColor = Color::rgb(0x2C5F8A);
    // Covers the left half of the 8x4 picture, so the first pixel shows the rectangle and the last
    // one the clear colour.
    list.rect({0, 0, 4, 4}, Color::rgb(0xE0892F));
    r.render(list);

    std::string error;
    ASSERT_TRUE(r.save((dir / "shot.png").string(), error)) << error;
    Decoded d = decode(readFile(dir / "shot.png"));
    ASSERT_EQ(d.rgba.size(), 8u * 4 * 4);
    EXPECT_EQ(Bytes(d.rgba.begin(), d.rgba.begin() + 4), (Bytes{0xE0, 0x89, 0x2F, 0xFF}));
    EXPECT_EQ(Bytes(d.rgba.end() - 4, d.rgba.end()), (Bytes{0x2C, 0x5F, 0x8A, 0xFF}));

    // The upper-case extension must still select the BMP format, whose files begin with "BM".
    ASSERT_TRUE(r.save((dir / "shot.BMP").string(), error)) << error;
    const Bytes bmp = readFile(dir / "shot.BMP");
    ASSERT_GE(bmp.size(), 2u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');

    // The directory `missing` was never created, so saving must fail and the message must name the
    // file.
    EXPECT_FALSE(r.save((dir / "missing" / "shot.png").string(), error));
    EXPECT_NE(error.find("shot.png"), std::string::npos) << error;
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ilavi
