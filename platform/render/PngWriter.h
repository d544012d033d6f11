// A small PNG encoder for screenshots: 8-bit RGBA, zlib stream of stored (uncompressed)
// deflate blocks. Big files, but no compression library and nothing to get wrong.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace ilavi {

// CRC-32 (ISO 3309, as PNG chunks use it), continuing from a previous value.
std::uint32_t crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);
// Adler-32 (the zlib checksum), continuing from a previous value.
std::uint32_t adler32(std::span<const std::uint8_t> bytes, std::uint32_t adler = 1);

// Encodes rows of RGBA bytes (top row first, `stride` bytes from one row to the next).
// Empty when the size is zero or too large for PNG.
std::vector<std::uint8_t> encodePng(int width, int height, const std::uint8_t* rgba, std::size_t stride);

}  // namespace ilavi
