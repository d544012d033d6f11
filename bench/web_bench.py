#!/usr/bin/python3
"""The web build's figures, in headless Chromium on this machine (no GPU): what a first visit
downloads as the server sends it, navigation to the first picture of the game and of a bare
SDL2 page that only clears its canvas (bench/probe/clear_sdl_web.cpp, built with the game), on a
first visit and on the next one (the browser then has the files, and the compiled code of what
ran most, in its caches), and on a first visit from a mid-range phone (its processor four times
slower, a 1.6 Mbit/s link with 150 ms of latency), the game's frame times at
1280x720 at rest, while panning and pinching (real touch events; the page times each frame's
work), and the peak of its WebAssembly memory; frames while panning the explorer with its names
on, on a phone (844x390 at pixel ratio 3, the processor four times slower), and the code's
transfer and those frames again after binaryen's wasm-opt -Oz. Used by bench/run_bench.py;
alone it prints the figures as JSON (and its progress on stderr).
"""
import argparse
import gzip
import json
import os
import shutil
import statistics
import subprocess
import sys
import time
import urllib.request

import brotli

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
from devtools import MID_PHONE, Browser  # noqa: E402
from progress import Progress  # noqa: E402

progress = Progress()

WEB = os.path.join(ROOT, "build", "web")
PROBE = os.path.join(ROOT, "build", "web-cmake", "start-probe")
# Long enough after a visit for the browser to keep the code it compiled: it waits until no new
# code has come for 2 s.
SETTLE_S = 5
# What a first visit fetches: the page, what the browser asks for beside it, and what the
# offline worker keeps besides.
FIRST_VISIT = ["index.html", "index.js", "index.wasm", "index.data", "manifest.webmanifest",
               "icon-192.png", "icon-512.png", "assets/privacy.html", "sw.js"]
PROBE_VISIT = ["index.html", "index.js", "index.wasm"]


def serve(folder):
    server = subprocess.Popen([os.path.join(ROOT, "scripts", "serve-web"), "--port", "0", "--dir", folder],
                              stdout=subprocess.PIPE, text=True)
    return server, server.stdout.readline().split()[1]


def transfer(url, files):
    """The bytes of the files as the server sends them to a browser (which takes Brotli); the
    server then also has them compressed, for the visits timed after."""
    total = 0
    for name in files:
        request = urllib.request.Request(url + name, headers={"Accept-Encoding": "br, gzip"})
        with urllib.request.urlopen(request) as reply:
            total += len(reply.read())
    return total


def first_pictures(url):
    """Navigation to the first picture on a first visit in a new browser, and on the visit after."""
    browser = Browser(1280, 720)
    try:
        page = browser.page
        page.call("Emulation.setDeviceMetricsOverride", width=1280, height=720, deviceScaleFactor=1, mobile=False)
        times = []
        for visit in range(2):
            before = "null"
            if visit:
                time.sleep(SETTLE_S)
                before = page.evaluate("String(performance.timeOrigin)")
            page.open(url)
            # The new document's mark, not the old one's while it is still there.
            times.append(page.wait_for(f"String(performance.timeOrigin) !== '{before}' && window.ilaviFirstFrameAt",
                                       60, "the first picture"))
        return times
    finally:
        browser.close()


def first_picture_on_a_mid_phone(url):
    """Navigation to the first picture on a first visit from a mid-range phone held sideways."""
    browser = Browser(844, 390)
    try:
        page = browser.page
        page.call("Emulation.setDeviceMetricsOverride", width=844, height=390, deviceScaleFactor=3, mobile=True)
        page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        page.on_a_mid_phone()
        page.open(url)
        return page.wait_for("window.ilaviFirstFrameAt", 120, "the first picture")
    finally:
        browser.close()


def on_the_link_ms(size):
    """The time a first visit's bytes need on the mid-range phone's link: the bytes at its
    bandwidth and four round trips (the page, then its files; a connection's set-up)."""
    return size * 8 / MID_PHONE["down_bps"] * 1000 + 4 * MID_PHONE["latency_ms"]


def starts(urls, runs):
    """The median first visit's, repeat visit's and mid-range phone's first visit's start of
    each page; the pages take turns, so that the machine's load, which drifts on a shared
    machine, weighs on each alike."""
    times = [[] for _ in urls]
    for r in range(runs):
        progress.step(r + 1, runs, "round of first visits, next visits and a phone's first visit of each page")
        for url, kept in zip(urls, times):
            kept.append(first_pictures(url) + [first_picture_on_a_mid_phone(url)])
    return [[statistics.median(visits) for visits in zip(*t)] for t in times]


