# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later

"""Whole-process start-up of the viewer against a bare Qt window, in Xvfb under openbox.

Usage: /usr/bin/python3 bench/startup.py VIEWER BASELINE [--earlier VIEWER] [--ratios 1,1.25,1.5,2]
                                         [--runs N] [--warmup N] [--instructions]

Each run spawns one program and times it until its first painted frame: the moment the
frame picture's panel colour shows at the page's centre (the bare window is painted in
that colour). The programs take turns within each round, the first place rotating, so
that all meet the same machine; every device pixel ratio (QT_SCALE_FACTOR) gets its own
rounds. The window is then closed as a window manager would and the process's peak
resident memory is read from its exit status. A private session bus stands in for the
desktop's (when dbus-daemon is there). An earlier build of the viewer (--earlier) joins
the same rounds, so that a change is measured before and after under the same load.

With --instructions, each program instead starts once per ratio under callgrind (valgrind) and
the instructions it executed from spawn to the window's close are printed: a count that load
on the machine leaves unchanged, where times vary a lot.
"""

import argparse
import os
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))

import buses  # noqa: E402  (its private session bus)
import harness  # noqa: E402  (the e2e harness: Xvfb, openbox, a clean environment)

from Xlib import X, error as xerror  # noqa: E402
from Xlib.ext import damage  # noqa: E402
from Xlib.protocol import event as xevent  # noqa: E402

