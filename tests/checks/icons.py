#!/usr/bin/env python3
"""Fails when the page's icons (platform/web/page/icon-*.png) are not what tools/make_icons.py
makes, or when any of their art reaches outside the maskable icon's safe circle (radius 40 % of
the icon, centred), where a launcher's mask may cut it. The same test on icons drawn to reach
past that circle must fail, or it has gone blind.

    icons.py [ROOT]    (ROOT: the repository, by default the one holding this file)
"""

import importlib.util
import struct
import sys
import tempfile
import zlib
from pathlib import Path


def load_tool(root):
    spec = importlib.util.spec_from_file_location("make_icons", root / "tools" / "make_icons.py")
    tool = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(tool)
    return tool


def rows(png):
    """The RGB rows of a PNG as the tool writes it (8-bit RGB, each row unfiltered)."""
    at, chunks = 8, {}
    while at < len(png):
        (n,), kind = struct.unpack(">I", png[at:at + 4]), png[at + 4:at + 8]
        chunks[kind] = chunks.get(kind, b"") + png[at + 8:at + 8 + n]
        at += 12 + n
    w, h, depth, colour = struct.unpack(">IIBB", chunks[b"IHDR"][:10])
    assert (depth, colour) == (8, 2), "an 8-bit RGB picture"
    raw = zlib.decompress(chunks[b"IDAT"])
    stride = 3 * w + 1
    assert all(raw[y * stride] == 0 for y in range(h)), "unfiltered rows"
    return w, [[tuple(raw[y * stride + 1 + 3 * x:y * stride + 4 + 3 * x]) for x in range(w)] for y in range(h)]


def art_outside(tool, size, pixels):
    """Pixels outside the safe circle that are not the plain sea, and the farthest reach of the
    land from the centre as a share of the size."""
    outside, reach = 0, 0.0
    for y, row in enumerate(pixels):
        sea = tool.mix(tool.SEA_TOP, tool.SEA_BOTTOM, y / (size - 1))
        for x, p in enumerate(row):
            r = ((x + 0.5 - size / 2) ** 2 + (y + 0.5 - size / 2) ** 2) ** 0.5 / size
            if p != sea:
                reach = max(reach, r)
                outside += r > tool.SAFE_RADIUS
    return outside, reach


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parents[2])
    tool = load_tool(root)
    bounds, rings = tool.outline(root / "assets" / "map" / "provinces.bin")
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        for size in (192, 512):
            name = f"icon-{size}.png"
            shipped = (root / "platform" / "web" / "page" / name).read_bytes()
            tool.icon(Path(folder) / name, size, bounds, rings)
            if (Path(folder) / name).read_bytes() != shipped:
                failures.append(f"{name} is not what tools/make_icons.py makes: run it and commit both")
                continue
            w, pixels = rows(shipped)
            outside, reach = art_outside(tool, size, pixels)
            if w != size or outside:
                failures.append(f"{name}: {outside} pixels of art outside the safe circle")
            if reach < tool.SAFE_RADIUS - 0.03:
                failures.append(f"{name}: the art reaches only {reach:.3f} of the size, leaving the safe circle empty")
        # Drawn to reach half the size, as an icon that ignores the mask would be.
        tool.SAFE_RADIUS = 0.5
        tool.icon(Path(folder) / "wide.png", 192, bounds, rings)
        tool.SAFE_RADIUS = 0.4
        if art_outside(tool, 192, rows((Path(folder) / "wide.png").read_bytes())[1])[0] == 0:
            failures.append("an icon drawn past the safe circle passed the check: the check is blind")
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
