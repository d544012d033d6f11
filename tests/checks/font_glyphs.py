#!/usr/bin/python3
"""Fails when the game can show a character that its cut fonts (tools/cut_fonts.py) have no
glyph for: every text literal of the game's code, every province's name and facts, and every
character a player's Turkish keyboard (Q or F layout, with Shift and AltGr) types into a name.
A name may hold any character (it is kept exactly as typed); one outside the fonts draws as
the missing-glyph box, which must then have an outline.

    font_glyphs.py ROOT REGULAR.ttf BOLD.ttf
"""
import re
import sys
import unicodedata
from pathlib import Path

from fontTools.ttLib import TTFont

# Where the texts the player reads are written: the game and the engine's widgets.
SOURCES = ["app", "scene", "shell", "modes", "scoreboard", "map", "platform"]
# Province names, regions and facts, as tools/make_map.py reads them into the map asset.
TABLES = ["tools/data/provinces.tsv", "tools/famous.tsv"]
# What Turkish keyboards type, Shift and AltGr layers included (besides ASCII).
KEYBOARD = "ÇĞİÖŞÜçğıöşüâîûÂÎÛ€₺£¥$½¾¼¹²³×÷·«»¬¦µ§¨´`~æÆßéÉíÍóÓúÚñÑäÄëËïÏ¶°±¿¡ªº©®@"
# Found by the scan below, or it has gone blind.
EXPECTED = ["★ Puan Ver", "Şanlıurfa", "Güneydoğu Anadolu Bölgesi"]

LITERAL = re.compile(r'(?:u8)?"((?:[^"\\\n]|\\.)*)"|R"\((.*?)\)"', re.S)
COMMENT = re.compile(r'//[^\n]*|/\*.*?\*/', re.S)


def literals(text):
    """The string literals of a C++ file, comments left out."""
    found, at = [], 0
    while True:
        lit, com = LITERAL.search(text, at), COMMENT.search(text, at)
        first = min((m for m in (lit, com) if m), key=lambda m: m.start(), default=None)
        if first is None:
            return found
        if first is lit:
            found.append(lit.group(1) if lit.group(1) is not None else lit.group(2))
        at = first.end()


def shown_texts(root):
    texts = []
    for folder in SOURCES:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix in (".cpp", ".h"):
                texts += literals(path.read_text(encoding="utf-8"))
    for table in TABLES:
        for line in (root / table).read_text(encoding="utf-8").splitlines():
            texts += line.split("\t")
    return texts


def drawn(char):
    """Whether a character is drawn at all: control and format characters are not."""
    return unicodedata.category(char)[0] != "C"


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    root = Path(sys.argv[1])
    texts = shown_texts(root)
    missing_scan = [e for e in EXPECTED if not any(e in t for t in texts)]
    if missing_scan:
        print(f"the scan of the game's texts missed {missing_scan}: it has gone blind")
        return 1
    wanted = {c for t in texts for c in t if drawn(c)} | set(KEYBOARD) | {chr(c) for c in range(0x20, 0x7F)}
    failed = 0
    for path in sys.argv[2:]:
        font = TTFont(path)
        cmap = font.getBestCmap()
        lacking = sorted(c for c in wanted if ord(c) not in cmap)
        if lacking:
            failed += 1
            shown = ", ".join(f"{c} U+{ord(c):04X}" for c in lacking)
            where = [t for t in texts if any(c in t for c in lacking)][:5]
            print(f"{Path(path).name} has no glyph for {shown}; in {where}")
        box = font["glyf"][".notdef"]
        if box.numberOfContours <= 0:
            failed += 1
            print(f"{Path(path).name}: the missing-glyph box has no outline; a name in another script would vanish")
    print(f"{len(wanted)} characters checked in {len(sys.argv) - 2} fonts")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
