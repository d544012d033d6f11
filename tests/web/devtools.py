"""Headless Chromium driven over the DevTools protocol, for the web build's tests and
benchmarks: start the browser with a fresh profile, open a page, evaluate, touch, capture.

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
import time
import urllib.request

import websocket


class Browser:
    """One headless Chromium with its own profile; a page at a time."""

    def __init__(self, width=1280, height=720, flags=()):
        """`flags`: more Chromium switches; a later one overrides one of the same name here."""
        exe = os.environ.get("CHROMIUM") or shutil.which("chromium") or shutil.which("chromium-browser")
        if not exe:
            sys.exit("chromium not found (scripts/install-deps --web installs it)")
        self.profile = tempfile.mkdtemp(prefix="ilavi-chromium-")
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
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
        shutil.rmtree(self.profile, ignore_errors=True)


    def another_tab(self, url):
        """A second tab of the same browser (the same storage), opened at `url`."""
        target = self.page.call("Target.createTarget", url=url)["targetId"]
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
        self.call("Runtime.enable")
        self.call("Page.enable")
        self.call("Log.enable")  # what the browser itself writes to the console (failed requests)

    def call(self, method, **params):
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message["result"]
            self._note(message)

    def _note(self, event):
        method, params = event.get("method"), event.get("params", {})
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
