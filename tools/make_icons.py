#!/usr/bin/env python3
"""Draws the web page's app icons, platform/web/page/icon-192.png and icon-512.png, from the
game's own map: the country's outline in the province colour on the blue sea, with a dark
coast. The 512 one is also the maskable icon, which a launcher may cut to any shape that holds
the centred circle of radius 40 % of its size: the whole country, coast included, lies inside
that circle (tests/checks/icons.py checks it).

    tools/make_icons.py [--asset FILE] [--out DIR]

Standard library only; reads the outline rings of assets/map/provinces.bin (layout in
map/MapAsset.h) and fills them even-odd, four samples a pixel on each axis.
"""

import argparse
import struct
import zlib
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
SEA_TOP, SEA_BOTTOM = (0x2C, 0x5F, 0x8A), (0x12, 0x34, 0x56)
LAND = (0xF2, 0xE6, 0xC9)
COAST = (0x5A, 0x4A, 0x3A)


def outline(asset):
    data = Path(asset).read_bytes()
    if data[:8] != b"ILAVIMAP":
        raise SystemExit("not a map asset: " + str(asset))
    at = 24
    bx, by, bw, bh = struct.unpack_from("<4f", data, at)
    at += 16
    (count,) = struct.unpack_from("<I", data, at)
    at += 4
    rings = []
    for _ in range(count):
        (n,) = struct.unpack_from("<I", data, at)
        at += 4
        pts = struct.unpack_from("<%df" % (2 * n), data, at)
        at += 8 * n
        rings.append(list(zip(pts[0::2], pts[1::2])))
    return (bx, by, bw, bh), rings


# The maskable icon's safe circle, as a share of the icon's size; the art keeps a pixel and a
# half inside it, for the coast's anti-aliased edge.
SAFE_RADIUS = 0.4
EDGE_PIXELS = 1.5


def coverage(rings, size, bounds, sub=4):
    """Fraction of each pixel inside the rings (even-odd), with the land centred and scaled so
    that its farthest point from the centre lies on the safe circle, less the edge."""
    bx, by, bw, bh = bounds
    cx, cy = bx + bw / 2, by + bh / 2
    reach = max(((x - cx) ** 2 + (y - cy) ** 2) ** 0.5 for ring in rings for x, y in ring)
    scale = (SAFE_RADIUS * size - EDGE_PIXELS) / reach
    ox = size / 2 - cx * scale
    oy = size / 2 + cy * scale  # y grows north in the world, down in the picture
    edges = []
    for ring in rings:
        for (x0, y0), (x1, y1) in zip(ring, ring[1:] + ring[:1]):
            edges.append((x0 * scale + ox, oy - y0 * scale, x1 * scale + ox, oy - y1 * scale))
    cover = [[0.0] * size for _ in range(size)]
    for row in range(size * sub):
        y = (row + 0.5) / sub
        xs = sorted(x0 + (y - y0) * (x1 - x0) / (y1 - y0) for x0, y0, x1, y1 in edges if (y0 <= y) != (y1 <= y))
        for a, b in zip(xs[0::2], xs[1::2]):
            for col in range(max(0, int(a * sub - 0.5) + 1), min(size * sub, int(b * sub - 0.5) + 1)):
                cover[row // sub][col // sub] += 1.0 / (sub * sub)
    return cover


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def png(path, size, pixels):
    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in pixels)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    Path(path).write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)) +
                           chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def icon(path, size, bounds, rings):
    cover = coverage(rings, size, bounds)
    pixels = []
    for y in range(size):
        sea = mix(SEA_TOP, SEA_BOTTOM, y / (size - 1))
        row = []
        for x in range(size):
            c = cover[y][x]
            # A pixel partly covered lies on the coast: darkened towards the coast colour.
            edge = 1 - abs(2 * c - 1) if 0 < c < 1 else 0
            row.append(mix(mix(sea, LAND, c), COAST, 0.6 * edge))
        pixels.append(row)
    png(path, size, pixels)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--asset", default=REPO / "assets" / "map" / "provinces.bin")
    ap.add_argument("--out", default=REPO / "platform" / "web" / "page")
    a = ap.parse_args()
    bounds, rings = outline(a.asset)
    for size in (192, 512):
        icon(Path(a.out) / ("icon-%d.png" % size), size, bounds, rings)


if __name__ == "__main__":
    main()
