"""Runs every benchmark of İl Avı and the whole-program measurements, and prints one table.

In-process figures come from Google Benchmark (bench/*.cpp, the ilavi_bench program), run
several times; whole-program figures from the programs themselves under a private Xvfb at
1280×720: the start of the game and of a bare SDL2 program, each to its first picture on the
screen, in turn, several times; peak memory of the game
through a short session and of the bare program; the size of the stripped program and its
assets. Every figure is a median. Each stage tells on stderr what it does, how far it has
come and the time since the start. --quick gives the same table from fewer runs.
"""

import argparse
import json
import os
import platform
import shutil
import statistics
import subprocess
import tempfile
import time

from progress import Progress

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build", "perf")


def run(cmd, **kw):
    return subprocess.run(cmd, check=True, **kw)


def build():
    run([os.path.join(ROOT, "scripts", "install-deps"), "--bench"])
    run(["cmake", "-S", ROOT, "-B", BUILD, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release", "-DILAVI_SANITIZE=OFF",
         "-DILAVI_TESTS=OFF", "-DILAVI_BENCH=ON"], stdout=subprocess.DEVNULL)
    run(["cmake", "--build", BUILD, "-j2", "--target", "ilavi", "ilavi_bench", "bare_sdl_probe", "ilavi-board",
         "ilavi_board_load"])
    flags = subprocess.run(["pkg-config", "--cflags", "--libs", "x11", "xext"], check=True, capture_output=True,
                           text=True).stdout.split()
    run(["c++", "-O2", "-std=c++20", "-Wall", "-Wextra", "-Wshadow", "-Werror",
         os.path.join(ROOT, "bench", "probe", "screen_watch.cpp"), *flags, "-o", os.path.join(BUILD, "screen_watch")])


def machine():
    model = "?"
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    mem = "?"
    with open("/proc/meminfo") as f:
        for line in f:
            if line.startswith("MemTotal"):
                mem = "%.1f GiB" % (int(line.split()[1]) / 1024 / 1024)
    distro = ""
    if os.path.exists("/etc/os-release"):
        with open("/etc/os-release") as f:
            for line in f:
                if line.startswith("PRETTY_NAME="):
                    distro = line.split("=", 1)[1].strip().strip('"')
    load = "%.2f %.2f %.2f" % os.getloadavg()
    gpu = "yes" if os.path.isdir("/dev/dri") and any(n.startswith("renderD") for n in os.listdir("/dev/dri")) else "none"
    return "%s, %d cores, %s, %s, kernel %s, GPU %s, load %s" % (model, os.cpu_count(), mem, distro,
                                                                 platform.release(), gpu, load)


def benchmarks(repetitions, min_time, progress):
    out = os.path.join(BUILD, "bench.json")
    program = os.path.join(BUILD, "ilavi_bench")
    names = subprocess.run([program, "--benchmark_list_tests"], check=True, capture_output=True, text=True,
                           cwd=BUILD).stdout.split()
    progress.stage("Benchmarks: %d, %d repetition%s of at least %g s each"
                   % (len(names), repetitions, "" if repetitions == 1 else "s", min_time))
    # Seconds of each: the frame benchmarks take percentiles over every frame they ran. The
    # table comes from the JSON file; the console's lines, one a run, only tell how far it is.
    bench = subprocess.Popen([program, "--benchmark_repetitions=%d" % repetitions,
                              "--benchmark_min_time=%g" % min_time, "--benchmark_color=false",
                              "--benchmark_out_format=json", "--benchmark_out=" + out],
                             stdout=subprocess.PIPE, text=True, cwd=BUILD)
    seen = set()
    for line in bench.stdout:
        words = line.split()
        if not words:
            continue
        # A repetition's line bears the benchmark's name; aggregates add "_mean" and the like.
        name = next((n for n in names if words[0] == n or words[0].startswith(n + "_")), None)
        if name and name not in seen:
            seen.add(name)
            progress.step(len(seen), len(names), name)
    if bench.wait() != 0:
        raise subprocess.CalledProcessError(bench.returncode, bench.args)
    with open(out) as f:
        data = json.load(f)
    runs, medians = {}, {}
    for b in data["benchmarks"]:
        if b.get("error_occurred"):
            continue
        if b.get("run_type") == "iteration":
            runs.setdefault(b["run_name"], []).append(b)
        elif b.get("aggregate_name") == "median":
            medians[b["run_name"].split("/repeats:")[0]] = [b]
    # A benchmark that reports only its aggregates is represented by its median.
    for name, b in medians.items():
        runs.setdefault(name, b)
    return runs


