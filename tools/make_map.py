#!/usr/bin/env python3
"""Builds the game's map asset, assets/map/provinces.bin, from the province boundary file
and the province table, with the regions' label points.

    tools/make_map.py [--topo FILE] [--table FILE] [--famous FILE] [--regions FILE] [--out FILE]

Every default is relative to the repository root, so a plain `tools/make_map.py` rebuilds
the committed asset. Standard library only. The binary layout is described in
map/MapAsset.h; keep the two in step (and bump VERSION when the layout changes).

The tool fails (non-zero exit, a message on stderr) when a province is missing or doubled,
when a name in the boundary file is not in the hand table below, when a triangulation does
not cover its province, when a label point is not inside its own province alone, or when a
region of the province table has no label point inside one of its own provinces.
"""

import argparse
import heapq
import json
import math
import struct
import sys
from fractions import Fraction
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent

# World units per degree of latitude; a degree of longitude is this times cos(39°).
# Turkey then spans about 20 units from west to east.
UNITS_PER_DEGREE = 1.35
REFERENCE_LATITUDE = 39.0

MAGIC = b"ILAVIMAP"
VERSION = 2
HEADER_SIZE = 24

# Geometry id of the unnamed speck of land the boundary file carries besides the provinces.
SPECK_ID = "-99"

# The boundary file spells names in loose ASCII; this maps each spelling to the plate code
# and the game's own name. The name is checked against the province table as well.
SOURCE_NAMES = {
    "Adana": ("01", "Adana"),
    "Adiyaman": ("02", "Adıyaman"),
    "Afyonkarahisar": ("03", "Afyonkarahisar"),
    "Agri": ("04", "Ağrı"),
    "Amasya": ("05", "Amasya"),
    "Ankara": ("06", "Ankara"),
    "Antalya": ("07", "Antalya"),
    "Artvin": ("08", "Artvin"),
    "Aydin": ("09", "Aydın"),
    "Balikesir": ("10", "Balıkesir"),
    "Bilecik": ("11", "Bilecik"),
    "Bingöl": ("12", "Bingöl"),
    "Bitlis": ("13", "Bitlis"),
    "Bolu": ("14", "Bolu"),
    "Burdur": ("15", "Burdur"),
    "Bursa": ("16", "Bursa"),
    "Çanakkale": ("17", "Çanakkale"),
    "Çankiri": ("18", "Çankırı"),
    "Çorum": ("19", "Çorum"),
    "Denizli": ("20", "Denizli"),
    "Diyarbakir": ("21", "Diyarbakır"),
    "Edirne": ("22", "Edirne"),
    "Elazig": ("23", "Elazığ"),
    "Erzincan": ("24", "Erzincan"),
    "Erzurum": ("25", "Erzurum"),
    "Eskisehir": ("26", "Eskişehir"),
    "Gaziantep": ("27", "Gaziantep"),
    "Giresun": ("28", "Giresun"),
    "Gümüshane": ("29", "Gümüşhane"),
    "Hakkari": ("30", "Hakkari"),
    "Hatay": ("31", "Hatay"),
    "Isparta": ("32", "Isparta"),
    "Mersin": ("33", "İçel (Mersin)"),
    "Istanbul": ("34", "İstanbul"),
    "Izmir": ("35", "İzmir"),
    "Kars": ("36", "Kars"),
    "Kastamonu": ("37", "Kastamonu"),
    "Kayseri": ("38", "Kayseri"),
    "Kirklareli": ("39", "Kırklareli"),
    "Kirsehir": ("40", "Kırşehir"),
    "Kocaeli": ("41", "Kocaeli"),
    "Konya": ("42", "Konya"),
    "Kütahya": ("43", "Kütahya"),
    "Malatya": ("44", "Malatya"),
    "Manisa": ("45", "Manisa"),
    "K. Maras": ("46", "Kahramanmaraş"),
    "Mardin": ("47", "Mardin"),
    "Mugla": ("48", "Muğla"),
    "Mus": ("49", "Muş"),
    "Nevsehir": ("50", "Nevşehir"),
    "Nigde": ("51", "Niğde"),
    "Ordu": ("52", "Ordu"),
    "Rize": ("53", "Rize"),
    "Sakarya": ("54", "Sakarya"),
    "Samsun": ("55", "Samsun"),
    "Siirt": ("56", "Siirt"),
    "Sinop": ("57", "Sinop"),
    "Sivas": ("58", "Sivas"),
    "Tekirdag": ("59", "Tekirdağ"),
    "Tokat": ("60", "Tokat"),
    "Trabzon": ("61", "Trabzon"),
    "Tunceli": ("62", "Tunceli"),
    "Sanliurfa": ("63", "Şanlıurfa"),
    "Usak": ("64", "Uşak"),
    "Van": ("65", "Van"),
    "Yozgat": ("66", "Yozgat"),
    "Zinguldak": ("67", "Zonguldak"),
    "Aksaray": ("68", "Aksaray"),
    "Bayburt": ("69", "Bayburt"),
    "Karaman": ("70", "Karaman"),
    "Kinkkale": ("71", "Kırıkkale"),
    "Batman": ("72", "Batman"),
    "Sirnak": ("73", "Şırnak"),
    "Bartın": ("74", "Bartın"),
    "Ardahan": ("75", "Ardahan"),
    "Iğdir": ("76", "Iğdır"),
    "Yalova": ("77", "Yalova"),
    "Karabük": ("78", "Karabük"),
    "Kilis": ("79", "Kilis"),
    "Osmaniye": ("80", "Osmaniye"),
    "Düzce": ("81", "Düzce"),
}