PROBE = (1 + 529 // 2, 26 + 701 // 2)  # the page's centre, in client coordinates
PANEL = harness.PANEL_COLOUR
SIZE = harness.CLIENT_SIZE
TIMEOUT = 60.0
# Room for the window at (797, 0) at twice its size: Qt places it in scaled coordinates.
SCREEN = (2800, 1600)


class Watcher:
    """Sees top-level windows being created and painted, through the session's connection."""

    def __init__(self, session):
        self.ratio = 1.0
        self.x, self.d = session, session.d
        # Beside the session's own StructureNotifyMask.
        session.root.change_attributes(event_mask=X.StructureNotifyMask | X.SubstructureNotifyMask)
        self.has_damage = self.d.has_extension("DAMAGE")
        if self.has_damage:
            self.d.damage_query_version()
        self.d.sync()

    def drain(self):
        """Window ids created since the last call."""
        created = []
        while self.d.pending_events():
            ev = self.d.next_event()
            if ev.type == X.CreateNotify:
                created.append(ev.window.id)
        return created

    def pid_of(self, wid):
        return (self.x.prop(self.x.window(wid), "_NET_WM_PID") or [None])[0]

    def fits(self, width, height):
        """Whether a window of this size in device pixels is the client area at the current ratio."""
        return all(abs(got - want * self.ratio) <= 1 for got, want in zip((width, height), SIZE))

    offset = (0, 0)  # of the client area within the program's X window, in device pixels

    def shows_panel(self, win):
        x, y = (self.offset[i] + int(round(c * self.ratio)) for i, c in enumerate(PROBE))
        try:
            raw = win.get_image(x, y, 1, 1, X.ZPixmap, 0xFFFFFFFF).data
        except xerror.XError:  # not mapped yet
            return False
        return (raw[2], raw[1], raw[0]) == PANEL

    def wait(self, timeout):
        select.select([self.d.fileno()], [], [], timeout)

    def find(self, proc, candidates):
        """proc's client area among the candidate windows, or None; candidates already gone are dropped."""
        for wid in list(candidates):
            if self.pid_of(wid) != proc.pid:
                continue
            w = self.x.window(wid)
            try:
                g = w.get_geometry()
            except xerror.XError:
                candidates.remove(wid)
                continue
            if self.fits(g.width, g.height):
                if self.has_damage:
                    w.damage_create(damage.DamageReportRawRectangles)
                return w
        return None

    def first_frame(self, proc, start):
        """Seconds from start until proc's window shows the panel colour; and that window."""
        deadline = start + TIMEOUT
        candidates, win = [], None
        while True:
            if proc.poll() is not None:
                raise RuntimeError("%s exited with %s before painting" % (proc.args[-1], proc.returncode))
            now = time.perf_counter()
            if now > deadline:
                raise RuntimeError("%s painted nothing within %.0f s" % (proc.args[-1], TIMEOUT))
            candidates += self.drain()
            if win is None:
                win = self.find(proc, candidates)
            if win is not None and self.shows_panel(win):
                return time.perf_counter() - start, win
            # Damage events wake us as soon as something is drawn; the short timeout covers the rest.
            self.wait(0.002)

    def close(self, win):
        msg = xevent.ClientMessage(window=win, client_type=self.x.atom("WM_PROTOCOLS"),
                                   data=(32, [self.x.atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
        win.send_event(msg, event_mask=0)
        self.d.sync()


def run_once(watcher, env, binary):
    with open(os.devnull, "wb") as null:
        start = time.perf_counter()
        proc = subprocess.Popen([binary], env=env, stdin=subprocess.DEVNULL, stdout=null, stderr=null)
    try:
        seconds, win = watcher.first_frame(proc, start)
        watcher.close(win)
        deadline = time.monotonic() + TIMEOUT
        while True:
            pid, status, usage = os.wait4(proc.pid, os.WNOHANG)
            if pid:
                break
            if time.monotonic() > deadline:
                raise RuntimeError("%s did not exit after its window was closed" % binary)
            time.sleep(0.01)
        proc.returncode = os.waitstatus_to_exitcode(status)
        watcher.drain()
        return seconds, usage.ru_maxrss  # kilobytes
    finally:
        if proc.returncode is None:
            proc.kill()
            proc.wait()


def stripped_size(binary):
    strip = shutil.which("strip")
    if strip is None:
        return None
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "stripped")
        subprocess.run([strip, "-s", "-o", out, binary], check=True)
        return os.path.getsize(out)


def count_instructions(watcher, env, binary, out):
    """Instructions of one start under callgrind, to the first frame and the window's close."""
    argv = ["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out, binary]
    with open(os.devnull, "wb") as null:
        proc = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stdout=null, stderr=null)
    try:
        _, win = watcher.first_frame(proc, time.perf_counter())
        watcher.close(win)
        proc.wait(TIMEOUT)
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
    watcher.drain()
    with open(out) as f:
        for line in f:
            if line.startswith("summary:"):
                return int(line.split()[1])
    raise RuntimeError("no summary in " + out)


def ratio_env(env, ratio):
    env = dict(env)
    env["QT_SCALE_FACTOR"] = "%g" % ratio
    return env


def median(values):
    return statistics.median(values) if values else float("nan")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("viewer")
    parser.add_argument("baseline")
    parser.add_argument("--earlier", help="an earlier build of the viewer, measured in the same rounds")
    parser.add_argument("--ratios", default="1,1.25,1.5,2", help="device pixel ratios, comma-separated")
    parser.add_argument("--runs", type=int, default=20)
    parser.add_argument("--warmup", type=int, default=2)
    parser.add_argument("--instructions", action="store_true", help="count instructions under callgrind instead")
    args = parser.parse_args()
    missing = harness.missing_requirements() + ([] if not args.instructions or shutil.which("valgrind")
                                                else ["valgrind"])
    if missing:
        print("cannot measure, missing: " + ", ".join(missing))
        return 2
    ratios = [float(r) for r in args.ratios.split(",")]
    programs = {"viewer": os.path.abspath(args.viewer), "bare": os.path.abspath(args.baseline)}
    if args.earlier:
        programs["earlier"] = os.path.abspath(args.earlier)
    names = list(programs)

    times = {(r, n): [] for r in ratios for n in names}
    peaks = {(r, n): [] for r in ratios for n in names}
    session = harness.XSession(*SCREEN)
    bus = None
    try:
        # A private session bus with no services, as on a desktop where no screen reader runs; without one, every
        # Qt program's accessibility bridge has libdbus try to launch a bus.
        if shutil.which("dbus-daemon"):
            bus = buses.SessionBus(session, services=False)
        watcher = Watcher(session)
        session.park_pointer()
        if args.instructions:
            with tempfile.TemporaryDirectory() as tmp:
                print("| ratio | " + " | ".join(names) + " |")
                print("|---|" + "---|" * len(names))
                for ratio in ratios:
                    watcher.ratio = ratio
                    env = ratio_env(session.env, ratio)
                    counts = [count_instructions(watcher, env, programs[n], os.path.join(tmp, n)) for n in names]
                    print("| %g | " % ratio + " | ".join("%.1f M" % (c / 1e6) for c in counts) + " |", flush=True)
            return 0
        rounds = args.warmup + args.runs
        for ratio in ratios:
            watcher.ratio = ratio
            env = ratio_env(session.env, ratio)
            for round_ in range(rounds):
                k = round_ % len(names)
                for name in names[k:] + names[:k]:
                    seconds, peak = run_once(watcher, env, programs[name])
                    warm = round_ >= args.warmup
                    if warm:
                        times[ratio, name].append(seconds)
                        peaks[ratio, name].append(peak)
                    print("ratio %-4g %s %2d/%d  %-7s %7.1f ms %7.1f MB"
                          % (ratio, "run   " if warm else "warmup", round_ + 1, rounds, name, 1000 * seconds,
                             peak / 1024), flush=True)
    finally:
        if bus is not None:
            bus.close()
        session.close()

    print()
    print("%d runs each, interleaved, after %d warm-up rounds; medians" % (args.runs, args.warmup))
    viewers = [n for n in names if n != "bare"]
    for name in viewers:
        print()
        if len(viewers) > 1:
            print("%s: %s" % (name, programs[name]))
        print("| ratio | viewer | bare | viewer/bare | peak RSS over bare |")
        print("|---|---|---|---|---|")
        for ratio in ratios:
            t, b = median(times[ratio, name]), median(times[ratio, "bare"])
            extra = (median(peaks[ratio, name]) - median(peaks[ratio, "bare"])) / 1024
            print("| %g | %.1f ms | %.1f ms | %.2f | %+.1f MB |" % (ratio, 1000 * t, 1000 * b, t / b, extra))
    print()
    print("%-8s %14s %12s %12s" % ("program", "peak RSS (MB)", "file (KB)", "stripped"))
    for name, binary in programs.items():
        stripped = stripped_size(binary)
        print("%-8s %14s %12d %12s"
              % (name, "/".join("%.1f" % (median(peaks[r, name]) / 1024) for r in ratios),
                 os.path.getsize(binary) // 1024, "-" if stripped is None else stripped // 1024))
    return 0


if __name__ == "__main__":
    sys.exit(main())