def quantile(values, q):
    values = sorted(values)
    return values[min(len(values) - 1, int(q * len(values)))] if values else None


def frames(url, sweeps=3):
    """Frame times at rest, through a pinch out and in (`sweeps` - 1 times; at least once) and a
    pan across and back (`sweeps` times)."""
    browser = Browser(1280, 720)
    try:
        page = browser.page
        page.call("Emulation.setDeviceMetricsOverride", width=1280, height=720, deviceScaleFactor=1, mobile=True)
        page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        page.open(url + "?script=web_bench_rest.script")
        page.wait_for("window.ilaviFirstFrameAt", 60, "the game")
        time.sleep(3)  # into the round, and at rest
        page.evaluate("ilaviFrameTimes.length = 0")
        time.sleep(2)
        rest = page.evaluate("ilaviFrameTimes.slice()")

        def gesture(steps):
            page.evaluate("ilaviFrameTimes.length = 0")
            for kind, points in steps:
                page.touch(kind, points)
                time.sleep(1 / 60)
            return page.evaluate("ilaviFrameTimes.slice()")

        # Two fingers spread from 100 to 500 px about the centre and close again, twice.
        pinch = [("touchStart", [(590, 400), (690, 400)])]
        for _ in range(max(1, sweeps - 1)):
            for d in list(range(100, 500, 8)) + list(range(500, 100, -8)):
                pinch.append(("touchMove", [(640 - d / 2, 400), (640 + d / 2, 400)]))
        pinch.append(("touchEnd", []))
        pinched = gesture(pinch)
        # Zoomed in by a last spread, one finger drags across and back.
        gesture([("touchStart", [(590, 400), (690, 400)])] +
                [("touchMove", [(640 - d / 2, 400), (640 + d / 2, 400)]) for d in range(100, 700, 10)] +
                [("touchEnd", [])])
        pan = [("touchStart", [(300, 400)])]
        for _ in range(sweeps):
            pan += [("touchMove", [(x, 400)]) for x in range(300, 1000, 10)]
            pan += [("touchMove", [(x, 400)]) for x in range(1000, 300, -10)]
        pan.append(("touchEnd", []))
        panned = gesture(pan)
        memory = page.evaluate("Module.HEAP8.length") / (1 << 20)
        return {"rest_p50_ms": quantile(rest, 0.5), "pan_p95_ms": quantile(panned, 0.95),
                "pinch_p99_ms": quantile(pinched, 0.99), "wasm_memory_mb": memory}
    finally:
        browser.close()


# A mid-range phone held sideways: 844x390 CSS pixels at pixel ratio 3 (2532x1170 drawn), its
# processor four times slower than this machine's.
PHONE = (844, 390, 3)
PHONE_SLOWDOWN = 4
PHONE_RUNS = 3


def phone_pan(url, sweeps=3):
    """The 95th percentile of the phone's frame times while a finger drags the explorer's map
    across and back `sweeps` times with the province names on, zoomed in by a pinch to twice
    the whole map's size, where most names show and the map can move."""
    w, h, ratio = PHONE
    browser = Browser(w, h)
    try:
        page = browser.page
        page.call("Emulation.setDeviceMetricsOverride", width=w, height=h, deviceScaleFactor=ratio, mobile=True)
        page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        page.open(url + "?script=web_bench_names.script")
        page.wait_for("window.ilaviFirstFrameAt", 60, "the game")
        time.sleep(3)  # the explorer open, its names on
        page.call("Emulation.setCPUThrottlingRate", rate=PHONE_SLOWDOWN)

        def gesture(steps):
            page.evaluate("ilaviFrameTimes.length = 0")
            for kind, points in steps:
                page.touch(kind, points)
                time.sleep(1 / 60)
            return page.evaluate("ilaviFrameTimes.slice()")

        cx, cy = w / 2, h / 2
        gesture([("touchStart", [(cx - 40, cy), (cx + 40, cy)])] +
                [("touchMove", [(cx - d / 2, cy), (cx + d / 2, cy)]) for d in range(80, 160, 8)] +
                [("touchEnd", [])])
        pan = [("touchStart", [(150, cy)])]
        for _ in range(sweeps):
            pan += [("touchMove", [(x, cy)]) for x in range(150, 700, 10)]
            pan += [("touchMove", [(x, cy)]) for x in range(700, 150, -10)]
        pan.append(("touchEnd", []))
        return quantile(gesture(pan), 0.95)
    finally:
        browser.close()