PROVINCE_COUNT = 81


def fail(message):
    print(f"make_map: {message}", file=sys.stderr)
    sys.exit(1)


# --- Facts -------------------------------------------------------------------------------

def thousands(n):
    """2270298 -> "2.270.298": a dot between groups of three, as Turkish readers write it."""
    return f"{n:,}".replace(",", ".")


def read_table(path):
    rows = {}
    lines = path.read_text(encoding="utf-8").splitlines()
    header = lines[0].split("\t")
    for line in lines[1:]:
        if not line.strip():
            continue
        row = dict(zip(header, line.split("\t")))
        plate = row["plate"]
        if plate in rows:
            fail(f"{path.name}: plate {plate} appears twice")
        rows[plate] = {
            "name": row["name"],
            "region": row["region"],
            "phone": row["phone_code"],
            "population": thousands(int(row["population"])),
            "area": thousands(int(row["area_km2"])) + " km²",
        }
    expected = {f"{i:02d}" for i in range(1, PROVINCE_COUNT + 1)}
    if set(rows) != expected:
        fail(f"{path.name}: plates {sorted(expected ^ set(rows))} missing or unexpected")
    return rows


def read_regions(path, table):
    """The region names' label points (tools/data/regions.tsv), in the legend's order: the
    region as the province table names it, the name the map shows, and the point in world
    units, each chosen by hand well inside its region."""
    lines = path.read_text(encoding="utf-8").splitlines()
    header = lines[0].split("\t")
    regions = []
    for line in lines[1:]:
        if not line.strip():
            continue
        row = dict(zip(header, line.split("\t")))
        regions.append({"region": row["region"], "label": row["label"],
                        "at": (f32(float(row["x"])), f32(float(row["y"])))})
    named = [r["region"] for r in regions]
    if len(set(named)) != len(named) or set(named) != {p["region"] for p in table.values()}:
        fail(f"{path.name}: regions {sorted(set(named) ^ {p['region'] for p in table.values()})} "
             "missing, unexpected or doubled")
    return regions


def read_famous(path):
    texts = {}
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if not line.strip():
            continue
        plate, _, text = line.partition("\t")
        if plate in texts:
            fail(f"{path.name}:{number}: plate {plate} appears twice")
        if not 40 <= len(text) <= 160:
            fail(f"{path.name}:{number}: text of {plate} is {len(text)} characters long")
        texts[plate] = text
    missing = [f"{i:02d}" for i in range(1, PROVINCE_COUNT + 1) if f"{i:02d}" not in texts]
    if missing or len(texts) != PROVINCE_COUNT:
        fail(f"{path.name}: no text for plates {missing}" if missing else f"{path.name}: unknown plates")
    return texts


