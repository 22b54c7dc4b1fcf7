# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later

"""Whole-process start-up of the Windows viewer against the bare Qt window built with the same toolchain and Qt,
both under Wine, in Xvfb under openbox.

Usage: /usr/bin/python3 bench/startup_wine.py VIEWER.exe BASELINE.exe [--earlier VIEWER.exe] [--dpis 96,144]
                                               [--runs N] [--warmup N] [--facts window-facts.exe] [--trace DIR]

Each density (Windows's LogPixels: 96 is 100 %, 144 is 150 %) has a Wine prefix of its own, kept running
throughout by an idle console program, as a desktop keeps its session. Each run spawns one program with `wine` and
times it until its first painted frame: the moment the panel colour (254, 254, 225) shows at the page's centre, as
in startup.py. Wine draws the window's caption and borders into its X window, so where the client area starts in it
is asked of Windows once per program and density beforehand (tests/windows/window-facts.c, built by
tools/windows/build.sh beside the viewer). The programs take turns within each round, and so do the densities, the
first places rotating. The window is then closed as a window manager would; the exit code must be 0. Prints a line
per run, then a table of medians and the files' sizes. An earlier build of the viewer (--earlier) joins the same
rounds, as in startup.py.

With --trace DIR, each program also starts once per density with Wine's timestamped trace of the libraries it
loads (WINEDEBUG=+timestamp,+pid,+loaddll), written to DIR.
"""

import argparse
import os
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))

import harness  # noqa: E402
from startup import Watcher  # noqa: E402

TIMEOUT = 120.0
SCREEN = (2800, 1600)
CAPTION = harness.CAPTION


class WineWatcher(Watcher):
    """Finds the window by its caption (Wine's process ids are its own) and looks at the page's centre in it."""

    def find(self, proc, candidates):
        for wid in candidates:
            w = self.x.window(wid)
            if self.x.text_prop(w, "_NET_WM_NAME") == CAPTION:
                return w
        return None


