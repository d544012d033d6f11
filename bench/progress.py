"""What the benchmark is doing while it runs: each stage and step on stderr, with the time since
the whole run began, so minutes of measuring are never minutes of silence.

bench/run_bench.py starts the clock and hands it to the programs it runs (bench/web_bench.py)
through ILAVI_BENCH_STARTED, so their lines count from the same moment.
"""

import os
import sys
import time

STARTED_ENV = "ILAVI_BENCH_STARTED"


def started():
    """The moment the whole run began (seconds since the epoch): the one handed down, or now."""
    try:
        return float(os.environ[STARTED_ENV])
    except (KeyError, ValueError):
        return time.time()


class Progress:
    def __init__(self, since=None):
        self.since = started() if since is None else since

    def child_env(self, env=None):
        """An environment for a program whose own progress lines should count from our start."""
        return dict(os.environ if env is None else env, **{STARTED_ENV: repr(self.since)})

    def say(self, text):
        elapsed = int(time.time() - self.since)
        print("[%3d:%02d] %s" % (elapsed // 60, elapsed % 60, text), file=sys.stderr, flush=True)

    def stage(self, text):
        self.say(text + " ...")

    def step(self, done, total, text=""):
        self.say("  %d/%d %s" % (done, total, text) if text else "  %d/%d" % (done, total))