# --- TopoJSON ----------------------------------------------------------------------------

def decode_arcs(topology):
    """Quantised arcs are delta-encoded: each point is an offset from the previous one."""
    arcs = []
    for arc in topology["arcs"]:
        x = y = 0
        points = []
        for dx, dy in arc:
            x += dx
            y += dy
            points.append((x, y))
        arcs.append(points)
    return arcs


def arc_points(arcs, index):
    return arcs[index] if index >= 0 else arcs[~index][::-1]


def ring_from_arcs(arcs, arc_indices):
    ring = []
    for index in arc_indices:
        points = arc_points(arcs, index)
        ring.extend(points if not ring else points[1:])
    if ring and ring[0] == ring[-1]:
        ring.pop()
    return ring


def twice_area(ring):
    """Twice the signed area (shoelace); positive for counter-clockwise with y up."""
    s = 0
    for i in range(len(ring)):
        x0, y0 = ring[i - 1]
        x1, y1 = ring[i]
        s += x0 * y1 - x1 * y0
    return s


def clean_ring(ring):
    """Drops repeated points and zero-width spikes (a, b, a) left by the quantisation."""
    out = []
    for p in ring:
        if out and out[-1] == p:
            continue
        out.append(p)
        while len(out) >= 3 and out[-3] == out[-1]:
            del out[-2:]
    while len(out) >= 2 and out[0] == out[-1]:
        out.pop()
    changed = True
    while changed and len(out) >= 3:
        changed = False
        if out[-2] == out[0]:
            del out[-1]
            changed = True
        elif out[-1] == out[1]:
            del out[0]
            changed = True
    return out if len(out) >= 3 else []


# --- Triangulation ----------------------------------------------------------------------
# Ear clipping on the quantised integer coordinates: the projection to world units is an
# axis-wise scale, so orientation and containment are the same and every test is exact.

def cross(o, a, b):
    return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])


def in_triangle(a, b, c, p):
    """True when p lies inside or on the counter-clockwise triangle abc."""
    return cross(a, b, p) >= 0 and cross(b, c, p) >= 0 and cross(c, a, p) >= 0


def bridge_hole(outer, hole):
    """Joins a clockwise hole to the counter-clockwise outer ring by a two-way cut from the
    hole's rightmost point to an outer vertex it can see, giving one ring."""
    mi = max(range(len(hole)), key=lambda i: hole[i])
    m = hole[mi]
    n = len(outer)
    best = None  # (x where the ray to the right of m first meets the outer ring, edge index)
    for i in range(n):
        a, b = outer[i], outer[(i + 1) % n]
        if a[1] == b[1] or not min(a[1], b[1]) <= m[1] <= max(a[1], b[1]):
            continue  # a level edge's ends are met through the edges next to it
        x = a[0] + Fraction((m[1] - a[1]) * (b[0] - a[0]), b[1] - a[1])
        if x >= m[0] and (best is None or x < best[0]):
            best = (x, i)
    if best is None:
        fail("a hole lies outside its polygon")
    x, ei = best
    a, b = outer[ei], outer[(ei + 1) % n]
    if (x, m[1]) == a:
        vi = ei
    elif (x, m[1]) == b:
        vi = (ei + 1) % n
    else:
        # The edge's end farther right is visible unless some vertex lies inside the
        # triangle (m, hit, end); then the one at the smallest angle to the ray is.
        vi = ei if a[0] > b[0] else (ei + 1) % n
        hit, end = (x, m[1]), outer[vi]
        tri = (m, hit, end) if cross(m, hit, end) > 0 else (m, end, hit)
        best_key = None
        for j, q in enumerate(outer):
            if j != vi and q[0] > m[0] and in_triangle(*tri, q):
                key = (Fraction(abs(q[1] - m[1]), q[0] - m[0]), (q[0] - m[0]) ** 2 + (q[1] - m[1]) ** 2)
                if best_key is None or key < best_key:
                    best_key, vi = key, j
    return outer[: vi + 1] + hole[mi:] + hole[: mi + 1] + outer[vi:]


