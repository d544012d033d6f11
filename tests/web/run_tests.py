#!/usr/bin/python3
"""The web build's tests, run by `./test --web` against the built page in build/web/: headless
Chromium opens it as a player's browser would, through the same static server `./play --web`
uses. Each case waits for the game's own signals (the page's title when a script ends, the
stores' flush), never for a fixed time.

    tests/web/run_tests.py [--keep DIR]   (--keep: where the screenshots are left)
"""
import argparse
import base64
import brotli
import glob
import gzip
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import traceback
import urllib.error
import urllib.parse
import urllib.request
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from devtools import Browser, NetworkTally, Page  # noqa: E402
from standin import StandIn  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
WEB = os.path.join(ROOT, "build", "web")
# Resolves after N of the page's animation frames (the game draws one in each), as "FRAMES + '(N)'".
FRAMES = ("(n => new Promise(r => { const f = () => --n > 0 ? requestAnimationFrame(f) : r();"
          " requestAnimationFrame(f); }))")


class Server:
    """The page served as ./play --web serves it: ilavi-board with the page's folder and the board
    under /board/, on a free port of 127.0.0.1, with a data folder of its own; stop() and start()
    keep the port and the board's records."""

    def __init__(self, web=WEB):
        self.port = 0
        self.web = web
        self.data = tempfile.mkdtemp(prefix="ilavi-board-")
        self.start()

    def start(self):
        board = os.environ.get("ILAVI_BOARD", os.path.join(ROOT, "build", "test", "ilavi-board"))
        self.process = subprocess.Popen([board, "--port", str(self.port), "--web", self.web,
                                         "--data-dir", self.data], stdout=subprocess.PIPE, text=True)
        line = self.process.stdout.readline()
        if not line.startswith("serving "):
            raise SystemExit("the web server did not start: " + line)
        self.url = line.split()[1]
        self.port = int(self.url.rstrip("/").rsplit(":", 1)[1])

    def stop(self):
        self.process.terminate()
        self.process.wait(10)
        self.process.stdout.close()

    def empty_board(self):
        """The same page and port over a board with no records."""
        self.stop()
        shutil.rmtree(self.data, ignore_errors=True)
        os.makedirs(self.data)
        self.start()


def pixels(png):
    """The RGB(A) pixels of an 8-bit PNG, as (width, height, channels, rows of bytes)."""
    at, chunks = 8, []
    while at < len(png):
        (n,), kind = struct.unpack(">I", png[at:at + 4]), png[at + 4:at + 8]
        chunks.append((kind, png[at + 8:at + 8 + n]))
        at += 12 + n
    w, h, depth, colour = struct.unpack(">IIBB", dict(chunks)[b"IHDR"][:10])
    assert depth == 8 and colour in (2, 6), "an 8-bit RGB or RGBA picture"
    ch = 3 if colour == 2 else 4
    raw = zlib.decompress(b"".join(d for k, d in chunks if k == b"IDAT"))
    rows, prev, stride = [], bytearray(w * ch), w * ch
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - ch] if i >= ch else 0
            b, c = prev[i], prev[i - ch] if i >= ch else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return w, h, ch, rows


def share_of(png, colour, tolerance=12):
    """The share of pixels (sampled) within `tolerance` of an RGB colour."""
    w, h, ch, rows = pixels(png)
    hits = total = 0
    for y in range(0, h, 4):
        row = rows[y]
        for x in range(0, w, 4):
            r, g, b = row[x * ch:x * ch + 3]
            total += 1
            hits += abs(r - colour[0]) <= tolerance and abs(g - colour[1]) <= tolerance and abs(b - colour[2]) <= tolerance
    return hits / total


def tallest_run(png, colour, tolerance=12):
    """The most pixels of an RGB colour one above another, in columns 4 pixels apart."""
    w, h, ch, rows = pixels(png)
    best = 0
    for x in range(0, w, 4):
        run = 0
        for y in range(h):
            r, g, b = rows[y][x * ch:x * ch + 3]
            near = abs(r - colour[0]) <= tolerance and abs(g - colour[1]) <= tolerance and abs(b - colour[2]) <= tolerance
            run = run + 1 if near else 0
            best = max(best, run)
    return best


def changed_share(png_a, png_b, tolerance=30):
    """The share of pixels (sampled) that differ between two screenshots of one size."""
    w, h, ch, rows_a = pixels(png_a)
    _, _, _, rows_b = pixels(png_b)
    changed = total = 0
    for y in range(0, h, 4):
        for x in range(0, w, 4):
            a, b = rows_a[y][x * ch:x * ch + 3], rows_b[y][x * ch:x * ch + 3]
            total += 1
            changed += max(abs(p - q) for p, q in zip(a, b)) > tolerance
    return changed / total


# What a first visit fetches: the page's four files, what the browser asks for beside them,
# and what the offline worker keeps.
PAGE_FILES = ["index.html", "index.js", "index.wasm", "index.data", "manifest.webmanifest",
              "icon-192.png", "icon-512.png", "assets/privacy.html", "sw.js"]


def served(url, accept="br, gzip"):
    """The status, headers and raw body of one answer, as the server sends it."""
    request = urllib.request.Request(url, headers={"Accept-Encoding": accept})
    try:
        with urllib.request.urlopen(request) as reply:
            return reply.status, reply.headers, reply.read()
    except urllib.error.HTTPError as answer:
        return answer.code, answer.headers, answer.read()


def build_of(folder):
    """The build id of the page in a folder, as its index.html says."""
    with open(os.path.join(folder, "index.html")) as f:
        return re.search(r'name="ilavi-build" content="([0-9a-f]{16})"', f.read()).group(1)


def deploy(folder, build):
    """Makes the page in `folder` another build, `build`, as copying a new build onto the host
    does: every file that carries the old id gets the new one, each written whole (a new file
    renamed over the old) while the host serves the folder."""
    old = build_of(folder).encode()
    for name in os.listdir(folder):
        path = os.path.join(folder, name)
        if not os.path.isfile(path) or name.endswith((".br", ".gz")):
            continue
        with open(path, "rb") as f:
            data = f.read()
        if old in data:
            with open(path + ".part", "wb") as f:
                f.write(data.replace(old, build.encode()))
            os.replace(path + ".part", path)
        for suffix in (".br", ".gz"):  # the copies made ahead are of the old build
            if os.path.exists(path + suffix):
                os.remove(path + suffix)