def median_of(runs, name, field):
    values = [b[field] for b in runs.get(name, []) if field in b]
    return statistics.median(values) if values else None


def start_xvfb():
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x720x24", "-br", "-nolisten",
                             "tcp", "-noreset"], pass_fds=(write,), stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            break
        number += chunk
    os.close(read)
    return xvfb, ":" + number.decode().strip()


def watch(env, args, linger=None, timeout=60):
    cmd = [os.path.join(BUILD, "screen_watch"), "--timeout", str(timeout)]
    if linger is not None:
        cmd += ["--linger", str(linger)]
    result = subprocess.run(cmd + ["--"] + args, env=env, capture_output=True, text=True)
    fields = dict(part.split("=", 1) for part in result.stdout.split())
    if result.returncode != 0 or float(fields.get("first_picture_ms", -1)) < 0:
        return None
    return float(fields["first_picture_ms"]), int(fields["peak_rss_kb"]) / 1024


def whole_program(runs, sessions, display, progress):
    env = dict(os.environ, DISPLAY=display)
    work = tempfile.mkdtemp(prefix="ilavi-bench-")
    data = os.path.join(work, "data")
    game = [os.path.join(BUILD, "ilavi"), "--window", "1280x720", "--frames", "1", "--data-dir", data]
    probe = [os.path.join(BUILD, "bare_sdl_probe")]
    # The same two through SDL's GL renderer, which on a machine without a GPU is GL run on
    # the processor (what SDL would pick by itself): for comparison only.
    gl = dict(env, SDL_RENDER_DRIVER="opengl")
    sides = {"game": (env, game, None), "probe": (env, probe, None), "game_gl": (gl, game, None),
             "probe_gl": (gl, probe, None)}
    results = {name: [] for name in sides}
    progress.stage("Start, memory: %d programs (%s), a warm-up and %d timed runs of each under Xvfb 1280x720"
                   % (len(sides), ", ".join(sides), runs))
    # One untimed run of each: the game makes its data folder, every file is in the page cache.
    for name, (e, args, linger) in sides.items():
        watch(e, args, linger)
    order = list(sides)
    for r in range(runs):
        progress.step(r + 1, runs, "round of timed starts")
        for name in order[r % len(order):] + order[:r % len(order)]:
            e, args, linger = sides[name]
            got = watch(e, args, linger)
            if got:
                results[name].append(got)
            time.sleep(0.2)
    tour = [os.path.join(BUILD, "ilavi"), "--window", "1280x720", "--data-dir", data, "--script",
            os.path.join(ROOT, "bench", "scripts", "tour.txt")]
    session = []
    for s in range(sessions):
        progress.step(s + 1, sessions, "session of the game for its peak memory")
        got = watch(env, tour, timeout=120)
        if got:
            session.append(got[1])
    shutil.rmtree(work, ignore_errors=True)
    med = {name: (statistics.median(v[0] for v in vals), statistics.median(v[1] for v in vals)) if vals else None
           for name, vals in results.items()}
    return med, (statistics.median(session) if session else None)


def board_load(runs, progress):
    """The board under 1,000 simulated players, 200 at a time, on each store, beside the same
    statements straight on the store (bench/board/BoardLoad.cpp); each figure the median of `runs`."""
    progress.stage("Board: 1,000 simulated players, 200 at a time, on each store, runs: %d" % runs)
    results = []
    for r in range(runs):
        progress.step(r + 1, runs, "run of the board's load")
        results.append(json.loads(subprocess.run([os.path.join(BUILD, "ilavi_board_load")], check=True,
                                                 capture_output=True, text=True).stdout))

    def median(store, *path):
        values = []
        for r in results:
            v = r.get(store)
            for key in path:
                v = v.get(key) if isinstance(v, dict) else None
            if v is not None:
                values.append(v)
        return statistics.median(values) if values else None

    return median


def sizes():
    stripped = os.path.join(BUILD, "ilavi.stripped")
    run(["strip", "--strip-all", "-o", stripped, os.path.join(BUILD, "ilavi")])
    program = os.path.getsize(stripped)
    os.remove(stripped)
    assets = 0
    for folder, _, files in os.walk(os.path.join(ROOT, "assets")):
        assets += sum(os.path.getsize(os.path.join(folder, f)) for f in files)
    return program, assets