def triangulate(rings):
    """Triangles (as point triples) covering one polygon: ring 0 outer, the rest holes."""
    outer = list(rings[0])
    if twice_area(outer) < 0:
        outer.reverse()
    holes = []
    for hole in rings[1:]:
        hole = list(hole)
        if twice_area(hole) > 0:
            hole.reverse()
        holes.append(hole)
    for hole in sorted(holes, key=lambda h: -max(p[0] for p in h)):
        outer = bridge_hole(outer, hole)
    return ear_clip(outer)


def ear_clip(ring):
    n = len(ring)
    prev = [(i - 1) % n for i in range(n)]
    nxt = [(i + 1) % n for i in range(n)]
    alive = n
    triangles = []

    def unlink(i):
        nonlocal alive
        prev[nxt[i]] = prev[i]
        nxt[prev[i]] = nxt[i]
        alive -= 1

    def is_ear(i, strict):
        a, b, c = ring[prev[i]], ring[i], ring[nxt[i]]
        if cross(a, b, c) <= 0:
            return False
        xmin, xmax = min(a[0], b[0], c[0]), max(a[0], b[0], c[0])
        ymin, ymax = min(a[1], b[1], c[1]), max(a[1], b[1], c[1])
        j = nxt[nxt[i]]
        while j != prev[i]:
            p = ring[j]
            if (xmin <= p[0] <= xmax and ymin <= p[1] <= ymax
                    and p != a and p != b and p != c):
                if strict:
                    if cross(a, b, p) > 0 and cross(b, c, p) > 0 and cross(c, a, p) > 0:
                        return False
                elif in_triangle(a, b, c, p):
                    return False
            j = nxt[j]
        return True

    i = 0
    stalled = 0
    strict = False
    while alive > 3:
        a, b, c = ring[prev[i]], ring[i], ring[nxt[i]]
        if cross(a, b, c) == 0 and (a == c or (b[0] - a[0]) * (c[0] - b[0]) + (b[1] - a[1]) * (c[1] - b[1]) >= 0):
            # A point on a straight run (or a spike) adds no area: drop it.
            unlink(i)
            i = prev[i]
            stalled = 0
            continue
        if is_ear(i, strict):
            triangles.append((a, b, c))
            unlink(i)
            i = prev[i]
            stalled = 0
            strict = False
            continue
        i = nxt[i]
        stalled += 1
        if stalled > alive:
            if not strict:
                # Only touching points block every ear (a pinched ring): let them be.
                strict = True
                stalled = 0
                continue
            # Nothing clips cleanly: take the most convex corner and let the area check judge.
            j, best, best_i = nxt[i], None, None
            for _ in range(alive):
                k = cross(ring[prev[j]], ring[j], ring[nxt[j]])
                if best is None or k > best:
                    best, best_i = k, j
                j = nxt[j]
            if best <= 0:
                break
            triangles.append((ring[prev[best_i]], ring[best_i], ring[nxt[best_i]]))
            unlink(best_i)
            i = prev[best_i]
            stalled = 0
            strict = False
    if alive == 3:
        a, b, c = ring[prev[i]], ring[i], ring[nxt[i]]
        if cross(a, b, c) > 0:
            triangles.append((a, b, c))
    return triangles


# --- Label point -------------------------------------------------------------------------

def segment_distance_sq(p, a, b):
    ax, ay = a
    dx, dy = b[0] - ax, b[1] - ay
    t = 0.0
    if dx or dy:
        t = max(0.0, min(1.0, ((p[0] - ax) * dx + (p[1] - ay) * dy) / (dx * dx + dy * dy)))
    ex, ey = ax + t * dx - p[0], ay + t * dy - p[1]
    return ex * ex + ey * ey