class Cases:
    def __init__(self, keep, kept):
        self.keep = keep
        self.kept = kept  # the screenshots are asked for: the game's own pictures are copied out too
        self.server = Server()
        self.browser = None

    def fresh(self, width=1280, height=720, ratio=1, mobile=False, flags=(), profile=None):
        """A new browser, on a profile of its own or on `profile` (which the caller removes)."""
        if self.browser:
            self.browser.close()
        self.browser = Browser(width, height, flags, profile)
        page = self.browser.page
        page.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=ratio,
                  mobile=mobile)
        page.call("Emulation.setTouchEmulationEnabled", enabled=mobile, maxTouchPoints=5)
        return page

    def play(self, page, query, timeout=180):
        page.open(self.server.url + query)
        title = page.wait_for_title(["ilavi: "], timeout)
        assert title == "ilavi: ok", f"{query}: {title}; console: {page.console[-8:]}"
        return title

    def flushed(self, page):
        """Waits until every write so far is in the browser's storage."""
        page.wait_for("window.ilaviStorage && ilaviStorage.settled()", 10, "the stores' flush")

    def shot(self, page, name):
        return page.screenshot(os.path.join(self.keep, name + ".png"))

    # The cases; each in a browser of its own, with empty stores.

    def test_the_menu_is_drawn(self):
        page = self.fresh()
        self.play(page, "?script=web_menu.script")
        png = self.shot(page, "menu-1280x720")
        # The start buttons' orange and the dark glass of the cards, not a blank canvas.
        assert share_of(png, (0xE0, 0x89, 0x2F)) > 0.02, "no start buttons on the screen"
        assert share_of(png, (0x12, 0x34, 0x56), 4) < 0.5, "the canvas is bare"

    def test_a_quick_touch_on_kolay_starts_a_round_with_nothing_chosen(self):
        page = self.fresh()
        page.open(self.server.url + "?script=web_touch.script")
        page.wait_for("window.Module && Module.calledRun", 60, "the game to start")
        page.tap(354, 344)  # Kolay on the 1280x720 menu: press and release back to back
        time.sleep(1.5)  # the round's opening animation; the checks are the script's
        page.tap(1164, 672)  # OK: nothing chosen, so no verdict
        title = page.wait_for_title(["ilavi: "], 60)
        self.shot(page, "round-after-touch")
        assert title == "ilavi: ok", title

    def test_two_fingers_spread_zoom_the_map_and_one_drags_it(self):
        page = self.fresh(844, 390, 3, True)
        page.open(self.server.url + "?script=web_pinch.script")
        page.wait_for("window.Module && Module.calledRun", 60, "the game to start")
        time.sleep(2)  # into the explorer; the checks are the script's
        page.touch("touchStart", [(372, 200), (472, 200)])
        for d in range(100, 500, 10):
            page.touch("touchMove", [(422 - d / 2, 200), (422 + d / 2, 200)])
            time.sleep(1 / 60)
        page.touch("touchEnd", [])
        page.touch("touchStart", [(300, 200)])
        for x in range(300, 600, 10):
            page.touch("touchMove", [(x, 200)])
            time.sleep(1 / 60)
        page.touch("touchEnd", [])
        title = page.wait_for_title(["ilavi: "], 60)
        assert title == "ilavi: ok", title

    def test_one_finger_drags_the_zoomed_in_map(self):
        page = self.fresh(844, 390, 3, True)
        page.open(self.server.url + "?script=web_pan.script")
        page.wait_for("window.FS && FS.analyzePath('/zoomed.bmp').exists", 60, "the zoomed-in map")
        page.touch("touchStart", [(300, 200)])
        for x in range(320, 620, 20):
            page.evaluate("new Promise(r => requestAnimationFrame(r))")  # a move a frame, as a finger
            page.touch("touchMove", [(x, 200)])
        page.touch("touchEnd", [])
        title = page.wait_for_title(["ilavi: "], 60)
        assert title == "ilavi: ok", title

    def test_a_finger_held_on_the_map_shows_the_loupe_and_its_lift_taps_yalova(self):
        page = self.fresh(844, 390, 3, True)
        page.open(self.server.url + "?script=web_loupe.script")
        page.wait_for("window.Module && Module.calledRun", 60, "the game to start")
        time.sleep(2)  # into the explorer; the checks are the script's
        plain = self.shot(page, "loupe-phone-before")
        page.touch("touchStart", [(240, 140)])  # on Bursa, just south of Yalova
        time.sleep(0.6)
        held = self.shot(page, "loupe-phone")
        for step in range(1, 5):
            page.evaluate("new Promise(r => requestAnimationFrame(r))")  # a move a frame, as a finger
            page.touch("touchMove", [(240 - 7 * step / 4, 140 - 11 * step / 4)])
        page.touch("touchEnd", [])
        title = page.wait_for_title(["ilavi: "], 60)
        assert title == "ilavi: ok", title
        # The loupe covers about 3 % of the phone's page; nothing else moves on it.
        assert changed_share(plain, held) > 0.01, "no loupe on the page"

    def test_a_browser_without_webassembly_or_drawing_is_told_so_in_turkish(self):
        for lacking, said in (("delete window.WebAssembly", "WebAssembly desteği yok"),
                              ("HTMLCanvasElement.prototype.getContext = () => null", "çizim (WebGL ya da 2D tuval)")):
            page = self.fresh()
            page.call("Page.addScriptToEvaluateOnNewDocument", source=lacking)  # before the page runs
            page.open(self.server.url + "?script=web_menu.script")
            title = page.wait_for_title(["ilavi: "], 30)
            assert title.startswith("ilavi: failed: this browser has no"), f"{lacking}: {title}"
            shown = page.evaluate("(p => getComputedStyle(p).display + ' ' + p.textContent)(problem)")
            assert shown.startswith("flex ") and said in shown, f"{lacking}: the page says {shown!r}"
        self.shot(page, "no-drawing")

    def test_a_browser_without_webgl_plays_on_a_2d_canvas(self):
        page = self.fresh(flags=["--disable-3d-apis"])
        page.open("about:blank")
        assert not page.evaluate("!!document.createElement('canvas').getContext('webgl')"), "WebGL is still there"
        self.play(page, "?script=web_round.script")
        png = self.shot(page, "round-without-webgl")
        assert share_of(png, (0xF2, 0xE6, 0xC9)) > 0.1, "no map on the screen"

    def test_sound_waits_for_the_first_touch_and_the_setting_silences_it(self):
        # Chromium's own rule for pages, as a player's browser keeps it: audio starts on a gesture.
        audio = "window.Module && Module.SDL2 && Module.SDL2.audioContext"
        for sound in ("on", "off"):
            page = self.fresh(flags=["--autoplay-policy=document-user-activation-required"])
            if sound == "off":
                self.play(page, "?script=web_sound_off.script")
                self.flushed(page)
            self.play(page, "?script=web_sound.script")
            if sound == "off":
                page.tap(640, 700)
                page.evaluate("new Promise(r => requestAnimationFrame(r))")
                assert not page.evaluate(audio), "the sound is off, yet the game opened the browser's audio"
                continue
            assert page.evaluate(audio + ".state") == "suspended", "audio ran before any gesture"
            page.tap(640, 700)
            page.wait_for(audio + ".state === 'running'", 10, "the audio to run after the first touch")

    def test_the_browsers_back_is_the_games_back_key_and_leaves_the_page_from_the_menu(self):
        page = self.fresh()  # on about:blank: the page the browser's back returns to
        page.open(self.server.url + "?script=web_back.script")
        # On the menu again, with no entry of the page's own on top of the history.
        on_menu = "ilaviPage.backLeaves === true && !(history.state && history.state.ilavi)"
        length = None
        for screen, went in (("explorer", "went-back"), ("settings", "went-back-again")):
            page.wait_for(f"window.FS && FS.analyzePath('/{screen}.bmp').exists", 60, f"the {screen}")
            assert page.evaluate("ilaviPage.backLeaves") is False, f"the {screen}: the page was told back leaves"
            length = length or page.evaluate("history.length")
            page.evaluate("history.back()")
            page.wait_for(on_menu, 10, f"the menu after a back from the {screen}")
            page.evaluate(f"FS.writeFile('/{went}', '')")
        title = page.wait_for_title(["ilavi: "], 60)
        assert title == "ilavi: ok", title
        assert page.evaluate("history.length") == length, "the page's entries pile up in the history"
        page.evaluate("history.back()")
        page.wait_for("location.href === 'about:blank'", 10, "the page before the game, after a back on the menu")

    def test_a_tap_on_a_phone_takes_the_page_to_full_screen_and_again_after_leaving_it(self):
        page = self.fresh(844, 390, 3, True)
        self.play(page, "?script=web_menu.script")
        assert not page.evaluate("!!document.fullscreenElement"), "full screen before any tap"
        for tap in ("the first tap", "a tap after leaving full screen"):
            page.tap(422, 12)  # over the menu's title, where a tap does nothing in the game
            page.wait_for("!!document.fullscreenElement", 10, f"full screen after {tap}")
            page.evaluate("document.exitFullscreen()")
            page.wait_for("!document.fullscreenElement", 10, "the page out of full screen")
        # A desktop's mouse leaves the page in its window.
        page = self.fresh()
        self.play(page, "?script=web_menu.script")
        for kind in ("mousePressed", "mouseReleased"):
            page.call("Input.dispatchMouseEvent", type=kind, x=640, y=12, button="left", clickCount=1)
        page.evaluate(FRAMES + "(2)")
        assert not page.evaluate("!!document.fullscreenElement"), "a desktop's click took the page to full screen"

    def test_the_clocks_stand_still_while_the_phone_is_upright_or_the_page_hidden(self):
        # The scripts check the clocks and the pause panel; here the phone turns and the page hides.
        def turn(upright):
            w, h = (390, 844) if upright else (844, 390)
            page.call("Emulation.setDeviceMetricsOverride", width=w, height=h, deviceScaleFactor=3, mobile=True,
                      screenOrientation={"type": "portraitPrimary", "angle": 0} if upright
                      else {"type": "landscapePrimary", "angle": 90})

        for mode in ("find", "elimination"):
            page = self.fresh(844, 390, 3, True)
            page.open(self.server.url + f"?script=web_pause_{mode}.script")
            page.wait_for("window.FS && FS.analyzePath('/playing.bmp').exists", 60, "the round to run")
            turn(True)
            page.wait_for("ilaviPage.covered", 10, "the turn hint over the game")
            page.evaluate(FRAMES + "(120)")  # the game goes on drawing behind the hint
            self.shot(page, f"pause-upright-{mode}")
            turn(False)
            page.wait_for("!ilaviPage.covered", 10, "the turn hint gone")
            page.evaluate(FRAMES + "(2)")
            page.evaluate("FS.writeFile('/turned-back', '')")

            page.wait_for("FS.analyzePath('/playing-again.bmp').exists", 60, "the round to run again")
            window = page.call("Browser.getWindowForTarget")["windowId"]
            page.call("Browser.setWindowBounds", windowId=window, bounds={"windowState": "minimized"})
            page.wait_for("document.hidden", 10, "the page hidden")
            time.sleep(4)  # a hidden page runs no frames to wait for: this is the time away itself
            page.call("Browser.setWindowBounds", windowId=window, bounds={"windowState": "normal"})
            page.wait_for("!document.hidden", 10, "the page shown again")
            page.evaluate(FRAMES + "(2)")
            page.evaluate("FS.writeFile('/shown-again', '')")
            title = page.wait_for_title(["ilavi: "], 60)
            self.shot(page, f"pause-after-hidden-{mode}")
            assert title == "ilavi: ok", f"{mode}: {title}; console: {page.console[-8:]}"

    def test_the_stores_are_asked_to_persist_once_the_first_game_is_over(self):
        page = self.fresh()
        page.call("Page.addScriptToEvaluateOnNewDocument", source=(
            "window.persistAsked = 0; navigator.storage.persisted = () => Promise.resolve(false);"
            "navigator.storage.persist = () => (++window.persistAsked, Promise.resolve(false));"))
        self.play(page, "?script=web_round.script")
        assert page.evaluate("persistAsked") == 0, "asked before any game was over"
        self.play(page, "?script=find_easy.script&seed=3")
        page.wait_for("persistAsked > 0", 10, "the request to keep the stores")
        assert page.evaluate("persistAsked") == 1

    def test_a_preference_and_a_record_survive_a_reload(self):
        page = self.fresh()
        self.play(page, "?script=web_name_set.script")
        self.flushed(page)
        self.play(page, "?script=web_name_kept.script")
        self.play(page, "?script=find_easy.script&seed=3")
        self.flushed(page)
        self.play(page, "?script=web_record_kept.script")

    # What the page promises of its stores (platform/web/page/stores.js): a write survives the
    # browser killed 50 ms after it, whole.
    def written_then(self, page, shot, cue, ms, then=""):
        """Once the script has drawn `shot`, gives it its `cue` and returns `ms` ms after the first
        write to the stores that follows (a newer file time in /data), having run the JavaScript
        `then`."""
        page.wait_for(f"window.FS && FS.analyzePath('/{shot}').exists", 120, shot)
        return page.evaluate(f"""new Promise(done => {{
            const latest = () => Math.max(0, ...FS.readdir('/data').filter(n => n[0] !== '.')
                .map(n => FS.stat('/data/' + n).mtime.getTime()));
            const before = latest();
            FS.writeFile('/{cue}', '');
            (function look() {{
                const at = latest();
                if (at === before) return setTimeout(look, 1);
                setTimeout(() => {{ done(Date.now() - at); {then} }}, {ms} - (Date.now() - at));
            }})();
        }})""")

    def whole(self, page):
        """Asserts that no store was found unreadable and moved aside."""
        aside = page.evaluate("FS.readdir('/data').filter(n => n.includes('.corrupt-'))")
        assert not aside, f"a store was torn: {aside}"

    def test_a_rename_survives_leaving_the_page_30_ms_later_and_closing_the_browser(self):
        profile = tempfile.mkdtemp(prefix="ilavi-chromium-")
        try:
            page = self.fresh(profile=profile)
            page.open(self.server.url + "?script=web_rename_on_cue.script")
            try:
                self.written_then(page, "typing.bmp", "rename-now", 30, "location.href = 'about:blank';")
            except RuntimeError as gone:  # the answer may not outrun the navigation
                assert "navigated" in str(gone), gone
            page.wait_for("location.href === 'about:blank'", 10, "the page left")
            self.browser.quit()
            page = self.fresh(profile=profile)
            self.play(page, "?script=web_name_kept.script")
            self.whole(page)
        finally:
            shutil.rmtree(profile, ignore_errors=True)

    def a_games_end_is_kept_with_the_browser_killed(self, ms):
        """Whether a perfect game's record is on the menu after the browser was killed `ms` ms
        after the game's end wrote it."""
        with open(os.path.join(ROOT, "tests", "scripts", "find_easy.script")) as f:
            game = f.read()
        assert "tap endGameButton" in game
        with open(os.path.join(WEB, "web_end_on_cue.script"), "w") as f:
            f.write(game.replace("tap endGameButton", "screenshot answered.bmp\nwait-file end-now\ntap endGameButton"))
        profile = tempfile.mkdtemp(prefix="ilavi-chromium-")
        try:
            page = self.fresh(profile=profile)
            page.open(self.server.url + "?script=web_end_on_cue.script&seed=3")
            self.written_then(page, "answered.bmp", "end-now", ms)
            self.browser.kill()
            page = self.fresh(profile=profile)
            page.open(self.server.url + "?script=web_record_kept.script")
            kept = page.wait_for_title(["ilavi: "], 120) == "ilavi: ok"
            self.whole(page)
            return kept
        finally:
            shutil.rmtree(profile, ignore_errors=True)

    def test_a_games_end_survives_the_browser_killed_50_ms_later(self):
        for round in range(3):
            assert self.a_games_end_is_kept_with_the_browser_killed(50), f"round {round + 1}: the record was lost"

    def test_an_unreadable_store_is_moved_aside_and_the_game_starts(self):
        page = self.fresh()
        self.play(page, "?script=web_menu.script")
        self.flushed(page)
        page.evaluate("FS.writeFile('/data/prefs.sqlite', 'not a store '.repeat(400))")
        self.flushed(page)
        self.play(page, "?script=web_menu.script")
        kept = page.evaluate("FS.readdir('/data').filter(n => /^prefs[.]sqlite[.]corrupt-[0-9-]+$/.test(n)).length")
        assert kept == 1, f"the unreadable store was not moved aside: {page.evaluate('FS.readdir(`/data`)')}"

    def test_a_record_made_while_the_service_is_down_arrives_after_a_reload(self):
        token = "tok-" + os.urandom(12).hex()
        service = StandIn(token).start()
        service.stop()  # down: the port is known and refuses connections
        config = os.path.join(WEB, "config.json")
        with open(config, "w") as f:
            json.dump({"databaseUrl": service.url, "databaseAuth": token}, f)
        try:
            page = self.fresh()
            self.play(page, "?script=find_easy.script&seed=3")
            self.flushed(page)
            service.start()
            self.play(page, "?script=web_menu.script")
            deadline = time.monotonic() + 30
            while not service.writes() and time.monotonic() < deadline:
                page.evaluate("1")  # keeps the page's console read
                time.sleep(0.1)
            writes = service.writes()
            assert len(writes) == 1, f"{len(writes)} writes arrived; console: {page.console[-8:]}"
            record = json.loads(writes[0]["body"])
            assert record["score"] == 10 and record["username"], record
            assert urllib.parse.unquote(writes[0]["path"]).startswith("/Bul: Şehir Adı (Kolay)/"), writes[0]
            # The stand-in's preflight allows Content-Type alone, as the hosted database's does:
            # the write went through it, with the token as auth= in its query.
            assert any(r["method"] == "OPTIONS" for r in service.requests), "no preflight: not the page's fetch"
            for r in service.requests:
                if r["method"] == "OPTIONS":
                    continue
                query = urllib.parse.parse_qs(urllib.parse.urlsplit(r["path"]).query)
                assert query.get("auth") == [token] and not r["authorization"], f"{r['method']} {r['status']}"
            # The browser's own lines on failed requests name their address, auth= and all (the
            # token any visitor fetches in config.json); the page and the game never show it.
            shown = page.evaluate("document.title + document.body.innerText + location.href")
            for seen in [c for c in page.console if not c.startswith("network: ")] + [shown]:
                assert token not in seen, f"the token reached the page or the game's console: {seen}"
        finally:
            os.remove(config)
            service.stop()

    def test_a_wrong_config_json_plays_with_the_pages_own_leaderboard_and_says_why(self):
        # Each is a host's mistake; the page is served beside the board, which the page must not
        # fall back to either: the game starts, keeps its leaderboard in the page and names the
        # problem on the menu and on the leaderboard.
        cases = (('{"databaseUrl": "http://example.com"}', "databaseUrl https kullanmıyor"),
                 ('{"databaseUrl": "file:///etc/passwd"}', "databaseUrl https:// ile başlamıyor"),
                 ('{"databaseUrl": "https://db.example/ilavi?x=1"}', "databaseUrl soru işareti"),
                 ('{"databaseUrl": "https://db.example", ', "geçerli bir JSON değil"),
                 ('{"databaseUrl": 5, "databaseAuth": "tok"}', "databaseUrl bir metin değil"),
                 ('["https://db.example"]', "bir JSON nesnesi değil"))
        config, script = os.path.join(WEB, "config.json"), os.path.join(WEB, "web_config_case.script")
        page = self.fresh()
        try:
            for text, why in cases:
                with open(config, "w") as f:
                    f.write(text)
                with open(script, "w") as f:
                    f.write("frames 3\n"
                            "expect-active mainMenuPanel/refusalNoticeHolder/refusalNotice true\n"
                            f"expect-contains mainMenuPanel/refusalNoticeHolder/refusalNotice config.json: {why}\n"
                            "expect-contains mainMenuPanel/refusalNoticeHolder/refusalNotice Liderlik tablosu bu cihazda\n"
                            "tap leaderboardButton\nwait 2\n"
                            "expect-text leaderboardList/loadingText Henüz kayıt yok\n"
                            "expect-active panelLeaderboard/refusalNoticeHolder/refusalNotice true\n"
                            f"expect-contains panelLeaderboard/refusalNoticeHolder/refusalNotice {why}\n")
                page.open(self.server.url + "?script=web_config_case.script")
                title = page.wait_for_title(["ilavi: "], 60)
                assert title == "ilavi: ok", f"{text}: {title}; console: {page.console[-8:]}"
            self.shot(page, "config-notice-leaderboard")
        finally:
            os.remove(config)
            os.remove(script)

    def test_the_offline_copy_keeps_no_token_and_forgets_a_config_the_host_dropped(self):
        token = "tok-" + os.urandom(12).hex()
        service = StandIn(token).start()
        config = os.path.join(WEB, "config.json")
        with open(config, "w") as f:
            json.dump({"databaseUrl": service.url, "databaseAuth": token}, f)
        kept = ("caches.keys().then(n => Promise.all(n.map(k => caches.open(k).then(c => c.match('config.json')))))"
                ".then(found => Promise.all(found.filter(r => r).map(r => r.text())))")
        given = "FS.readFile('/config.json', {encoding: 'utf8'})"
        profile = tempfile.mkdtemp(prefix="ilavi-chromium-")
        try:
            page = self.fresh(profile=profile)
            self.play(page, "?script=web_menu.script")
            page.wait_for("navigator.serviceWorker.ready.then(r => r.active.state === 'activated')", 30,
                          "the offline worker")
            self.play(page, "?script=web_menu.script&seed=1")
            assert page.evaluate("!!navigator.serviceWorker.controller"), "config.json did not come through the worker"
            assert token in page.evaluate(given), "the game was not given the token"
            assert [json.loads(k) for k in page.evaluate(kept)] == [{"databaseUrl": service.url}], page.evaluate(kept)
            # Offline the game still knows its service, not the token.
            self.server.stop()
            try:
                self.play(page, "?script=web_menu.script&seed=2")
                assert json.loads(page.evaluate(given)) == {"databaseUrl": service.url}, page.evaluate(given)
            finally:
                self.server.start()
            os.remove(config)
            self.play(page, "?script=web_menu.script&seed=3")
            assert page.evaluate(kept) == [], "a config.json the host no longer has is kept"
            self.browser.quit()
            for folder, _, files in os.walk(profile):
                for name in files:
                    with open(os.path.join(folder, name), "rb") as f:
                        assert token.encode() not in f.read(), f"the token is kept in {os.path.join(folder, name)}"
        finally:
            if os.path.exists(config):
                os.remove(config)
            service.stop()
            shutil.rmtree(profile, ignore_errors=True)

    def test_the_page_on_its_own_origin_keeps_its_leaderboard_at_board(self):
        # No config.json: the page finds the board beside it, at <origin>/board, over plain
        # http, and a perfect game's record goes there with the device's secret in its header.
        board = StandIn(board=True, web=WEB).start()
        try:
            page = self.fresh()
            page.open(board.origin + "/?script=find_easy.script&seed=3")
            title = page.wait_for_title(["ilavi: "], 180)
            assert title == "ilavi: ok", f"{title}; console: {page.console[-8:]}"
            deadline = time.monotonic() + 30
            while not board.writes() and time.monotonic() < deadline:
                page.evaluate("1")  # keeps the page's console read
                time.sleep(0.1)
            writes = board.writes()
            assert len(writes) == 1, f"{len(writes)} writes reached the board; console: {page.console[-8:]}"
            path = urllib.parse.unquote(writes[0]["path"])
            assert path.startswith("/board/Bul: Şehir Adı (Kolay)/"), path
            key = path.split("/")[3].split(".json")[0]
            record = board.tree["Bul: Şehir Adı (Kolay)"][key]
            assert record["score"] == 10 and record["username"], record
            secret = writes[0]["secret"]
            assert len(secret) == 43 and all(c.isalnum() or c in "-_" for c in secret), "not the device's secret"
            assert board.secrets[key] == secret
            reads = [r for r in board.requests if r["method"] == "GET" and "orderBy" in r["path"]]
            assert reads and all(r["path"].startswith("/board/") for r in reads), "the leaderboard was not read there"
            assert all(not r["secret"] for r in board.requests if r["method"] == "GET"), "a read carried the secret"
            shown = page.evaluate("document.title + document.body.innerText + location.href")
            for seen in [r["path"] for r in board.requests] + page.console + [shown]:
                assert secret not in seen, f"the secret in an address, the console or the page: {seen}"
        finally:
            board.stop()

    def test_the_page_waits_as_long_as_the_boards_retry_after_asks(self):
        # One write a minute per player: the rename after the game's record meets 429 with a
        # Retry-After of 3 s, and the next try comes no sooner, though the backoff alone would
        # try again after 1 s.
        board = StandIn(board=True, web=WEB, writes_per_minute=1, retry_after=3).start()
        try:
            page = self.fresh()
            for script in ("find_easy.script&seed=3", "web_name_set.script"):
                page.open(board.origin + "/?script=" + script)
                title = page.wait_for_title(["ilavi: "], 180)
                assert title == "ilavi: ok", f"{script}: {title}; console: {page.console[-8:]}"
            deadline = time.monotonic() + 30
            while len([w for w in board.writes() if w["status"] == 429]) < 2 and time.monotonic() < deadline:
                page.evaluate("1")  # keeps the page's console read
                time.sleep(0.1)
            limited = [w for w in board.writes() if w["status"] == 429]
            assert len(limited) >= 2, f"{[(w['status'], w['at']) for w in board.writes()]}"
            gap = limited[1]["at"] - limited[0]["at"]
            assert gap >= 3, f"tried again after {gap:.2f} s, sooner than the 3 s asked"
            assert json.loads(limited[0]["body"])["username"] == "Deniz", limited[0]["body"]
        finally:
            board.stop()

    def test_a_perfect_game_is_on_another_profiles_leaderboard(self):
        # The page and the real board on one origin, as ./play --web serves them: a perfect
        # game on one browser profile reaches the board and is listed on another profile's
        # leaderboard screen.
        self.server.empty_board()
        page = self.fresh()
        self.play(page, "?script=find_easy.script&seed=3")
        top = self.server.url + "board/" + urllib.parse.quote("Bul: Şehir Adı (Kolay)") + \
            ".json?orderBy=%22time%22&limitToFirst=100"
        deadline, records = time.monotonic() + 30, None
        while not records and time.monotonic() < deadline:
            with urllib.request.urlopen(top) as reply:
                records = json.load(reply)
            page.evaluate("1")  # keeps the page's console read
            time.sleep(0.1)
        assert records and len(records) == 1, f"the board holds {records}; console: {page.console[-8:]}"
        record = next(iter(records.values()))
        assert record["score"] == 10, record
        # The daily board's read, highest scores first, finds it too.
        with urllib.request.urlopen(top.replace("%22time%22&limitToFirst", "%22score%22&limitToLast")) as reply:
            assert json.load(reply) == records
        self.play(self.fresh(), "?script=web_board_listed.script")

    def test_the_stand_in_orders_and_cuts_a_read_as_the_service_does(self):
        # No page here: the hosted database's stand-in that the other cases read through.
        stand_in = StandIn(token="t").start()
        try:
            stand_in.tree["day"] = {"-c": {"score": 10}, "-a": {"score": 10}, "-b": {"score": 10},
                                    "-d": {"score": 9.5}, "-e": {"score": "10"}, "-f": {"time": 1},
                                    "-g": {"score": True}}

            def read(query):
                try:
                    with urllib.request.urlopen(stand_in.url + "/day.json?auth=t&" + query) as reply:
                        return reply.status, json.load(reply)
                except urllib.error.HTTPError as refused:
                    return refused.code, json.load(refused)

            # The last of the order, ties at the limit by key; the reply's own order means nothing.
            status, last = read("orderBy=%22score%22&limitToLast=3")
            assert status == 200 and sorted(last) == ["-b", "-c", "-e"], (status, last)
            status, first = read("orderBy=%22score%22&limitToFirst=3")
            assert status == 200 and sorted(first) == ["-d", "-f", "-g"], (status, first)
            assert len(read("orderBy=%22score%22&limitToLast=100")[1]) == 7
            for refused in ("limitToLast=3", "orderBy=%22score%22&limitToFirst=3&limitToLast=3",
                            "orderBy=%22score%22&limitToLast=0", "orderBy=score&limitToLast=3"):
                status, body = read(refused)
                assert status == 400 and "error" in body, (refused, status, body)
        finally:
            stand_in.stop()

    def test_a_second_tab_waits_until_the_first_is_closed(self):
        # A game played in the first tab while the second waits is in the stores the second
        # reads once its turn comes.
        page = self.fresh()
        page.open(self.server.url + "?script=find_easy.script&seed=3")
        page.wait_for("window.ilaviFirstFrameAt", 60, "the first tab's game")
        # Behind the first, which stays in view: a hidden page's game pauses.
        target = page.call("Target.createTarget", url=self.server.url + "?script=web_record_kept.script",
                           background=True)["targetId"]
        second = Page(self.browser.port, target)
        second.wait_for("getComputedStyle(document.getElementById('problem')).display === 'flex'", 30,
                        "the second tab's note")
        assert "başka bir sekmede" in second.evaluate("document.getElementById('problem').textContent")
        assert page.wait_for_title(["ilavi: "], 180) == "ilavi: ok", page.title()
        self.flushed(page)
        assert not second.evaluate("!!(window.Module && Module.calledRun)"), "two games on one store"
        second.call("Target.closeTarget", targetId=page.target_id)
        assert second.wait_for_title(["ilavi: "], 60) == "ilavi: ok", second.title()
        assert second.evaluate("getComputedStyle(document.getElementById('problem')).display") == "none"

    # A phone on a class's network opens the page over plain http by the machine's name: no
    # secure context, so no Web Locks, offline worker or cache. Here a name mapped to loopback.
    def insecure(self):
        """A fresh browser and the page's address by a name that is no secure context."""
        page = self.fresh(flags=["--host-resolver-rules=MAP ilavi-class.test 127.0.0.1"])
        return page, self.server.url.replace("127.0.0.1", "ilavi-class.test")

    NOT_INSTALLABLE = "(n => getComputedStyle(n).display + '|' + n.textContent)(document.getElementById('insecure'))"

    def test_a_page_that_is_no_secure_context_plays_and_says_once_it_cannot_be_installed(self):
        page, url = self.insecure()
        page.open(url + "?script=find_easy.script&seed=3")
        page.wait_for("window.ilaviFirstFrameAt", 60, "the first frame")
        lacking = page.evaluate("[isSecureContext, !!navigator.locks, 'serviceWorker' in navigator,"
                                " 'caches' in window]")
        assert lacking == [False] * 4, f"a secure context after all: {lacking}"
        said = page.wait_for(f"{self.NOT_INSTALLABLE}.startsWith('block|') && {self.NOT_INSTALLABLE}", 10,
                             "the notice that the page cannot be installed here")
        assert "uygulama olarak kurulamaz" in said and "çevrimdışı oynanamaz" in said, said
        assert page.wait_for_title(["ilavi: "], 180) == "ilavi: ok", page.title()
        self.flushed(page)
        # The record is kept there too, and the notice is not said again.
        page.open(url + "?script=web_record_kept.script")
        assert page.wait_for_title(["ilavi: "], 60) == "ilavi: ok", page.title()
        assert page.evaluate(self.NOT_INSTALLABLE).startswith("none|"), "the notice came again"
        faults = [m for m in page.console if m.startswith("exception") or "no cache" in m]
        assert not faults, faults

    def test_two_tabs_without_web_locks_take_turns_and_a_crashed_tabs_turn_lapses(self):
        first, url = self.insecure()
        game = url + "?script=web_menu.script"
        first.open(game)
        assert first.wait_for_title(["ilavi: "], 60) == "ilavi: ok", first.title()
        note = "(p => getComputedStyle(p).display === 'flex' && p.textContent)(document.getElementById('problem'))"
        waits = "!(window.Module && Module.calledRun)"
        second = self.browser.another_tab(game)
        said = second.wait_for(note, 30, "the second tab's note")
        assert said.startswith("İl Avı başka bir sekmede açık."), said
        # Longer than a crashed holder's turn lasts: the first still holds its stores.
        second.wait_for("performance.now() > 8000", 20, "eight seconds of the second tab")
        assert second.evaluate(waits), "two games on one store"
        second.call("Target.closeTarget", targetId=first.target_id)
        assert second.wait_for_title(["ilavi: "], 60) == "ilavi: ok", second.title()
        assert not second.evaluate(note), "the note stays over the game"
        # A holder that crashes says nothing: its turn lapses.
        third = self.browser.another_tab(game, second)
        third.wait_for(note, 30, "the third tab's note")
        assert third.evaluate(waits), "two games on one store"
        second.send("Page.crash")
        assert third.wait_for_title(["ilavi: "], 60) == "ilavi: ok", third.title()

    # The daily tour's ten of three dates, as the desktop's test fixes them (DailyDrawTest,
    # TheDrawIsAPureFunctionOfTheDate): the page's own build must draw the same.
    DAILY_DRAWS = {
        "2026-12-30": "65 73 05 34 52 25 38 40 67 03",
        "2027-01-01": "63 23 45 19 38 52 54 08 42 25",
        "2028-02-29": "07 50 56 20 48 32 38 27 34 22",
    }

    def test_the_page_draws_the_days_ten_as_the_desktop_does(self):
        lines = [f"expect-daily-draw {day} {plates}" for day, plates in self.DAILY_DRAWS.items()]
        # And the page's tour plays that day's first province first: 65 is Van.
        lines += ["clock 2026-12-30T10:00:00Z", "frames 5", "tap startDaily", "wait 0.5",
                  "expect-text cityText Bul: Van"]
        script = os.path.join(WEB, "web_daily_draw.script")
        with open(script, "w") as f:
            f.write("\n".join(lines) + "\n")
        try:
            self.play(self.fresh(), "?script=web_daily_draw.script")
        finally:
            os.remove(script)

    def test_a_whole_elimination_game_by_script(self):
        page = self.fresh()
        self.play(page, "?script=elimination_names.script&seed=3", 300)

    def test_a_second_visit_plays_offline(self):
        page = self.fresh()
        self.play(page, "?script=find_easy.script&seed=3")
        page.wait_for("navigator.serviceWorker.controller !== null || "
                      "navigator.serviceWorker.ready.then(r => !!r.active)", 30, "the offline worker")
        self.server.stop()
        try:
            self.play(page, "?script=find_easy.script&seed=4")
        finally:
            self.server.start()

    # Paylaş on the find game's end panel at a phone's size (844x390), and what it hands over:
    # the game on one line, the page's own address (no query) on the next.
    SHARE_BUTTON = (320, 338)
    SHARED = r"İl Avı · Bul: Şehir Adı \(Kolay\) · 10/10 · \d\d:\d\d\.\d\d\n"

    def test_paylas_hands_the_result_to_the_share_sheet_else_to_the_clipboard(self):
        # Each way a browser may offer, set before the page loads: a share sheet (a double of
        # navigator.share that notes each text and whether the player's tap was being handled)
        # that takes the text or that the player closes; no sheet, so the Clipboard API; and a
        # page with neither (no secure context), so a hidden box copied from. The clipboard is
        # read back with the reader the page had.
        sheet = ("window.ilaviSheet = []; Object.defineProperty(navigator, 'share', {configurable: true, value: "
                 "function (data) { ilaviSheet.push([data.text, navigator.userActivation.isActive]); return %s; }});")
        no_sheet = ("window.ilaviRead = navigator.clipboard.readText.bind(navigator.clipboard);"
                    "Object.defineProperty(Navigator.prototype, 'share', {configurable: true, value: undefined});")
        no_api = no_sheet + "Object.defineProperty(Navigator.prototype, 'clipboard', {configurable: true, value: undefined});"
        with open(os.path.join(ROOT, "tests", "scripts", "find_easy.script")) as f:
            game = f.read()
        for name, setup, word in (("sheet", sheet % "Promise.resolve()", None),
                                  ("closed", sheet % "Promise.reject(new DOMException('closed', 'AbortError'))", None),
                                  ("clipboard", no_sheet, "Kopyalandı"),
                                  ("box", no_api, "Kopyalandı")):
            script = f"web_share_{name}.script"
            with open(os.path.join(WEB, script), "w") as f:
                f.write(game + "screenshot share-end.bmp\nwait-file shared\nframes 2\n" +
                        (f"expect-text shareStatus {word}\n" if word else "expect-active shareStatus false\n"))
            page = self.fresh(844, 390, 3, True)
            page.call("Emulation.setFocusEmulationEnabled", enabled=True)
            page.call("Browser.grantPermissions", origin=self.server.url.rstrip("/"),
                      permissions=["clipboardReadWrite", "clipboardSanitizedWrite"])
            page.call("Page.addScriptToEvaluateOnNewDocument", source=setup)
            page.open(self.server.url + f"?script={script}&seed=3")
            page.wait_for("window.FS && FS.analyzePath('/share-end.bmp').exists", 120, f"{name}: the end panel")
            page.tap(*self.SHARE_BUTTON)
            if "ilaviSheet" in setup:
                calls = page.wait_for("ilaviSheet.length && ilaviSheet", 10, f"{name}: the share sheet")
                assert len(calls) == 1 and calls[0][1], f"{name}: not once within the tap: {calls}"
                text = calls[0][0]
            else:
                text = page.wait_for("ilaviRead()", 10, f"{name}: the text on the clipboard")
            assert re.fullmatch(self.SHARED + re.escape(self.server.url), text), f"{name}: {text!r}"
            if name == "closed":
                assert not page.evaluate("navigator.clipboard.readText()"), "a closed sheet copied anyway"
            page.evaluate("FS.writeFile('/shared', '')")
            title = page.wait_for_title(["ilavi: "], 30)
            self.shot(page, f"share-{name}-844x390@3")
            assert title == "ilavi: ok", f"{name}: {title}; console: {page.console[-8:]}"

    # The name dialog at a phone's size: "Değiştir" at the top right of the 844x390 menu.
    CHANGE_NAME = (775, 33)

    def keyboard(self, page):
        return page.evaluate("ilaviKeyboardState()")

    def open_the_name_dialog_by_touch(self, script, before=None):
        page = self.fresh(844, 390, 3, True)
        if before:
            page.call("Page.addScriptToEvaluateOnNewDocument", source=before)
        page.open(self.server.url + "?script=" + script)
        page.wait_for("window.ilaviFirstFrameAt", 60, "the menu's first frame")
        return self.reopen_the_name_dialog(page)

    def reopen_the_name_dialog(self, page, width=844, height=390, mouse=False):
        if mouse:  # "Değiştir" at the top right of the 1280x720 menu
            for kind in ("mousePressed", "mouseReleased"):
                page.call("Input.dispatchMouseEvent", type=kind, x=1152, y=61, button="left", clickCount=1)
        else:
            page.tap(*self.CHANGE_NAME)
        state = self.keyboard(page)
        # Focused while the tap or click was handled: a phone opens its keyboard for no other focus.
        assert state["open"] and state["focused"] and state["focusedInGesture"], state
        box = page.evaluate("(r => [r.left, r.top, r.width, r.height])"
                            "(document.getElementById('ilavi-keyboard').getBoundingClientRect())")
        x, y, w, h = box
        assert w > 100 and h > 20 and 0 <= x and x + w <= width and 0 <= y and y + h <= height, box
        # A finger on the game's field lands on the box itself (its caret, its keyboard).
        assert page.evaluate(f"document.elementFromPoint({x + w / 2}, {y + h / 2}).id") == "ilavi-keyboard"
        assert page.evaluate("document.getElementById('ilavi-keyboard').maxLength") == 16, "not the field's limit"
        return page

    def enter(self, page):
        for kind in ("keyDown", "keyUp"):
            page.call("Input.dispatchKeyEvent", type=kind, key="Enter", code="Enter", windowsVirtualKeyCode=13,
                      **({"text": "\r"} if kind == "keyDown" else {}))

    def test_a_name_typed_with_a_phones_keyboard_shows_on_the_menu_and_survives_a_reload(self):
        page = self.open_the_name_dialog_by_touch("web_keyboard.script")
        page.call("Input.insertText", text="Çağrı")
        page.call("Input.insertText", text=" Şahinx")
        page.call("Input.dispatchKeyEvent", type="keyDown", key="Backspace", code="Backspace",
                  windowsVirtualKeyCode=8)  # once, in the box, not a second time by the game
        page.call("Input.dispatchKeyEvent", type="keyUp", key="Backspace", code="Backspace", windowsVirtualKeyCode=8)
        page.evaluate("new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)))")
        self.shot(page, "keyboard-dialog")
        self.enter(page)
        page.wait_for("!ilaviKeyboardState().open", 10, "the dialog to close")
        state = self.keyboard(page)
        assert not state["focused"], "the keyboard stays up after the dialog closed"
        assert page.evaluate("canvas.style.height") == "", "the game is still laid out for a keyboard"
        assert page.wait_for_title(["ilavi: "], 60) == "ilavi: ok", page.title()
        self.flushed(page)
        self.play(page, "?script=web_keyboard_kept.script")

    def test_an_input_methods_composition_ends_as_the_composed_text_only(self):
        page = self.open_the_name_dialog_by_touch("web_keyboard_ime.script")
        # A character the game refuses (a pasted tab) leaves the box as well as the field.
        page.call("Input.insertText", text="\t")
        page.wait_for("ilaviKeyboardState().value === ''", 10, "the game's text back in the box")
        for text in ("Ç", "Ça", "Çağ"):
            page.call("Input.imeSetComposition", text=text, selectionStart=len(text), selectionEnd=len(text))
            page.evaluate("new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)))")
        self.enter(page)  # Enter while composing belongs to the input method
        page.call("Input.insertText", text="Çağ")
        assert self.keyboard(page)["open"], "Enter during the composition closed the dialog"
        assert self.keyboard(page)["value"] == "Çağ", self.keyboard(page)
        self.enter(page)
        assert page.wait_for_title(["ilavi: "], 60) == "ilavi: ok", page.title()

    def test_the_name_dialog_stays_whole_above_a_phones_keyboard(self):
        # A keyboard on the lower half of the page, in the two ways browsers make room for one.
        # Most shrink the page to what is left; Safari covers it and shrinks only the visible part
        # (the visual viewport), panned down here by 40 px: a stand-in tells the page so.
        covered = ("const view = Object.assign(new EventTarget(), {offsetTop: 0, offsetLeft: 0, scale: 1});"
                   "Object.defineProperty(view, 'width', {get: () => innerWidth, configurable: true});"
                   "Object.defineProperty(view, 'height', {get: () => innerHeight, configurable: true});"
                   "Object.defineProperty(window, 'visualViewport', {value: view});")
        for way in ("shrunk", "covered"):
            page = self.open_the_name_dialog_by_touch("web_keyboard_small.script", covered if way == "covered" else None)
            page.call("Input.insertText", text="Deniz")
            if way == "shrunk":
                page.call("Emulation.setDeviceMetricsOverride", width=844, height=200, deviceScaleFactor=3, mobile=True)
                visible = (0, 200)
            else:
                page.evaluate("Object.defineProperty(visualViewport, 'height', {value: 200});"
                              "visualViewport.offsetTop = 40; visualViewport.dispatchEvent(new Event('resize'))")
                visible = (40, 240)
            page.wait_for("canvas.height === 600", 10, f"{way}: the game laid out to the page above the keyboard")
            state = self.keyboard(page)
            assert state["open"] and state["focused"], f"{way}: {state}"
            shown = page.evaluate("[canvas, document.getElementById('ilavi-keyboard')].map(e => e.getBoundingClientRect())"
                                  ".map(r => [r.top, r.bottom])")
            assert shown[0] == list(visible), f"{way}: the game is at {shown[0]}, the visible page at {visible}"
            assert visible[0] <= shown[1][0] and shown[1][1] <= visible[1], f"{way}: the field is at {shown[1]}"
            # The script checks the dialog is whole on the game's own, smaller, screen.
            assert page.wait_for_title(["ilavi: "], 60) == "ilavi: ok", f"{way}: {page.title()}"
            self.shot(page, f"keyboard-dialog-{way}")

    def test_escape_leaves_the_name_dialog_and_the_keyboard_without_a_change(self):
        page = self.open_the_name_dialog_by_touch("web_keyboard_cancel.script")
        page.call("Input.insertText", text="Yeni")
        for again in (False, True):
            for kind in ("keyDown", "keyUp"):
                page.call("Input.dispatchKeyEvent", type=kind, key="Escape", code="Escape", windowsVirtualKeyCode=27)
            page.wait_for("!ilaviKeyboardState().open", 10, "the dialog to close")
            assert not self.keyboard(page)["focused"], "the keyboard stays up after the dialog closed"
            if not again:
                # The field keeps what was typed for the next opening, and so does the box.
                self.reopen_the_name_dialog(page)
                assert self.keyboard(page)["value"] == "Yeni", self.keyboard(page)
        assert page.wait_for_title(["ilavi: "], 60) == "ilavi: ok", page.title()

    def test_a_desktop_browsers_click_opens_the_box_too(self):
        page = self.fresh()
        page.open(self.server.url + "?script=web_keyboard_mouse.script")
        page.wait_for("window.ilaviFirstFrameAt", 60, "the menu's first frame")
        self.reopen_the_name_dialog(page, 1280, 720, mouse=True)
        page.call("Input.insertText", text="Ece Su")
        self.enter(page)
        assert page.wait_for_title(["ilavi: "], 60) == "ilavi: ok", page.title()

    def test_phone_and_desktop_pages_show_every_screen_whole(self):
        # The script checks each screen's layout against the game's screen (expect-whole) and
        # pictures it; here the page is checked to give the game all of itself, crisp.
        for w, h, ratio, mobile in ((844, 390, 3, True), (390, 844, 3, True), (1280, 720, 1, False)):
            upright = h > w and mobile
            page = self.fresh(w, h, ratio, mobile)
            self.play(page, "?script=" + ("web_menu.script" if upright else "web_screens.script"))
            shown = page.evaluate("(r => [r.left, r.top, r.width, r.height, innerWidth, innerHeight, canvas.width,"
                                  " canvas.height])(canvas.getBoundingClientRect())")
            assert shown == [0, 0, w, h, w, h, w * ratio, h * ratio], f"{w}x{h}@{ratio}: the canvas is {shown}"
            turn = page.evaluate("getComputedStyle(document.getElementById('turn')).display")
            assert (turn == "flex") == upright, f"{w}x{h}: the turn hint is {turn}"
            png = self.shot(page, f"page-{w}x{h}@{ratio}")
            if upright:
                continue  # the hint covers the game
            # The last screen, the explorer, as the browser shows it: the map, not a bare page.
            assert share_of(png, (0xF2, 0xE6, 0xC9)) > 0.1, f"{w}x{h}: no map on the screen"
            for name in page.evaluate("FS.readdir('/').filter(n => n.endsWith('.png'))") if self.kept else ():
                data = page.evaluate(f"btoa(Array.from(FS.readFile('/{name}'), c => String.fromCharCode(c)).join(''))")
                with open(os.path.join(self.keep, f"{name[:-4]}-{w}x{h}@{ratio}.png"), "wb") as f:
                    f.write(base64.b64decode(data))

    def test_every_screen_is_finger_sized_on_a_phone(self):
        # The script measures the scene's own rectangles in CSS pixels (expect-touch-sizes 44 8 12)
        # on every screen, with the pixel ratio the page tells the game; the menu's picture shows
        # that ratio was the browser's: its orange start buttons are 44 CSS pixels tall.
        for w, h in ((844, 390), (915, 412)):
            page = self.fresh(w, h, 3, True)
            self.play(page, "?script=phone_sizes.script&seed=3", 300)
            shots = {}
            for name in ("menu", "find"):
                data = page.evaluate(f"btoa(Array.from(FS.readFile('/phone-{name}.png'), c => String.fromCharCode(c)).join(''))")
                shots[name] = base64.b64decode(data)
                if self.kept:
                    with open(os.path.join(self.keep, f"fingers-{name}-{w}x{h}@3.png"), "wb") as f:
                        f.write(shots[name])
            tallest = tallest_run(shots["menu"], (0xE0, 0x89, 0x2F)) / 3
            assert 44 <= tallest < 50, f"{w}x{h}: the start buttons are {tallest:.1f} CSS px tall"

    def start_page_state(self, page):
        return page.evaluate("(s => s ? s.className + '|' + getComputedStyle(s).display + '|' + s.innerText : 'gone')"
                             "(document.getElementById('start'))")

    def test_a_phone_on_a_slow_link_sees_the_turkish_start_page_at_once(self):
        page = self.fresh(844, 390, 3, True)
        page.on_a_mid_phone()
        url = self.server.url + "?script=web_menu.script"
        page.open(url)
        # A second after navigation, by the page's own clock.
        page.wait_for(f"location.href === {json.dumps(url)} && performance.now() >= 1000", 30, "a second")
        png = self.shot(page, "loading-844x390@3")
        state = self.start_page_state(page)
        assert state.startswith("|flex|") and "İl Avı" in state and "Yükleniyor…" in state, state
        assert not page.evaluate("!!window.ilaviFirstFrameAt"), "the game was already drawn: the test shows nothing"
        assert share_of(png, (0, 0, 0)) < 0.5, "the page is black"
        assert share_of(png, (0xF5, 0xF5, 0xF5), 40) > 0.003, "no text on the start page"
        assert share_of(png, (0x12, 0x34, 0x56), 6) < 0.97, "the page is bare navy"
        # The canvas shows with the game's first frame, and the start page goes.
        assert page.wait_for_title(["ilavi: "], 120) == "ilavi: ok"
        assert self.start_page_state(page) == "gone"
        png = self.shot(page, "menu-after-a-slow-start")
        assert share_of(png, (0xE0, 0x89, 0x2F)) > 0.02, "no menu after the start page"

    def test_a_first_visit_fetches_each_file_once(self):
        page = self.fresh()
        tally = NetworkTally(self.browser)
        try:
            page.open(self.server.url)
            page.wait_for("window.ilaviFirstFrameAt", 60, "the first frame")
            page.wait_for("navigator.serviceWorker.ready.then(r => !!r.active)", 30, "the offline worker")
            page.wait_for("caches.keys().then(n => n.length === 1)", 10, "the offline copy")
            deadline = time.monotonic() + 10
            while not tally.settled() and time.monotonic() < deadline:
                time.sleep(0.05)
            fetched = tally.total()
            seen = tally.by_address()
        finally:
            tally.close()
        files = sum(len(served(self.server.url + name)[2]) for name in PAGE_FILES)
        assert fetched <= 1.05 * files, (f"{fetched} bytes fetched for {files} bytes of files:\n" +
                                         "\n".join(f"{n:9d} {u}" for u, n in seen if n))
        kept = page.evaluate("caches.keys().then(n => caches.open(n[0])).then(c => c.keys())"
                             ".then(k => k.map(r => new URL(r.url).pathname.slice(1)).sort())")
        assert kept == sorted(n for n in PAGE_FILES if n != "sw.js"), f"the offline copy holds {kept}"

    def test_a_failed_download_says_so_in_turkish_and_the_retry_button_works(self):
        for name, answer in (("index.wasm", {"responseCode": 404, "body": ""}),  # not found
                             ("index.data", {"errorReason": "ConnectionReset"}),  # the connection cut
                             ("index.js", {"responseCode": 404, "body": ""})):
            fault = f"{name} {answer}"
            page = self.fresh(844, 390, 3, True)

            def refuse(params, answer=answer):
                kind = "Fetch.fulfillRequest" if "responseCode" in answer else "Fetch.failRequest"
                page.send(kind, requestId=params["requestId"], **answer)
            page.on("Fetch.requestPaused", refuse)
            page.call("Fetch.enable", patterns=[{"urlPattern": "*/" + name}])
            page.open(self.server.url + "?script=web_menu.script")
            title = page.wait_for_title(["ilavi: "], 60)
            assert title.startswith("ilavi: failed: the game did not load: ") and name in title, f"{fault}: {title}"
            state = self.start_page_state(page)
            assert state.startswith("failed|flex|") and "Oyun yüklenemedi" in state and "Yeniden dene" in state, \
                f"{fault}: {state}"
            self.shot(page, "load-failed-" + name)
            page.call("Fetch.disable")
            page.on("Fetch.requestPaused", None)
            x, y = page.evaluate("(r => [r.x + r.width / 2, r.y + r.height / 2])"
                                 "(document.getElementById('retry').getBoundingClientRect())")
            page.tap(x, y)
            assert page.wait_for_title(["ilavi: ok"], 120) == "ilavi: ok", f"{fault}: the retry did not load the game"

    def test_files_of_two_builds_reload_once_and_then_say_so(self):
        # Each file that carries the build id, in turn of another build (its id changed): the page
        # loads once more, from the network, then says in Turkish that it did not load; never a
        # blank page, never a fault of its own in the console. A page of another build (its
        # scripts are inside it) finds the game's files not of its build, whichever comes first.
        kinds = {"index.html": "text/html", "index.js": "text/javascript",
                 "index.wasm": "application/wasm", "index.data": "application/octet-stream"}
        for name, kind in kinds.items():
            page = self.fresh()
            with open(os.path.join(WEB, name), "rb") as f:
                other = f.read().replace(build_of(WEB).encode(), b"0123456789abcdef")
            page.on("Fetch.requestPaused", lambda params, other=other, kind=kind: page.send(
                "Fetch.fulfillRequest", requestId=params["requestId"], responseCode=200,
                responseHeaders=[{"name": "Content-Type", "value": kind}], body=base64.b64encode(other).decode()))
            page.call("Fetch.enable", patterns=[{"urlPattern": "*", "resourceType": "Document"} if name == "index.html"
                                                else {"urlPattern": "*/" + name}])
            page.call("Page.addScriptToEvaluateOnNewDocument",
                      source="sessionStorage.loads = String(Number(sessionStorage.loads || 0) + 1)")
            page.open(self.server.url + "?script=web_menu.script")
            title = page.wait_for_title(["ilavi: "], 60)
            blamed = [n for n in kinds if n != "index.html"] if name == "index.html" else [name]
            assert any(title.startswith(f"ilavi: failed: the game did not load: {n} is not of build") for n in blamed), \
                f"{name}: {title}"
            loads = page.evaluate("sessionStorage.loads")
            assert loads == "2", f"{name}: not one reload but {loads} loads"
            state = self.start_page_state(page)
            assert state.startswith("failed|flex|") and "Oyun yüklenemedi" in state, f"{name}: {state}"
            faults = [m for m in page.console if m.startswith("exception")]
            assert not faults, f"{name}: {faults}"
            page.call("Fetch.disable")
            page.on("Fetch.requestPaused", None)
            page.evaluate("document.getElementById('retry').click()")
            assert page.wait_for_title(["ilavi: ok"], 120) == "ilavi: ok", f"{name}: the retry did not load the game"

    # Each load of a page counted for its tab, and when the offline worker of another build took it.
    COUNTED = ("sessionStorage.loads = String(Number(sessionStorage.loads || 0) + 1);"
               "if (navigator.serviceWorker) {"
               "  const sw = navigator.serviceWorker;"
               "  sw.addEventListener('controllerchange', () => window.takenAt = performance.now());"
               "  sw.addEventListener('message', e => { if (e.data === 'loaded?') window.askedAt = performance.now(); });"
               "}")

    def visit(self, page, url):
        """Opens the page and returns the build it ran, which the page and its code agree on, after
        one load."""
        before = int(page.evaluate("(() => { try { return sessionStorage.loads || 0; } catch (e) { return 0; } })()"))
        page.open(url)
        title = page.wait_for_title(["ilavi: "], 120)
        assert title == "ilavi: ok", f"{title}; console: {page.console[-8:]}"
        ran = page.evaluate("[document.querySelector('meta[name=ilavi-build]').content, Module.ilaviBuild]")
        assert ran[0] == ran[1], f"index.html of {ran[0]} ran index.js of {ran[1]}"
        loads = int(page.evaluate("sessionStorage.loads")) - before
        assert loads == 1, f"{loads} loads for one visit"
        return ran[0]

    def test_a_deploy_during_visits_never_mixes_builds_and_the_second_visit_after_it_runs_the_new(self):
        folder = tempfile.mkdtemp(prefix="ilavi-deploy-")
        shutil.copytree(WEB, folder, dirs_exist_ok=True)
        server = Server(folder)
        game = server.url + "?script=web_menu.script"
        old, new, newer = build_of(folder), "1" * 16, "2" * 16
        # The worker of a build active, and the offline copy of that build alone.
        update_in = ("navigator.serviceWorker.ready.then(r => r.active.state === 'activated' && caches.keys())"
                     ".then(n => n && n.filter(k => k.startsWith('ilavi-build-')).join() === 'ilavi-build-{}')")
        try:
            # Two visits: the second runs from the offline copy.
            first = self.fresh()
            first.call("Page.addScriptToEvaluateOnNewDocument", source=self.COUNTED)
            assert self.visit(first, game) == old
            first.wait_for(update_in.format(old), 30, "the offline copy")
            assert self.visit(first, game) == old
            assert first.evaluate("!!navigator.serviceWorker.controller"), "not from the offline copy"
            # A deploy while it is open; a second tab loads meanwhile (and waits for the first, the
            # stores being the first's), and the browser looks for a new worker, as it does at a visit.
            deploy(folder, new)
            second = self.browser.another_tab("about:blank")
            second.call("Page.addScriptToEvaluateOnNewDocument", source=self.COUNTED)
            second.open(game)
            second.wait_for("document.getElementById('problem').textContent", 60, "the second tab waiting")
            first.evaluate("navigator.serviceWorker.getRegistration().then(r => r.update())")
            second.wait_for("window.askedAt || window.takenAt", 30, "the new worker")
            assert not second.evaluate("window.takenAt"), "the new worker took over a page still loading"
            second.call("Target.closeTarget", targetId=first.target_id)
            second.wait_for_title(["ilavi: "], 60)
            ran = second.evaluate("[document.querySelector('meta[name=ilavi-build]').content, Module.ilaviBuild]")
            assert ran == [old, old], f"the first visit after the deploy ran {ran}"
            second.wait_for(update_in.format(new), 30, "the new build in place")
            assert self.visit(second, game) == new, "the second visit after the deploy ran the old build"
            # A deploy while a first visit loads, between its page and its code: one clean reload
            # onto the new build.
            page = self.fresh()
            page.call("Page.addScriptToEvaluateOnNewDocument", source=self.COUNTED)

            def deploy_once(params):
                if build_of(folder) != newer:
                    deploy(folder, newer)
                page.send("Fetch.continueRequest", requestId=params["requestId"])
            page.on("Fetch.requestPaused", deploy_once)
            page.call("Fetch.enable", patterns=[{"urlPattern": "*/index.wasm"}])
            page.open(game)
            assert page.wait_for_title(["ilavi: "], 120) == "ilavi: ok", page.title()
            page.call("Fetch.disable")
            assert page.evaluate("sessionStorage.loads") == "2", "not one reload"
            assert page.evaluate("[document.querySelector('meta[name=ilavi-build]').content, Module.ilaviBuild]") \
                == [newer, newer]
            faults = [m for m in first.console + second.console + page.console if m.startswith("exception")]
            assert not faults, faults
        finally:
            server.stop()
            shutil.rmtree(server.data, ignore_errors=True)
            shutil.rmtree(folder, ignore_errors=True)

    def test_the_server_answers_checks_with_304_and_compresses_with_brotli_or_gzip(self):
        probe = os.path.join(WEB, "probe.txt")
        try:
            with open(probe, "w") as f:
                f.write("İl Avı " * 200)
            for name in ("index.html", "index.wasm", "icon-192.png", "probe.txt"):
                with open(os.path.join(WEB, name), "rb") as f:
                    plain = f.read()
                tags = set()
                for accept, coding in (("gzip, deflate, br, zstd", "br"), ("br;q=0, gzip", "gzip"), ("", None),
                                       ("identity", None)):
                    if name.endswith(".png"):
                        coding = None
                    status, headers, body = served(self.server.url + name, accept)
                    assert status == 200 and headers.get("Content-Encoding") == coding, \
                        f"{name} for {accept!r}: {status} {headers.get('Content-Encoding')}"
                    decoded = {"br": brotli.decompress, "gzip": gzip.decompress, None: bytes}[coding](body)
                    assert decoded == plain, f"{name} in {coding}: other bytes"
                    tag, date = headers["ETag"], headers["Last-Modified"]
                    tags.add(tag)
                    for check, expected in (({"If-None-Match": tag}, 304), ({"If-None-Match": '"other", ' + tag}, 304),
                                            ({"If-Modified-Since": date}, 304), ({"If-None-Match": '"other"'}, 200),
                                            ({"If-None-Match": '"other"', "If-Modified-Since": date}, 200),
                                            ({"If-Modified-Since": "Thu, 01 Jan 1970 00:00:00 GMT"}, 200)):
                        request = urllib.request.Request(self.server.url + name, headers={"Accept-Encoding": accept, **check})
                        try:
                            with urllib.request.urlopen(request) as reply:
                                got, rest = reply.status, reply.read()
                        except urllib.error.HTTPError as answer:
                            got, rest = answer.code, answer.read()
                        assert got == expected and (got == 200 or rest == b""), f"{name} {accept!r} {check}: {got}"
                assert len(tags) == (1 if name.endswith(".png") else 3), f"{name}: a tag for each encoding: {tags}"
            # A changed file is a new version: the old tag no longer holds.
            status, headers, _ = served(self.server.url + "probe.txt")
            os.utime(probe, ns=(time.time_ns(), time.time_ns() + 2_000_000_000))
            request = urllib.request.Request(self.server.url + "probe.txt",
                                             headers={"Accept-Encoding": "br", "If-None-Match": headers["ETag"]})
            with urllib.request.urlopen(request) as reply:
                assert reply.status == 200 and reply.headers["ETag"] != headers["ETag"]
        finally:
            os.remove(probe)

    def close(self):
        if self.browser:
            self.browser.close()
        self.server.stop()
        shutil.rmtree(self.server.data, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--keep", help="folder for the screenshots")
    ap.add_argument("-k", dest="only", help="run the cases whose name has this")
    a = ap.parse_args()
    if not os.path.isfile(os.path.join(WEB, "index.html")):
        sys.exit("no web build in build/web (scripts/build-web makes it)")
    for script in glob.glob(os.path.join(ROOT, "tests", "scripts", "*.script")) + \
            glob.glob(os.path.join(ROOT, "tests", "web", "scripts", "*.script")):
        shutil.copy(script, WEB)
    keep = a.keep or tempfile.mkdtemp(prefix="ilavi-web-")
    os.makedirs(keep, exist_ok=True)
    cases = Cases(keep, bool(a.keep))
    failed = 0
    try:
        for name in [n for n in dir(Cases) if n.startswith("test_")]:
            if a.only and a.only not in name:
                continue
            started = time.monotonic()
            try:
                getattr(cases, name)()
                print(f"ok      {name} ({time.monotonic() - started:.1f} s)", flush=True)
            except Exception:  # a failed case is reported and the others still run
                failed += 1
                print(f"FAILED  {name}\n{traceback.format_exc()}", flush=True)
    finally:
        cases.close()
    if failed:
        print(f"{failed} of the web cases failed; screenshots in {keep}")
        sys.exit(1)
    print("web cases passed" + (f"; screenshots in {keep}" if a.keep else ""))
    if not a.keep:
        shutil.rmtree(keep, ignore_errors=True)


if __name__ == "__main__":
    main()