def compressed_sizes(path):
    """A file's bytes as a static host would send them precompressed: gzip -9 and Brotli -q 11."""
    with open(path, "rb") as f:
        data = f.read()
    return len(gzip.compress(data, 9)), len(brotli.compress(data, quality=11))


def wasm_opt(game_url, runs=PHONE_RUNS, sweeps=3):
    """binaryen's wasm-opt -Oz over the built index.wasm (emscripten links it at -O3): the code's
    transfer both ways, and the phone's panning frames of both pages, taking turns."""
    shrunk = os.path.join(ROOT, "build", "web-oz")
    shutil.rmtree(shrunk, ignore_errors=True)
    shutil.copytree(WEB, shrunk)
    # The page uses WebAssembly's own exceptions, which wasm-opt must be told it may keep.
    subprocess.run(["wasm-opt", "-Oz", "--enable-exception-handling", os.path.join(WEB, "index.wasm"),
                    "-o", os.path.join(shrunk, "index.wasm")], check=True)
    server, url = serve(shrunk)
    try:
        pans = {game_url: [], url: []}
        progress.stage("Web: the phone's panning frames, as built and after wasm-opt -Oz, runs: %d" % runs)
        for r in range(runs):
            progress.step(r + 1, runs, "round of the phone's panning on each")
            for page in (game_url, url):
                pans[page].append(phone_pan(page, sweeps))
    finally:
        server.terminate()
    (gz, br), (oz_gz, oz_br) = (compressed_sizes(os.path.join(folder, "index.wasm")) for folder in (WEB, shrunk))
    return {"phone_pan_p95_ms": statistics.median(pans[game_url]), "oz_phone_pan_p95_ms": statistics.median(pans[url]),
            "wasm_gzip_kb": gz / 1024, "wasm_brotli_kb": br / 1024, "oz_wasm_gzip_kb": oz_gz / 1024,
            "oz_wasm_brotli_kb": oz_br / 1024}


def measure(runs=5, phone_runs=PHONE_RUNS, sweeps=3):
    if not all(os.path.isfile(os.path.join(folder, "index.html")) for folder in (WEB, PROBE)):
        subprocess.run([os.path.join(ROOT, "scripts", "build-web"), "--probe"], check=True)
    for script in ("web_bench_rest.script", "web_bench_names.script"):
        with open(os.path.join(ROOT, "tests", "web", "scripts", script)) as src, \
                open(os.path.join(WEB, script), "w") as dst:
            dst.write(src.read())
    game, game_url = serve(WEB)
    probe, probe_url = serve(PROBE)
    try:
        progress.stage("Web: the first visit's transfer, then the starts of the game and the bare page, runs: %d" % runs)
        game_bytes, probe_bytes = transfer(game_url, FIRST_VISIT), transfer(probe_url, PROBE_VISIT)
        out = {"transfer_mb": game_bytes / (1 << 20), "mid_phone_link_game_ms": on_the_link_ms(game_bytes),
               "mid_phone_link_probe_ms": on_the_link_ms(probe_bytes)}
        (out["start_game_ms"], out["restart_game_ms"], out["mid_phone_game_ms"]), \
            (out["start_probe_ms"], out["restart_probe_ms"], out["mid_phone_probe_ms"]) = \
            starts([game_url, probe_url], runs)
        progress.stage("Web: frames at rest, panning and pinching")
        out.update(frames(game_url, sweeps))
        progress.stage("Web: wasm-opt -Oz over index.wasm")
        out.update(wasm_opt(game_url, phone_runs, sweeps))
        return out
    finally:
        game.terminate()
        probe.terminate()


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=5, help="rounds of the start figures")
    parser.add_argument("--phone-runs", type=int, default=PHONE_RUNS, help="rounds of the phone's panning")
    parser.add_argument("--sweeps", type=int, default=3, help="times a pan goes across and back")
    args = parser.parse_args()
    print(json.dumps(measure(args.runs, args.phone_runs, args.sweeps), indent=2))
