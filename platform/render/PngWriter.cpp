/*
 * Builds a PNG in memory by wrapping the pixels in layers: rows with a filter byte, cut into
 * stored deflate blocks, framed as a zlib stream with its Adler-32, and put into chunks that each
 * end in a CRC-32. Nothing is compressed, so the size follows from the image's dimensions alone.
 */
#include "platform/render/PngWriter.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace ilavi {

namespace {

constexpr std::array<std::uint32_t, 256> makeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        // Runs one byte through the CRC bit by bit, lowest bit first, so that crc32 needs one
        // lookup a byte. Entry 128 shifts down to 1 in seven steps, and the eighth leaves
        // 0xEDB88320.
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr auto kCrcTable = makeCrcTable();

// The largest payload of one stored deflate block.
constexpr std::size_t kStoredBlockMax = 65535;

// PNG numbers and the zlib checksum go highest byte first: 640 is written as 0, 0, 2, 128.
void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

void putChunk(std::vector<std::uint8_t>& out, std::string_view type, std::span<const std::uint8_t> data) {
    putBigEndian(out, static_cast<std::uint32_t>(data.size()));
    // An index, not a pointer, as the inserts may move the buffer. The CRC covers type and data
    // but not the length, and the length counts the data alone.
    std::size_t typeAt = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    putBigEndian(out, crc32({out.data() + typeAt, out.size() - typeAt}));
}

}  // namespace

std::uint32_t crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc) {
    // Undoes the inversion at the end of the previous call, so a sum can be continued piece by
    // piece; empty input returns the value it was given.
    crc = ~crc;
    for (std::uint8_t b : bytes) crc = kCrcTable[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::uint32_t adler32(std::span<const std::uint8_t> bytes, std::uint32_t adler) {
    constexpr std::uint32_t kMod = 65521;
    // 5552 is the longest run whose sums cannot overflow 32 bits before the modulo.
    constexpr std::size_t kRun = 5552;
    // The low half is one plus the sum of the bytes, the high half the sum of its running values:
    // a single byte 1 gives 0x00020002.
    std::uint32_t a = adler & 0xFFFF, b = adler >> 16;
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::size_t end = std::min(bytes.size(), i + kRun);
        for (; i < end; ++i) {
            a += bytes[i];
            b += a;
        }
        a %= kMod;
        b %= kMod;
    }
    return (b << 16) | a;
}

std::vector<std::uint8_t> encodePng(int width, int height, const std::uint8_t* rgba, std::size_t stride) {
    if (width <= 0 || height <= 0 || !rgba) return {};
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    // The whole stream goes into one IDAT chunk, whose length must stay below 2^31.
    if (rowBytes + 1 > 0x7F000000 / static_cast<std::size_t>(height)) return {};
    // At most 0x7F000000 by the check above, which leaves ample room below 2^31 for the five bytes
    // each block adds.
    const std::size_t rawSize = (rowBytes + 1) * static_cast<std::size_t>(height);

    // The filtered image: each row is a filter-type byte (0, none) and the row's pixels.
    std::vector<std::uint8_t> raw;
    raw.reserve(rawSize);
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        // The stride may exceed rowBytes; the padding is left out.
        const std::uint8_t* row = rgba + static_cast<std::size_t>(y) * stride;
        raw.insert(raw.end(), row, row + rowBytes);
    }

    std::vector<std::uint8_t> zlib;
    // Rounded up: a 200 × 100 image has 801 * 100 = 80100 raw bytes, so two blocks of 65535 and
    // 14565.
    const std::size_t blocks = (rawSize + kStoredBlockMax - 1) / kStoredBlockMax;
    zlib.reserve(2 + rawSize + blocks * 5 + 4);
    zlib.push_back(0x78);  // deflate, 32 KiB window
    zlib.push_back(0x01);  // no preset dictionary, fastest; 0x7801 is a multiple of 31
    for (std::size_t at = 0; at < rawSize; at += kStoredBlockMax) {
        const std::size_t len = std::min(kStoredBlockMax, rawSize - at);
        const bool last = at + len == rawSize;
        zlib.push_back(last ? 1 : 0);  // BFINAL, BTYPE 00 (stored)
        // Deflate wants the length lowest byte first, then its complement as a check: 14565
        // (0x38E5) gives E5 38 1A C7.
        zlib.push_back(static_cast<std::uint8_t>(len));
        zlib.push_back(static_cast<std::uint8_t>(len >> 8));
        zlib.push_back(static_cast<std::uint8_t>(~len));
        zlib.push_back(static_cast<std::uint8_t>(~len >> 8));
        zlib.insert(zlib.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                    raw.begin() + static_cast<std::ptrdiff_t>(at + len));
    }
    // Taken over the raw rows, without the block headers.
    putBigEndian(zlib, adler32(raw));

    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    png.reserve(png.size() + zlib.size() + 64);
    std::vector<std::uint8_t> header;
    putBigEndian(header, static_cast<std::uint32_t>(width));
    putBigEndian(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filters, no interlace
    // PNG requires IHDR first and IEND last.
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", zlib);
    putChunk(png, "IEND", {});
    return png;
}

}  // namespace ilavi
