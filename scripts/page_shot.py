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
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "tests", "web"))
from devtools import Browser  # noqa: E402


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

    browser = Browser(width, height)
    try:
        page = browser.page
        page.open(args.url)
        deadline = time.monotonic() + args.timeout
        title = ""
        while time.monotonic() < deadline and not title.startswith(tuple(args.title)):
            time.sleep(0.1)
            title = page.title()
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
        browser.close()


if __name__ == "__main__":
    main()
