#!/usr/bin/python3
"""Cuts a DejaVu Sans face down to the letters the game can show, at build time, for the
window and the page alike: the whole face is 0.7 MB, almost all of it scripts the game never
draws (Greek, Cyrillic, Arabic, mathematics...).

    tools/cut_fonts.py SOURCE.ttf OUTPUT.ttf

Kept: Latin with every Turkish letter and the other letters of Europe's Latin alphabets (a
player may type them in a name), digits, punctuation and the few symbols the interface draws.
Hinting, kerning and the missing-glyph box stay, so text draws exactly as with the whole face,
and a character outside the cut (a name typed in another script, say) draws as that box, one a
character, never as nothing. tests/checks/font_glyphs.py checks the game's texts against it.
Needs Debian's fonttools.
"""
import sys

from fontTools import subset

# Ranges of code points, both ends included.
KEPT = [
    (0x0020, 0x007E),  # ASCII
    (0x00A0, 0x00FF),  # Latin-1: Ç Ö Ü ç ö ü â î û, × ÷ · ° ², « », the accents of Western Europe
    (0x0100, 0x017F),  # Latin Extended-A: Ğ ğ İ ı Ş ş, and the letters of Central Europe
    (0x2010, 0x2027),  # dashes, quotes, bullet, ellipsis
    (0x2030, 0x203A),  # per mille, primes, single angle quotes (‹ ›)
    (0x20AC, 0x20AC),  # euro sign
    (0x20BA, 0x20BA),  # Turkish lira sign
    (0x2190, 0x2193),  # arrows: ← ↑ → ↓
    (0x2212, 0x2212),  # minus sign
    (0x25B2, 0x25BF),  # small triangles: ▾ and its kin
    (0x2605, 0x2606),  # stars
    (0x2713, 0x2717),  # check and cross marks
    (0xFFFD, 0xFFFD),  # replacement character
]


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    source, output = sys.argv[1:]
    options = subset.Options()
    options.layout_features = ["*"]  # kerning and every feature of the kept letters
    options.notdef_outline = True  # the missing-glyph box is drawn, not left empty
    options.name_IDs = ["*"]  # the face's names and its licence, as shipped
    options.name_languages = ["*"]
    options.legacy_kern = True  # FreeType reads the kern table (no text shaping library)
    options.glyph_names = False
    options.drop_tables += ["FFTM", "MATH"]  # a build stamp; formula layout the game never does
    font = subset.load_font(source, options)
    cutter = subset.Subsetter(options)
    cutter.populate(unicodes=[c for first, last in KEPT for c in range(first, last + 1)])
    cutter.subset(font)
    subset.save_font(font, output, options)


if __name__ == "__main__":
    main()
