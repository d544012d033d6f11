/*
 * Estimates a line's width without a font, as characters times size times a fixed factor.
 */
#include "platform/render/TextMetrics.h"

namespace ilavi {

namespace {
const TextMetrics kEstimate;
}  // namespace

float TextMetrics::width(const std::string& utf8, float size, bool bold) const {
    int codepoints = 0;
    // UTF-8 continuation bytes (10xxxxxx) are skipped, so a two-byte letter counts once.
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++codepoints;
    return static_cast<float>(codepoints) * size * (bold ? 0.62f : 0.58f);
}

const TextMetrics& TextMetrics::estimate() { return kEstimate; }

}  // namespace ilavi