def inside(p, rings):
    """Even-odd rule over every ring given."""
    x, y = p
    odd = False
    for ring in rings:
        j = len(ring) - 1
        for i in range(len(ring)):
            (xi, yi), (xj, yj) = ring[i], ring[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                odd = not odd
            j = i
    return odd


def signed_distance(p, rings):
    d = min(segment_distance_sq(p, ring[i - 1], ring[i])
            for ring in rings for i in range(len(ring)))
    return math.sqrt(d) if inside(p, rings) else -math.sqrt(d)


def label_point(rings, precision=0.001):
    """The point of one polygon farthest from its edges (pole of inaccessibility), found by
    splitting cells best-first; a centroid can fall outside a bent province, this cannot."""
    xs = [p[0] for p in rings[0]]
    ys = [p[1] for p in rings[0]]
    xmin, ymin, xmax, ymax = min(xs), min(ys), max(xs), max(ys)
    size = min(xmax - xmin, ymax - ymin)
    h = size / 2
    queue = []
    counter = 0

    def push(x, y, half):
        nonlocal counter
        d = signed_distance((x, y), rings)
        heapq.heappush(queue, (-(d + half * math.sqrt(2)), counter, x, y, half, d))
        counter += 1
        return d

    best = ((xmin + xmax) / 2, (ymin + ymax) / 2)
    best_d = signed_distance(best, rings)
    y = ymin
    while y < ymax:
        x = xmin
        while x < xmax:
            d = push(x + h, y + h, h)
            if d > best_d:
                best, best_d = (x + h, y + h), d
            x += size
        y += size
    while queue:
        neg_potential, _, x, y, half, d = heapq.heappop(queue)
        if d > best_d:
            best, best_d = (x, y), d
        if -neg_potential - best_d <= precision:
            continue
        half /= 2
        for cx, cy in ((x - half, y - half), (x + half, y - half), (x - half, y + half), (x + half, y + half)):
            push(cx, cy, half)
    if best_d <= 0:
        fail("no interior point found for a polygon")
    return best, best_d


# --- Outline -----------------------------------------------------------------------------

def outline_rings(arcs, province_arc_rings):
    """The country's boundary: the arcs that exactly one province ring uses, each in the
    direction its (counter-clockwise) ring runs, chained end to start into closed rings."""
    uses = {}
    for ring in province_arc_rings:
        for index in ring:
            uses[index if index >= 0 else ~index] = uses.get(index if index >= 0 else ~index, 0) + 1
    starts = {}
    for ring in province_arc_rings:
        for index in ring:
            if uses[index if index >= 0 else ~index] == 1:
                points = arc_points(arcs, index)
                starts.setdefault(points[0], []).append(points)
    rings = []
    while any(starts.values()):
        start = next(k for k, v in starts.items() if v)
        ring = []
        at = start
        while True:
            bucket = starts.get(at)
            if not bucket:
                fail("the country outline does not close")
            points = bucket.pop()
            ring.extend(points[:-1])
            at = points[-1]
            if at == start:
                break
        rings.append(ring)
    return rings


# --- Projection and output ---------------------------------------------------------------

class Projection:
    def __init__(self, transform, bounds_q):
        (self.sx, self.sy), (self.tx, self.ty) = transform["scale"], transform["translate"]
        (qx0, qy0), (qx1, qy1) = bounds_q
        self.lon0 = (self.lon(qx0) + self.lon(qx1)) / 2
        self.lat0 = (self.lat(qy0) + self.lat(qy1)) / 2
        self.kx = UNITS_PER_DEGREE * math.cos(math.radians(REFERENCE_LATITUDE))
        self.ky = UNITS_PER_DEGREE

    def lon(self, qx):
        return qx * self.sx + self.tx

    def lat(self, qy):
        return qy * self.sy + self.ty

    def __call__(self, q):
        return ((self.lon(q[0]) - self.lon0) * self.kx, (self.lat(q[1]) - self.lat0) * self.ky)


def f32(v):
    return struct.unpack("<f", struct.pack("<f", v))[0]


class Writer:
    def __init__(self):
        self.parts = []

    def u16(self, v):
        self.parts.append(struct.pack("<H", v))

    def u32(self, v):
        self.parts.append(struct.pack("<I", v))

    def floats(self, *vs):
        self.parts.append(struct.pack(f"<{len(vs)}f", *vs))

    def text(self, s):
        data = s.encode("utf-8")
        if len(data) > 0xFFFF:
            fail("a text is too long for the asset")
        self.u16(len(data))
        self.parts.append(data)

    def ring(self, points):
        self.u32(len(points))
        self.floats(*[c for p in points for c in p])

    def rect(self, points):
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        self.floats(min(xs), min(ys), max(xs) - min(xs), max(ys) - min(ys))

    def body(self):
        return b"".join(self.parts)


def fnv1a(data):
    h = 0x811C9DC5
    for byte in data:
        h = ((h ^ byte) * 0x01000193) & 0xFFFFFFFF
    return h


def build(args):
    table = read_table(args.table)
    famous = read_famous(args.famous)
    regions = read_regions(args.regions, table)
    topology = json.loads(args.topo.read_text(encoding="utf-8"))
    arcs = decode_arcs(topology)
    geometries = topology["objects"]["tur"]["geometries"]

    provinces = {}
    for g in geometries:
        if g.get("id") == SPECK_ID:
            continue
        source = (g.get("properties") or {}).get("name")
        if source not in SOURCE_NAMES:
            fail(f"boundary name {source!r} (id {g.get('id')}) is not in the hand table")
        plate, name = SOURCE_NAMES[source]
        if table[plate]["name"] != name:
            fail(f"plate {plate}: hand table says {name!r}, province table says {table[plate]['name']!r}")
        if plate in provinces:
            fail(f"plate {plate} ({name}) appears twice in the boundary file")
        polygons = [g["arcs"]] if g["type"] == "Polygon" else g["arcs"]
        provinces[plate] = {"name": name, "arc_polygons": polygons}
    missing = [f"{i:02d} {table[f'{i:02d}']['name']}" for i in range(1, PROVINCE_COUNT + 1)
               if f"{i:02d}" not in provinces]
    if missing:
        fail(f"missing from the boundary file: {', '.join(missing)}")

    # Rings in quantised coordinates, outer rings turned counter-clockwise, holes clockwise.
    arc_rings_oriented = []
    for plate in sorted(provinces):
        p = provinces[plate]
        p["polygons"] = []
        for arc_polygon in p["arc_polygons"]:
            rings = []
            for k, arc_ring in enumerate(arc_polygon):
                raw = ring_from_arcs(arcs, arc_ring)
                want_ccw = k == 0
                if (twice_area(raw) > 0) != want_ccw:
                    raw.reverse()
                    arc_ring = [~a for a in reversed(arc_ring)]
                arc_rings_oriented.append(arc_ring)
                ring = clean_ring(raw)
                if ring:
                    rings.append(ring)
                elif k == 0:
                    break
            if rings and twice_area(rings[0]) > 0:
                p["polygons"].append(rings)
        if not p["polygons"]:
            fail(f"{p['name']} has no polygon with an area")

    every_q = [q for p in provinces.values() for poly in p["polygons"] for ring in poly for q in ring]
    qxs = [q[0] for q in every_q]
    qys = [q[1] for q in every_q]
    project = Projection(topology["transform"], ((min(qxs), min(qys)), (max(qxs), max(qys))))

    world_rings = {}
    for plate in sorted(provinces):
        p = provinces[plate]
        polygon_area = 0
        triangle_area = 0
        triangles = []
        for rings in p["polygons"]:
            polygon_area += sum(twice_area(r) for r in rings)
            for tri in triangulate(rings):
                triangle_area += cross(*tri)
                triangles.append(tri)
        if polygon_area <= 0 or abs(triangle_area - polygon_area) > 0.005 * polygon_area:
            fail(f"{p['name']}: triangles cover {triangle_area / 2} of {polygon_area / 2} (quantised units)")
        p["triangles"] = triangles
        # Stored as float32, so every later check runs on the values the game will read.
        p["world"] = [[[(f32(x), f32(y)) for x, y in map(project, ring)] for ring in rings]
                      for rings in p["polygons"]]
        world_rings[plate] = [ring for rings in p["world"] for ring in rings]
        largest = max(p["world"], key=lambda rings: twice_area(rings[0]))
        (lx, ly), clearance = label_point(largest)
        p["label"] = (f32(lx), f32(ly))
        p["clearance"] = clearance

    for plate, p in provinces.items():
        hits = [other for other, rings in world_rings.items() if inside(p["label"], rings)]
        if hits != [plate]:
            fail(f"{p['name']}: label point {p['label']} lies in {hits}")

    for r in regions:
        hits = [plate for plate, rings in world_rings.items() if inside(r["at"], rings)]
        if len(hits) != 1 or table[hits[0]]["region"] != r["region"]:
            fail(f"{r['label']}: label point {r['at']} lies in {hits}, not in one province of its region")

    outline = [[project(q) for q in clean_ring(ring)] for ring in outline_rings(arcs, arc_rings_oriented)]
    outline = [ring for ring in outline if len(ring) >= 3]
    holes_in_union = sum(1 for ring in outline if twice_area(ring) < 0)

    w = Writer()
    all_world = [pt for rings in world_rings.values() for ring in rings for pt in ring]
    w.rect(all_world)
    w.u32(len(outline))
    for ring in outline:
        w.ring(ring)
    for plate in sorted(provinces):
        p = provinces[plate]
        facts = table[plate]
        for s in (p["name"], plate, facts["region"], facts["phone"], facts["population"],
                  facts["area"], famous[plate]):
            w.text(s)
        w.floats(*p["label"])
        w.rect([pt for ring in world_rings[plate] for pt in ring])
        # Triangle corners are indices into the province's points, counted through all its
        # rings in file order; a point met twice (a pinch) keeps its first index.
        first_index = {}
        n = 0
        w.u32(len(p["polygons"]))
        for q_rings, world in zip(p["polygons"], p["world"]):
            w.u32(len(q_rings))
            for q_ring, ring in zip(q_rings, world):
                for q in q_ring:
                    first_index.setdefault(q, n)
                    n += 1
                w.ring(ring)
        if n > 0xFFFF:
            fail(f"{p['name']} has too many points for 16-bit indices")
        indices = [first_index[q] for tri in p["triangles"] for q in tri]
        w.u32(len(indices))
        w.parts.append(struct.pack(f"<{len(indices)}H", *indices))

    w.u32(len(regions))
    for r in regions:
        w.text(r["label"])
        w.floats(*r["at"])

    body = w.body()
    header = MAGIC + struct.pack("<IIII", VERSION, HEADER_SIZE + len(body), fnv1a(body), PROVINCE_COUNT)
    assert len(header) == HEADER_SIZE
    args.out.parent.mkdir(parents=True, exist_ok=True)
    args.out.write_bytes(header + body)

    points = len(all_world)
    xs = [pt[0] for pt in all_world]
    ys = [pt[1] for pt in all_world]
    tris = sum(len(p["triangles"]) for p in provinces.values())
    tight = min(provinces.values(), key=lambda p: p["clearance"])
    print(f"wrote {args.out} ({HEADER_SIZE + len(body)} bytes): {PROVINCE_COUNT} provinces, "
          f"{points} points, {tris} triangles, {len(outline)} outline rings")
    print(f"origin lon {project.lon0:.5f} lat {project.lat0:.5f}; world x {min(xs):.4f}..{max(xs):.4f}, "
          f"y {min(ys):.4f}..{max(ys):.4f}")
    print(f"smallest label clearance: {tight['name']} {tight['clearance']:.4f} units; "
          f"gaps inside the country outline: {holes_in_union}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    data = REPO / "tools" / "data"
    parser.add_argument("topo", nargs="?", type=Path, default=data / "turkey-provinces.topo.json")
    parser.add_argument("--table", type=Path, default=data / "provinces.tsv")
    parser.add_argument("--famous", type=Path, default=REPO / "tools" / "famous.tsv")
    parser.add_argument("--regions", type=Path, default=data / "regions.tsv")
    parser.add_argument("--out", type=Path, default=REPO / "assets" / "map" / "provinces.bin")
    build(parser.parse_args())


if __name__ == "__main__":
    main()
