#!/usr/bin/python3
"""Opens a page in headless Chromium, waits until its title starts with one of the given
prefixes, and saves a screenshot of the page (or of one element) as PNG. Prints the title and
what the page wrote to its console; exits non-zero when the wait times out.

Debian's python3 on purpose: python3-websocket, which speaks the DevTools protocol, is Debian's.
"""
import argparse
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


def start_chromium(profile, width, height):
    browser = os.environ.get("CHROMIUM") or shutil.which("chromium") or shutil.which("chromium-browser")
    if not browser:
        sys.exit("chromium not found (scripts/install-deps --web installs it)")
    flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             # WebGL without a GPU stays on SwiftShader, the processor's renderer, which Chromium
             # otherwise means to stop falling back to by itself.
             "--enable-unsafe-swiftshader",
             f"--window-size={width},{height}", f"--user-data-dir={profile}",
             "--remote-debugging-port=0", "about:blank"]
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        flags.insert(0, "--no-sandbox")  # Chromium refuses to start as root with its sandbox
    return subprocess.Popen([browser, *flags], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def devtools_port(profile, deadline):
    path = os.path.join(profile, "DevToolsActivePort")
    while time.monotonic() < deadline:
        try:
            with open(path) as f:
                return int(f.readline())
        except (OSError, ValueError):
            time.sleep(0.05)
    sys.exit("chromium did not open its DevTools port")


class Page:
    def __init__(self, port):
        with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list") as reply:
            target = next(t for t in json.load(reply) if t["type"] == "page")
        self.socket = websocket.create_connection(target["webSocketDebuggerUrl"], suppress_origin=True)
        self.next_id = 0
        self.console = []

    def call(self, method, **params):
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message["result"]
            self.note(message)

    def note(self, event):
        method, params = event.get("method"), event.get("params", {})
        if method == "Runtime.consoleAPICalled":
            self.console.append(" ".join(str(a.get("value", a.get("description", ""))) for a in params["args"]))
        elif method == "Runtime.exceptionThrown":
            details = params["exceptionDetails"]
            self.console.append("exception: " + details.get("exception", {}).get("description", details["text"]))

    def evaluate(self, expression):
        return self.call("Runtime.evaluate", expression=expression, returnByValue=True)["result"].get("value")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("url")
    parser.add_argument("screenshot")
    parser.add_argument("--title", action="append", required=True, help="a title prefix to wait for")
    parser.add_argument("--element", help="CSS selector of the element to capture")
    parser.add_argument("--size", default="800x600", help="window size WxH")
    parser.add_argument("--timeout", type=float, default=30)
    args = parser.parse_args()
    width, height = (int(v) for v in args.size.split("x"))

    profile = tempfile.mkdtemp(prefix="page-shot-")
    browser = start_chromium(profile, width, height)
    try:
        deadline = time.monotonic() + args.timeout
        page = Page(devtools_port(profile, deadline))
        page.call("Runtime.enable")
        page.call("Page.enable")
        page.call("Page.navigate", url=args.url)
        title = ""
        while time.monotonic() < deadline and not title.startswith(tuple(args.title)):
            time.sleep(0.1)
            title = page.evaluate("document.title") or ""
        clip = None
        if args.element:
            box = page.evaluate(f"(() => {{ const r = document.querySelector({json.dumps(args.element)})"
                                ".getBoundingClientRect(); return [r.x, r.y, r.width, r.height]; })()")
            clip = dict(zip(("x", "y", "width", "height"), box), scale=1)
        shot = page.call("Page.captureScreenshot", format="png", **({"clip": clip} if clip else {}))
        with open(args.screenshot, "wb") as f:
            f.write(base64.b64decode(shot["data"]))
        print(f"title: {title}")
        for line in page.console:
            print(f"console: {line}")
        if not title.startswith(tuple(args.title)):
            sys.exit(f"timed out after {args.timeout:g} s waiting for the title")
    finally:
        browser.terminate()
        browser.wait()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    main()