def phone_rows(row, web):
    """The phone's panning frames, and what binaryen's wasm-opt -Oz would change: the code's
    transfer as a host sends it precompressed, and the same frames (measured in turns)."""
    pan, oz_pan = web["phone_pan_p95_ms"], web["oz_phone_pan_p95_ms"]
    row("web: phone 844x390@3, processor x4 slower, panning, names on, p95", pan, "ms", "<= 16.7 ms", pan <= 16.7)
    for kind, key in (("gzip -9", "wasm_gzip_kb"), ("Brotli -q 11", "wasm_brotli_kb")):
        row("web: index.wasm as built (-O3), %s" % kind, web[key] / 1024, "MB", "", None)
        row("web: index.wasm, %s, saved by wasm-opt -Oz" % kind, web[key] - web["oz_" + key], "KB", "", None)
    row("web: phone panning p95 after wasm-opt -Oz", oz_pan, "ms", "", None)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--quick", action="store_true",
                        help="the same table from fewer and shorter runs (a few minutes instead of many)")
    parser.add_argument("--runs", type=int, help="runs of each program for the start figures (9; quick: 3)")
    parser.add_argument("--repetitions", type=int, help="repetitions of each benchmark (3; quick: 1)")
    args = parser.parse_args()
    # Quick: each figure from fewer samples, so noisier, never a different figure.
    plan = dict(runs=3, repetitions=1, min_time=0.1, sessions=1, board_runs=1, web_runs=1, phone_runs=1, sweeps=1) \
        if args.quick else dict(runs=9, repetitions=3, min_time=2, sessions=3, board_runs=3, web_runs=5, phone_runs=3,
                                sweeps=3)
    for key in ("runs", "repetitions"):
        if getattr(args, key) is not None:
            plan[key] = getattr(args, key)
    progress = Progress(time.time())

    progress.stage("Building the release build in build/perf")
    build()
    where = machine()
    runs = benchmarks(plan["repetitions"], plan["min_time"], progress)
    xvfb, display = start_xvfb()
    try:
        starts, session = whole_program(plan["runs"], plan["sessions"], display, progress)
    finally:
        xvfb.terminate()
        xvfb.wait()
    program, assets = sizes()

    rows = []

    def row(figure, value, unit, budget, ok):
        shown = "n/a" if value is None else ("%.3g %s" % (value, unit)).strip()
        verdict = "n/a" if value is None or ok is None else ("met" if ok else "MISSED")
        rows.append((figure, shown, budget, verdict))

    game, probe = starts.get("game"), starts.get("probe")
    game_gl, probe_gl = starts.get("game_gl"), starts.get("probe_gl")
    row("start: game, launch to first picture", game and game[0], "ms", "", None)
    row("start: bare SDL2 program, SDL's own renderer", probe_gl and probe_gl[0], "ms", "", None)
    row("start: bare SDL2 program drawing in memory", probe and probe[0], "ms", "", None)
    row("start: game through SDL's GL renderer", game_gl and game_gl[0], "ms", "", None)
    # Two yardsticks: the bare program as SDL makes it by itself (on a machine without a GPU,
    # GL run on the processor), and, stricter, the bare program drawing in memory the way
    # the game does there.
    ratio = game[0] / probe_gl[0] if game and probe_gl else None
    row("start: game / bare program, SDL's own renderer", ratio, "x", "<= 1.15", ratio is not None and ratio <= 1.15)
    strict = game[0] / probe[0] if game and probe else None
    row("start: game / bare program drawing in memory", strict, "x", "<= 1.15", strict is not None and strict <= 1.15)
    both_gl = game_gl[0] / probe_gl[0] if game_gl and probe_gl else None
    row("start: game / bare program, both on SDL's GL renderer", both_gl, "x", "", None)
    row("memory: game peak RSS, start", game and game[1], "MB", "", None)
    row("memory: game peak RSS, a session", session, "MB", "", None)
    row("memory: bare program peak RSS, SDL's own renderer", probe_gl and probe_gl[1], "MB", "", None)
    row("memory: bare program peak RSS, in memory", probe and probe[1], "MB", "", None)
    row("memory: game peak RSS at start, GL renderer", game_gl and game_gl[1], "MB", "", None)
    extra = session - probe_gl[1] if session is not None and probe_gl else None
    row("memory: session over bare program, SDL's own renderer", extra, "MB", "<= 15 MB", extra is not None and extra <= 15)
    extra = session - probe[1] if session is not None and probe else None
    row("memory: session over bare program in memory", extra, "MB", "<= 15 MB", extra is not None and extra <= 15)
    total = (program + assets) / 1024 / 1024
    row("size: stripped ilavi %.0f KB + assets %.0f KB" % (program / 1024, assets / 1024), total, "MB", "<= 3 MB",
        total <= 3)

    # The same frames at each screen size: "%s" is the size's part of the benchmark's name.
    sized = [
        ("frame at rest, find round, whole map", "BM_FrameAtRestFind/%s/0", "p50", 2.0),
        ("frame at rest, find round, closest zoom", "BM_FrameAtRestFind/%s/1", "p50", 2.0),
        ("frame with a revealed answer's ring, whole map", "BM_FrameRevealRing/%s", "p50", 2.0),
        ("frame at rest, explorer, whole map", "BM_FrameAtRestExplorer/%s/0", "p50", 2.0),
        ("frame at rest, explorer, closest zoom", "BM_FrameAtRestExplorer/%s/1", "p50", 2.0),
        ("frame while panning, closest zoom", "BM_FramePan/%s/80", "p95", 8.0),
        ("frame while panning, middle zoom", "BM_FramePan/%s/200", "p95", 8.0),
        ("frame while panning, whole map", "BM_FramePan/%s/450", "p95", 8.0),
        ("frame during a wheel zoom", "BM_FrameWheelZoom/%s", "p99", 16.7),
        ("frame during a pinch", "BM_FramePinch/%s", "p99", 16.7),
        ("frame with the loupe moving, whole map", "BM_FrameLoupe/%s/0", "p95", 8.0),
        ("frame with the loupe moving, closest zoom", "BM_FrameLoupe/%s/1", "p95", 8.0),
    ]
    frames = []
    for w, h in ((1280, 720), (1920, 1080), (2560, 1440)):
        at = "" if (w, h) == (1280, 720) else ", %dx%d" % (w, h)
        frames += [("%s%s, %s" % (figure, at, q), name % ("%d/%d" % (w, h)), q + "_ms", budget)
                   for figure, name, q, budget in sized]
    frames += [
        ("frame while the leaderboard loads, p99", "BM_FrameLeaderboardLoad", "p99_ms", 16.7),
        ("first frame after a resize, 1920x1080 <-> 2560x1440, p99", "BM_FrameAfterResize/1920/1080/2560/1440",
         "p99_ms", 33.0),
        ("first frame after a resize, 1280x720 <-> 2340x1080, p99", "BM_FrameAfterResize/1280/720/2340/1080",
         "p99_ms", 33.0),
    ]
    for figure, name, field, budget in frames:
        v = median_of(runs, name, field)
        row(figure, v, "ms", "<= %g ms" % budget, v is not None and v <= budget)
    hit = median_of(runs, "BM_HitTestRealMap", "real_time")
    row("tap: hit test over the 81 shapes", hit and hit / 1000, "us", "<= 2 us", hit is not None and hit <= 2000)
    sea = median_of(runs, "BM_PressOnSeaNearACoast", "real_time")
    row("tap: press on sea near a coast", sea and sea / 1000, "us", "<= 20 us", sea is not None and sea <= 20000)
    top = median_of(runs, "BM_LocalTop100Of100k", "real_time")
    row("leaderboard: top 100 of 100,000 records", top, "ms", "<= 5 ms", top is not None and top <= 5)
    parse = median_of(runs, "BM_ParseAndOrderReplyOf100", "real_time")
    row("leaderboard: 100-record reply parsed, sorted", parse and parse / 1000, "ms", "<= 1 ms",
        parse is not None and parse <= 1000)

    # The leaderboard service on loopback, each store in turn.
    board = board_load(plan["board_runs"], progress)
    for store, name, yardstick in (("sqlite", "SQLite", "the same writes and reads on the store"),
                                   ("postgresql", "PostgreSQL", "pgbench, a script of the same statements")):
        rate = board(store, "board", "players_per_s")
        row("board, %s: players a second (4 requests each)" % name, rate, "/s", "", None)
        row("board, %s: request p50" % name, board(store, "board", "p50_ms"), "ms", "", None)
        p99 = board(store, "board", "p99_ms")
        row("board, %s: request p99" % name, p99, "ms", "<= 50 ms", p99 is not None and p99 <= 50)
        row("board, %s: write p99" % name, board(store, "board", "write_p99_ms"), "ms", "", None)
        row("board, %s: read p99" % name, board(store, "board", "read_p99_ms"), "ms", "", None)
        straight = board(store, "yardstick", "players_per_s")
        row("board, %s: yardstick, %s" % (name, yardstick), straight, "/s", "", None)
        share = rate / straight if rate and straight else None
        row("board, %s: board / yardstick" % name, share, "x", ">= 0.5", share is not None and share >= 0.5)
        peak = board(store, "peak_mb")
        row("board, %s: board peak RSS under the load" % name, peak, "MB", "<= 64 MB", peak is not None and peak <= 64)

    # The web build in headless Chromium (Debian's python3 drives it: python3-websocket).
    progress.stage("Web: building the page and its bare yardstick")
    subprocess.run([os.path.join(ROOT, "scripts", "build-web"), "--probe"], check=True, stdout=subprocess.DEVNULL)
    # Its figures on stdout, its progress on stderr, counted from our start.
    web = json.loads(subprocess.run(["/usr/bin/python3", os.path.join(ROOT, "bench", "web_bench.py"),
                                     "--runs", str(plan["web_runs"]), "--phone-runs", str(plan["phone_runs"]),
                                     "--sweeps", str(plan["sweeps"])],
                                    check=True, stdout=subprocess.PIPE, text=True, env=progress.child_env()).stdout)
    row("web: first visit's transfer, compressed as served", web["transfer_mb"], "MB", "<= 1.2 MB",
        web["transfer_mb"] <= 1.2)
    # The first visit on this machine is the browser compiling the code the first time, which a
    # page cannot change: reported. The next visit is held to the bare page's.
    for visit, prefix, budget in (("first visit", "start", None), ("next visit", "restart", 1.5)):
        game, probe = web[prefix + "_game_ms"], web[prefix + "_probe_ms"]
        row("web: start, %s, navigation to the first picture" % visit, game, "ms", "", None)
        row("web: start, %s, SDL2 page that only clears" % visit, probe, "ms", "", None)
        row("web: start, %s, game / that page" % visit, game / probe, "x", "<= %g" % budget if budget else "",
            game / probe <= budget if budget else None)
    # A mid-range phone's first visit, against the time its bytes need on the phone's link.
    game, link = web["mid_phone_game_ms"] / 1000, web["mid_phone_link_game_ms"] / 1000
    row("web: mid phone, first visit, navigation to the first picture", game, "s", "<= 7 s", game <= 7)
    row("web: mid phone, first visit, its bytes on the link (+4 round trips)", link, "s", "", None)
    row("web: mid phone, first visit, game / its bytes on the link", game / link, "x", "<= 1.25", game / link <= 1.25)
    probe, link = web["mid_phone_probe_ms"] / 1000, web["mid_phone_link_probe_ms"] / 1000
    row("web: mid phone, first visit, SDL2 page that only clears", probe, "s", "", None)
    row("web: mid phone, first visit, that page / its bytes on the link", probe / link, "x", "", None)
    for figure, key, budget in (("web: frame at rest, find round, p50", "rest_p50_ms", 2.0),
                                ("web: frame while panning, p95", "pan_p95_ms", 8.0),
                                ("web: frame during a pinch, p99", "pinch_p99_ms", 16.7)):
        row(figure, web[key], "ms", "<= %g ms" % budget, web[key] is not None and web[key] <= budget)
    row("web: WebAssembly memory at its peak", web["wasm_memory_mb"], "MB", "<= 64 MB", web["wasm_memory_mb"] <= 64)
    phone_rows(row, web)

    progress.say("Done")
    print()
    print("Machine: %s; load at the end %.2f %.2f %.2f" % ((where,) + os.getloadavg()))
    if args.quick:
        print("Quick: %(repetitions)d repetition of each benchmark, %(runs)d runs of each program, "
              "%(board_runs)d of the board, %(web_runs)d of each web page, %(sweeps)d sweep of each web gesture" % plan)
    width = max(len(r[0]) for r in rows)
    print("%-*s  %-12s  %-10s  %s" % (width, "figure (median)", "measured", "budget", "result"))
    print("-" * (width + 40))
    for figure, shown, budget, verdict in rows:
        print("%-*s  %-12s  %-10s  %s" % (width, figure, shown, budget, verdict))
    print("\nAll of ilavi_bench: %s" % os.path.join("build", "perf", "bench.json"))


if __name__ == "__main__":
    main()