class Prefix(harness.WinePrefix):
    """A Wine prefix at one density, its session held open by an idle console program."""

    def __init__(self, session, dpi):
        super().__init__(session, name="wine-%d" % dpi)
        self.set_dpi(dpi)
        self.idle = subprocess.Popen(["wine", "cmd", "/c", "pause"], env=self.env, stdin=subprocess.PIPE,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def close(self):
        self.idle.stdin.close()
        self.end()
        self.idle.wait(60)


def client_offset(watcher, prefix, exe, facts):
    """Where the client area starts in the program's window, in device pixels."""
    proc = subprocess.Popen(["wine", exe], env=prefix.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    try:
        # Asked only once the window shows: a Windows program started beside one still starting can hang.
        harness.poll(lambda: harness.captioned_window(watcher.x, proc, lambda: "(not kept)"), TIMEOUT,
                     "a window of %s" % exe)

        def rects():
            found = prefix.window_facts(facts)
            return found if found and "client" in found else None
        rects = harness.poll(rects, TIMEOUT, "the window of %s found by %s" % (exe, facts), interval=0.2)
        return rects["client"][0] - rects["outer"][0], rects["client"][1] - rects["outer"][1]
    finally:
        proc.kill()
        proc.wait()
        watcher.drain()


def run_once(watcher, env, exe, log=subprocess.DEVNULL):
    start = time.perf_counter()
    proc = subprocess.Popen(["wine", exe], env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=log)
    try:
        seconds, win = watcher.first_frame(proc, start)
        watcher.close(win)
        code = proc.wait(TIMEOUT)
        if code != 0:
            raise RuntimeError("%s exited with %d" % (exe, code))
        watcher.drain()
        return seconds
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("viewer")
    parser.add_argument("baseline")
    parser.add_argument("--earlier", help="an earlier build of the viewer, measured in the same rounds")
    parser.add_argument("--dpis", default="96,144")
    parser.add_argument("--runs", type=int, default=20)
    parser.add_argument("--warmup", type=int, default=2)
    parser.add_argument("--facts", help="window-facts.exe (default: beside the viewer)")
    parser.add_argument("--trace", help="a folder for one traced start of each program per density")
    args = parser.parse_args()
    missing = harness.missing_requirements()
    if missing:
        print("cannot measure, missing: " + ", ".join(missing))
        return 2
    dpis = [int(d) for d in args.dpis.split(",")]
    programs = {"viewer": os.path.abspath(args.viewer), "bare": os.path.abspath(args.baseline)}
    if args.earlier:
        programs["earlier"] = os.path.abspath(args.earlier)
    facts = os.path.abspath(args.facts or os.path.join(os.path.dirname(programs["viewer"]), "window-facts.exe"))
    names = list(programs)
    times = {(d, n): [] for d in dpis for n in names}
    session = harness.XSession(*SCREEN)
    prefixes = {}
    try:
        watcher = WineWatcher(session)
        session.park_pointer()
        offsets = {}
        for dpi in dpis:
            prefixes[dpi] = Prefix(session, dpi)
            watcher.ratio = dpi / 96
            for name in names:
                offsets[dpi, name] = client_offset(watcher, prefixes[dpi], programs[name], facts)
                print("%s at %d dpi: client area at %s in its window" % (name, dpi, offsets[dpi, name]), flush=True)
        watcher.drain()

        def start(dpi, name, env=None, log=subprocess.DEVNULL):
            watcher.ratio, watcher.offset = dpi / 96, offsets[dpi, name]
            return run_once(watcher, env or prefixes[dpi].env, programs[name], log)

        if args.trace:
            os.makedirs(args.trace, exist_ok=True)
            for dpi in dpis:
                for name in names:
                    env = dict(prefixes[dpi].env, WINEDEBUG="+timestamp,+pid,+loaddll")
                    path = os.path.join(args.trace, "%s-%d.log" % (name, dpi))
                    with open(path, "w") as log:
                        seconds = start(dpi, name, env, log)
                    print("traced %s at %d dpi: %.1f ms, %s" % (name, dpi, 1000 * seconds, path), flush=True)
        # The densities take turns as well: a prefix's first minutes are slower than its later ones.
        rounds = args.warmup + args.runs
        for round_ in range(rounds):
            k = round_ % len(names)
            for dpi in dpis[round_ % len(dpis):] + dpis[:round_ % len(dpis)]:
                for name in names[k:] + names[:k]:
                    seconds = start(dpi, name)
                    warm = round_ >= args.warmup
                    if warm:
                        times[dpi, name].append(seconds)
                    print("dpi %3d %s %2d/%d  %-7s %7.1f ms" % (dpi, "run   " if warm else "warmup", round_ + 1,
                                                                 rounds, name, 1000 * seconds), flush=True)
    finally:
        for prefix in prefixes.values():
            prefix.close()
        session.close()

    print()
    print("%d runs each, interleaved, after %d warm-up rounds; medians; load average %s"
          % (args.runs, args.warmup, " ".join("%.1f" % v for v in os.getloadavg())))
    earlier = "earlier" in programs
    print("| LogPixels | viewer | bare | viewer/bare |" + (" earlier | earlier/bare |" if earlier else ""))
    print("|---|---|---|---|" + ("---|---|" if earlier else ""))
    for dpi in dpis:
        t, b = statistics.median(times[dpi, "viewer"]), statistics.median(times[dpi, "bare"])
        line = "| %d | %.1f ms | %.1f ms | %.2f |" % (dpi, 1000 * t, 1000 * b, t / b)
        if earlier:
            e = statistics.median(times[dpi, "earlier"])
            line += " %.1f ms | %.2f |" % (1000 * e, e / b)
        print(line)
    print()
    for name, exe in programs.items():
        print("%-7s %8d KB  %s" % (name, os.path.getsize(exe) // 1024, exe))
    return 0


if __name__ == "__main__":
    sys.exit(main())
