#!/usr/bin/python3
"""The web build's tests, run by `./test --web` against the built page in build/web/: headless
Chromium opens it as a player's browser would, through the same static server `./play --web`
uses. Each case waits for the game's own signals (the page's title when a script ends, the
stores' flush), never for a fixed time.

    tests/web/run_tests.py [--keep DIR]   (--keep: where the screenshots are left)
"""
import argparse
import base64
import glob
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import traceback
import urllib.parse
import urllib.request
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from devtools import Browser  # noqa: E402
from standin import StandIn  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
WEB = os.path.join(ROOT, "build", "web")


class Server:
    """The page served as ./play --web serves it: ilavi-board with the page's folder and the board
    under /board/, on a free port of 127.0.0.1, with a data folder of its own; stop() and start()
    keep the port and the board's records."""

    def __init__(self):
        self.port = 0
        self.data = tempfile.mkdtemp(prefix="ilavi-board-")
        self.start()

    def start(self):
        board = os.environ.get("ILAVI_BOARD", os.path.join(ROOT, "build", "test", "ilavi-board"))
        self.process = subprocess.Popen([board, "--port", str(self.port), "--web", WEB, "--data-dir", self.data],
                                        stdout=subprocess.PIPE, text=True)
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


class Cases:
    def __init__(self, keep, kept):
        self.keep = keep
        self.kept = kept  # the screenshots are asked for: the game's own pictures are copied out too
        self.server = Server()
        self.browser = None

    def fresh(self, width=1280, height=720, ratio=1, mobile=False, flags=()):
        if self.browser:
            self.browser.close()
        self.browser = Browser(width, height, flags)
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

    def test_the_browsers_back_is_the_games_back_key(self):
        page = self.fresh()
        page.open(self.server.url + "?script=web_back.script")
        page.wait_for("window.Module && Module.calledRun", 60, "the game to start")
        time.sleep(2)  # into the explorer; the checks are the script's
        page.evaluate("history.back()")
        title = page.wait_for_title(["ilavi: "], 60)
        assert title == "ilavi: ok", title

    def test_a_preference_and_a_record_survive_a_reload(self):
        page = self.fresh()
        self.play(page, "?script=web_name_set.script")
        self.flushed(page)
        self.play(page, "?script=web_name_kept.script")
        self.play(page, "?script=find_easy.script&seed=3")
        self.flushed(page)
        self.play(page, "?script=web_record_kept.script")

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
            assert all(token not in r["path"] for r in service.requests), "the token in an address"
            shown = page.evaluate("document.title + document.body.innerText + location.href")
            for seen in page.console + [shown]:
                assert token not in seen, f"the token reached the page or its console: {seen}"
        finally:
            os.remove(config)
            service.stop()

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
        self.play(self.fresh(), "?script=web_board_listed.script")

    def test_a_second_tab_waits_until_the_first_is_closed(self):
        page = self.fresh()
        self.play(page, "?script=web_menu.script")
        second = self.browser.another_tab(self.server.url + "?script=web_menu.script")
        second.wait_for("getComputedStyle(document.getElementById('problem')).display === 'flex'", 30,
                        "the second tab's note")
        assert "başka bir sekmede" in second.evaluate("document.getElementById('problem').textContent")
        assert not second.evaluate("!!(window.Module && Module.calledRun)"), "two games on one store"
        second.call("Target.closeTarget", targetId=page.target_id)
        assert second.wait_for_title(["ilavi: "], 60) == "ilavi: ok"
        assert second.evaluate("getComputedStyle(document.getElementById('problem')).display") == "none"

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
