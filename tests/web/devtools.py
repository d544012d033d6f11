"""Headless Chromium driven over the DevTools protocol, for the web build's tests and
benchmarks: start the browser with a fresh profile, open a page, evaluate, touch, capture,
slow it down to a mid-range phone, count what it downloads.

Debian's python3 on purpose (/usr/bin/python3): python3-websocket, which speaks the protocol,
is Debian's.
"""
import base64
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

import websocket


# A mid-range phone: its processor four times slower than this machine's, on a mobile link
# (latency added to each request, bandwidth in bits a second).
MID_PHONE = {"cpu": 4, "latency_ms": 150, "down_bps": 1.6e6, "up_bps": 0.75e6}


class Browser:
    """One headless Chromium with its own profile; a page at a time."""

    def __init__(self, width=1280, height=720, flags=(), profile=None):
        """`flags`: more Chromium switches; a later one overrides one of the same name here.
        `profile`: a profile folder to start on (one a closed or killed browser left), which the
        caller then removes; a new one of its own otherwise."""
        exe = os.environ.get("CHROMIUM") or shutil.which("chromium") or shutil.which("chromium-browser")
        if not exe:
            sys.exit("chromium not found (scripts/install-deps --web installs it)")
        self.own_profile = profile is None
        self.profile = profile or tempfile.mkdtemp(prefix="ilavi-chromium-")
        try:
            os.remove(os.path.join(self.profile, "DevToolsActivePort"))  # the last browser's port
        except FileNotFoundError:
            pass
        flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--enable-unsafe-swiftshader", "--autoplay-policy=no-user-gesture-required",
                 f"--window-size={width},{height}", f"--user-data-dir={self.profile}",
                 "--remote-debugging-port=0", *flags, "about:blank"]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            flags.insert(0, "--no-sandbox")  # Chromium refuses to start as root with its sandbox
        self.process = subprocess.Popen([exe, *flags], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        path = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + 30
        self.port = None
        while time.monotonic() < deadline and self.port is None:
            try:
                with open(path) as f:
                    self.port = int(f.readline())
            except (OSError, ValueError):
                time.sleep(0.05)
        if self.port is None:
            self.close()
            sys.exit("chromium did not open its DevTools port")
        self.page = Page(self.port)

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        if self.own_profile:
            shutil.rmtree(self.profile, ignore_errors=True)

    def quit(self):
        """Closes the browser as a player does, letting it finish what it writes."""
        try:
            self.page.call("Browser.close")
        except Exception:  # the connection goes with the browser, maybe before the answer
            pass
        self.process.wait(30)

    def kill(self):
        """Kills the browser's own process at once (SIGKILL), as a crash or the system would."""
        self.process.kill()
        self.process.wait()

    def another_tab(self, url, via=None):
        """A second tab of the same browser (the same storage), opened at `url`; asked for through
        the page `via` when the first is gone."""
        target = (via or self.page).call("Target.createTarget", url=url)["targetId"]
        return Page(self.port, target)


class Page:
    def __init__(self, port, target_id=None):
        with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list") as reply:
            target = next(t for t in json.load(reply)
                          if t["type"] == "page" and target_id in (None, t["id"]))
        self.target_id = target["id"]
        self.socket = websocket.create_connection(target["webSocketDebuggerUrl"], suppress_origin=True)
        self.next_id = 0
        self.console = []
        self.handlers = {}  # event method -> what to do with its params, as events are read
        self.call("Runtime.enable")
        self.call("Page.enable")
        self.call("Log.enable")  # what the browser itself writes to the console (failed requests)

    def call(self, method, **params):
        self.next_id += 1
        asked = self.next_id  # an event handler may send commands of its own while this waits
        self.socket.send(json.dumps({"id": asked, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == asked:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message["result"]
            self._note(message)

    def send(self, method, **params):
        """A command whose answer is not waited for: the one an event handler may give."""
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))

    def on(self, method, handler):
        """Calls handler(params) for each such event read from now on (None: no longer)."""
        if handler is None:
            self.handlers.pop(method, None)
        else:
            self.handlers[method] = handler

    def _note(self, event):
        method, params = event.get("method"), event.get("params", {})
        if method in self.handlers:
            self.handlers[method](params)
        if method == "Runtime.consoleAPICalled":
            self.console.append(" ".join(str(a.get("value", a.get("description", ""))) for a in params["args"]))
        elif method == "Runtime.exceptionThrown":
            details = params["exceptionDetails"]
            self.console.append("exception: " + details.get("exception", {}).get("description", details["text"]))
        elif method == "Log.entryAdded":
            entry = params["entry"]
            self.console.append(f"{entry['source']}: {entry['text']} {entry.get('url', '')}".rstrip())

    def evaluate(self, expression):
        reply = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        return reply["result"].get("value")

    def open(self, url):
        self.call("Page.navigate", url=url)

    def wait_for(self, expression, timeout=60, what=None):
        """Polls a JavaScript expression until it is truthy; its value, or an error on timeout."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                value = self.evaluate(expression)
            except RuntimeError:
                value = None
            if value:
                return value
            time.sleep(0.05)
        raise AssertionError(f"timed out after {timeout:g} s waiting for {what or expression}; "
                             f"title {self.evaluate('document.title')!r}; console: {self.console[-8:]}")

    def on_a_mid_phone(self):
        """The page from now on as on a mid-range phone (MID_PHONE: processor and network)."""
        self.call("Emulation.setCPUThrottlingRate", rate=MID_PHONE["cpu"])
        self.call("Network.enable")
        self.call("Network.emulateNetworkConditions", offline=False, latency=MID_PHONE["latency_ms"],
                  downloadThroughput=MID_PHONE["down_bps"] / 8, uploadThroughput=MID_PHONE["up_bps"] / 8)

    def title(self):
        return self.evaluate("document.title") or ""

    def wait_for_title(self, prefixes, timeout=120):
        self.wait_for(" || ".join(f"document.title.startsWith({json.dumps(p)})" for p in prefixes),
                      timeout, f"a title starting {tuple(prefixes)}")
        return self.title()

    def screenshot(self, path=None):
        data = base64.b64decode(self.call("Page.captureScreenshot", format="png")["data"])
        if path:
            with open(path, "wb") as f:
                f.write(data)
        return data

    def touch(self, kind, points):
        """A touch event as a phone's browser delivers it: points are (x, y) in CSS pixels."""
        self.call("Input.dispatchTouchEvent", type=kind,
                  touchPoints=[{"x": x, "y": y, "id": i} for i, (x, y) in enumerate(points)])

    def tap(self, x, y):
        self.touch("touchStart", [(x, y)])
        self.touch("touchEnd", [])


class NetworkTally:
    """The bytes every page and worker of a browser receives (the offline worker's too), from
    the browser's own network events: a connection of its own, attached to each target as it
    starts and holding it until its network events are on, read on a thread."""

    def __init__(self, browser):
        with urllib.request.urlopen(f"http://127.0.0.1:{browser.port}/json/version") as reply:
            url = json.load(reply)["webSocketDebuggerUrl"]
        self.socket = websocket.create_connection(url, suppress_origin=True)
        self.lock = threading.Lock()
        self.next_id = 0
        self.received = {}  # request -> bytes
        self.urls = {}  # request -> address (http and https only: not the browser's own pages)
        self.pending = set()
        self.thread = threading.Thread(target=self._read, daemon=True)
        self.thread.start()
        self._send("Target.setAutoAttach", autoAttach=True, waitForDebuggerOnStart=True, flatten=True)

    def _send(self, method, session=None, **params):
        with self.lock:
            self.next_id += 1
            message = {"id": self.next_id, "method": method, "params": params}
            if session:
                message["sessionId"] = session
            self.socket.send(json.dumps(message))

    def _read(self):
        while True:
            try:
                message = json.loads(self.socket.recv())
            except Exception:  # the browser or the connection closed
                return
            method, params = message.get("method"), message.get("params", {})
            if method == "Target.attachedToTarget":
                child = params["sessionId"]
                self._send("Network.enable", child)
                self._send("Runtime.runIfWaitingForDebugger", child)
            elif method == "Network.requestWillBeSent" and params["request"]["url"].startswith("http"):
                with self.lock:
                    self.pending.add(params["requestId"])
                    self.urls[params["requestId"]] = params["request"]["url"]
            elif method in ("Network.loadingFinished", "Network.loadingFailed") and params["requestId"] in self.urls:
                # One request seen from two targets (a worker's, say) has one id: counted once.
                key = params["requestId"]
                with self.lock:
                    self.pending.discard(key)
                    self.received[key] = params.get("encodedDataLength", 0)

    def total(self):
        with self.lock:
            return sum(self.received.values())

    def by_address(self):
        with self.lock:
            return sorted((self.urls[k], v) for k, v in self.received.items())

    def settled(self):
        """Whether no request is under way."""
        with self.lock:
            return not self.pending

    def close(self):
        self.socket.close()
