/*
 * Steps through, measures and filters UTF-8 text one code point at a time. The work rests on
 * decode, which accepts only well-formed sequences and returns 0 for the rest. Callers then move
 * on by a single byte, so their loops end even on broken input.
 */
#include "platform/ui/Utf8.h"

#include <utility>

namespace ilavi::utf8 {

namespace {
bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Decodes the well-formed code point at pos; returns its length (0 if malformed).
std::size_t decode(std::string_view s, std::size_t pos, char32_t& cp) {
    if (pos >= s.size()) return 0;
    auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[pos + i]); };
    unsigned char c = b(0);
    std::size_t len;
    char32_t min;
    if (c < 0x80) {
        cp = c;
        return 1;
    } else if (c >= 0xC2 && c <= 0xDF) {
        len = 2, cp = c & 0x1F, min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3, cp = c & 0x0F, min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4, cp = c & 0x07, min = 0x10000;
    } else {
        // A lone continuation byte lands here, as do C0 and C1, which could only start overlong
        // forms, and F5 and up, which would pass U+10FFFF.
        return 0;
    }
    if (pos + len > s.size()) return 0;
    for (std::size_t i = 1; i < len; ++i) {
        if (!continuation(b(i))) return 0;
        // Each continuation byte adds six bits: E2 82 AC starts as 2, becomes 0x82, then 0x20AC.
        cp = (cp << 6) | (b(i) & 0x3F);
    }
    // Overlong forms, UTF-16 surrogates and values past U+10FFFF are not characters.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}
}  // namespace

std::size_t sequenceLength(std::string_view s, std::size_t pos) {
    char32_t cp;
    return decode(s, pos, cp);
}

std::size_t next(std::string_view s, std::size_t pos) {
    if (pos >= s.size()) return s.size();
    std::size_t len = sequenceLength(s, pos);
    return pos + (len ? len : 1);
}

std::size_t previous(std::string_view s, std::size_t pos) {
    if (pos == 0) return 0;
    if (pos > s.size()) pos = s.size();
    std::size_t start = pos - 1;
    // A sequence has at most three continuation bytes, so three steps back are enough to reach its
    // lead byte.
    for (std::size_t back = 0; back < 3 && start > 0 && continuation(static_cast<unsigned char>(s[start])); ++back)
        --start;
    // The sequence must end exactly at pos. For "A" and a stray 0x80 the walk stops on "A", whose
    // length 1 is not 2, so only the stray byte is stepped over.
    if (sequenceLength(s, start) == pos - start) return start;
    return pos - 1;
}

std::size_t utf16Length(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size();) {
        char32_t cp = 0;
        std::size_t len = decode(s, i, cp);
        // len is tested first because a failed decode can leave a partial value in cp; a malformed
        // byte counts as one unit.
        n += (len && cp > 0xFFFF) ? 2 : 1;
        i += len ? len : 1;
    }
    return n;
}

namespace {
// Spaces, zero-width and formatting marks (joiners, direction marks, the byte order mark,
// variation selectors, tags) and the fillers that fonts draw as nothing.
bool drawsNothing(char32_t cp) {
    if (cp <= 0x20 || (cp >= 0x7F && cp <= 0xA0)) return true;  // controls, spaces
    static constexpr std::pair<char32_t, char32_t> ranges[] = {
        {0x00AD, 0x00AD},   {0x034F, 0x034F},   {0x061C, 0x061C},   {0x115F, 0x1160},   {0x1680, 0x1680},
        {0x17B4, 0x17B5},   {0x180B, 0x180F},   {0x2000, 0x200F},   {0x2028, 0x202F},   {0x205F, 0x206F},
        {0x2800, 0x2800},   {0x3000, 0x3000},   {0x3164, 0x3164},   {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},
        {0xFFA0, 0xFFA0},   {0xFFF0, 0xFFF8},   {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
    };
    for (const auto& [lo, hi] : ranges)
        if (cp >= lo && cp <= hi) return true;
    return false;
}
}  // namespace

bool hasVisibleCharacter(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        char32_t cp = 0;
        const std::size_t len = decode(s, i, cp);
        if (len && !drawsNothing(cp)) return true;
        i += len ? len : 1;
    }
    return false;
}

std::string sanitizeLine(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        char32_t cp = 0;
        std::size_t len = decode(s, i, cp);
        if (!len) {
            ++i;
            continue;
        }
        // Zero-width and formatting marks pass this test, so a cleaned line can still have no
        // visible character.
        if (cp >= 0x20 && cp != 0x7F && !(cp >= 0x80 && cp < 0xA0)) out.append(s.substr(i, len));
        i += len;
    }
    return out;
}

}  // namespace ilavi::utf8
