#!/usr/bin/env python3
"""Fails when the shipped map asset is not what tools/make_map.py makes from the repository's
own inputs (tools/data/, tools/famous.tsv): the asset and its sources must not drift apart.

    map_asset.py [ROOT]    (ROOT: the repository, by default the one holding this file)
"""

import subprocess
import sys
import tempfile
from pathlib import Path


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parents[2])
    shipped = root / "assets" / "map" / "provinces.bin"
    with tempfile.TemporaryDirectory() as folder:
        made = Path(folder) / "provinces.bin"
        run = subprocess.run([sys.executable, str(root / "tools" / "make_map.py"), "--out", str(made)],
                             capture_output=True, text=True)
        if run.returncode != 0:
            print(run.stdout + run.stderr, end="")
            print("tools/make_map.py failed")
            return 1
        new, old = made.read_bytes(), shipped.read_bytes()
    if new != old:
        at = next((i for i, (a, b) in enumerate(zip(new, old)) if a != b), min(len(new), len(old)))
        print(f"assets/map/provinces.bin ({len(old)} bytes) differs from what tools/make_map.py makes "
              f"({len(new)} bytes), first at byte {at}: run tools/make_map.py and commit both")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
