# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later

"""What a Windows screen reader reads of the help window through Windows' own UI Automation core, across
processes: the Windows executable under Wine 10, in Xvfb under openbox on a 1920x1080 screen with a dock, asked by
uia-client.exe in another process through Wine's UIAutomationCore.dll (no stand-in anywhere in the prefix), at
100 % and at 150 % (where the window is fitted to 1.25). The tree's shape, every rectangle against the strip drawn
on the screen, AutomationIds, the shown page's texts read exactly and no others, one ElementSelected per press from
the pressed tab, and the window still answering and closing with exit 0 once the client has gone.

Run as `/usr/bin/python3 test_uia_core.py <zorvane-help.exe> <window-facts.exe> <uia-client.exe> <page-tables tool>
[unittest args]`. Registered only where Wine is 10 or later: Wine 8's core finds the window and no further, and
deadlocks the viewer on the first step below it. The pattern calls (Select, Invoke, AddToSelection) are stubs in
Wine 10.0's core, so they stay with the stand-in core in test_uia.py until Wine implements them.
"""

import json
import os
import queue
import subprocess
import sys
import threading
import time
import unittest

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))

import harness  # noqa: E402
from harness import CAPTION, PAGE_COLOUR, TAB_LEFTS, TAB_WIDTH  # noqa: E402

FACTS = CLIENT = PAGE_TABLES = None  # set by main()
SESSION = PREFIX = None  # set by setUpModule(): one X session and one Wine prefix for both densities
# Tab order: (page component, tab caption, [(text block component, its caption with lines joined by newlines)]).
PAGES = []

SCREEN, RESERVED = (1920, 1080), 72
STRIP_COLOUR = harness.COLOURS["strip"]
STRIP_HEIGHT = harness.DESIGN["strip"]["height"]
# UI Automation's control type ids.
TYPES = {50032: "Window", 50018: "Tab", 50019: "TabItem", 50033: "Pane", 50020: "Text"}
# A drawn tab's edges and a rectangle's meet within this, in layout pixels: the tab's slanted sides are drawn a
# pixel inside its cell.
EDGE_SLACK = 2
EVENT_TIMEOUT = 20.0
TIMES = []  # (what, seconds), printed at the end


def scaled(v, ratio):
    return int(v * ratio + 0.5)


def timed(what, start):
    TIMES.append((what, time.monotonic() - start))


def walk(element, depth=0):
    yield element, depth
    for child in element["children"]:
        yield from walk(child, depth + 1)


def kind(element):
    return TYPES.get(element["type"], str(element["type"]))


def outline(tree):
    """The tree one element a line, as a failure shows it."""
    lines = []
    for e, depth in walk(tree):
        name = e["name"].replace("\n", "\\n")
        lines.append("%s%s %r [%s] %s%s" % ("  " * depth, kind(e), name if len(name) < 50 else name[:47] + "...",
                                           e["id"], [round(v) for v in e["rect"]],
                                           "".join(" " + f for f in ("focused", "offscreen") if e[f])
                                           + ("" if e["enabled"] else " disabled")))
    return "\n".join(lines)


def read_pages():
    out = subprocess.run([PAGE_TABLES], check=True, capture_output=True).stdout
    return [(page["name"], page["caption"],
             [(c["name"], "\n".join(c["lines"])) for c in page["children"] if c["kind"] == "text"])
            for page in json.loads(out)]


def drawn_tabs(strip, ratio):
    """(left, top, right, bottom) of each tab drawn on the strip (a screenshot of the client area's top), right and
    bottom inclusive: the runs of other colours than the strip's along its last row, each from the first row that
    shows it."""
    w, bottom = strip.size[0], scaled(STRIP_HEIGHT, ratio) - 1
    px = strip.load()
    runs, start = [], None
    for x in range(w + 1):
        other = x < w and px[x, bottom] != STRIP_COLOUR
        if other and start is None:
            start = x
        elif not other and start is not None:
            runs.append((start, x - 1))
            start = None
    tabs = []
    for left, right in runs:
        top = next(y for y in range(bottom + 1) if any(px[x, y] != STRIP_COLOUR for x in range(left, right + 1)))
        tabs.append((left, top, right, bottom))
    return tabs


class Client:
    """uia-client.exe under Wine, its JSON lines read as they come: trees asked for, events as they happen."""

    def __init__(self, env, log_path):
        self.log_path = log_path
        self.lines = queue.Queue()
        self.events, self.raw = [], []
        self.err = open(log_path, "w")
        self.proc = subprocess.Popen(["wine", CLIENT], env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=self.err, preexec_fn=harness._die_with_parent)
        harness._children.append(self.proc)
        threading.Thread(target=self._read, daemon=True).start()
        harness.show_on_failure("uia-client.exe", self.output)
        self.ready = self._next("ready", harness.APPEAR_TIMEOUT)

    def _read(self):
        for raw in self.proc.stdout:
            text = raw.decode("utf-8", "replace").strip()
            self.raw.append(text)
            try:
                line = json.loads(text)
            except ValueError:
                line = {"unparsed": text}
            if "event" in line:
                self.events.append(line)
            else:
                self.lines.put(line)
        self.lines.put({"closed": self.proc.wait()})

    def output(self):
        return "\n".join(line if len(line) < 300 else line[:297] + "..." for line in self.raw[-20:]) + "\n" + \
            harness._tail(self.log_path, 10)

    def _next(self, key, timeout):
        try:
            line = self.lines.get(timeout=timeout)
        except queue.Empty:
            raise AssertionError("uia-client.exe: no %r line in %.0f s:\n%s" % (key, timeout, self.output()))
        if key not in line:
            raise AssertionError("uia-client.exe: %r where %r was expected:\n%s" % (line, key, self.output()))
        return line[key]

    def send(self, command):
        self.proc.stdin.write(command.encode() + b"\n")
        self.proc.stdin.flush()

    def tree(self):
        self.send("tree")
        start = time.monotonic()
        tree = self._next("tree", 120)
        timed("tree read through the core", start)
        return tree

    def quit(self):
        self.send("quit")
        self.proc.stdin.close()
        try:
            return self.proc.wait(harness.EXIT_TIMEOUT)
        except subprocess.TimeoutExpired:
            raise AssertionError("uia-client.exe still running %.0f s after quit:\n%s"
                                 % (harness.EXIT_TIMEOUT, self.output()))

    def close(self):
        harness._stop(self.proc, 2.0)
        self.err.close()


def setUpModule():
    global SESSION, PREFIX
    start = time.monotonic()
    SESSION = harness.XSession(*SCREEN, reserved=RESERVED)
    PREFIX = harness.WinePrefix(SESSION)
    timed("X session and a new Wine prefix", start)
    # Wine's own core: the builtin's placeholder in the system folder, no override, no stand-in beside anything.
    with open(PREFIX.path("drive_c", "windows", "system32", "uiautomationcore.dll"), "rb") as f:
        if b"Wine builtin DLL" not in f.read():
            raise AssertionError("the prefix's uiautomationcore.dll is not Wine's builtin")
    beside = [d for d in (os.path.dirname(harness.BINARY), os.path.dirname(CLIENT))
              if os.path.exists(os.path.join(d, "uiautomationcore.dll"))]
    if beside:
        raise AssertionError("a uiautomationcore.dll beside the programs, in %s" % beside)
    if "uiautomationcore" in PREFIX.env.get("WINEDLLOVERRIDES", ""):
        raise AssertionError("an override for uiautomationcore: " + PREFIX.env["WINEDLLOVERRIDES"])


def tearDownModule():
    if PREFIX is not None:
        PREFIX.end()
    if SESSION is not None:
        SESSION.close()
    for what, seconds in TIMES:
        sys.stderr.write("time: %s: %.1f s\n" % (what, seconds))


class ThroughTheCore:
    """One viewer and one client at a density, the tests in the order of their names; a TestCase class per density
    follows below."""

    dpi, ratio = 96, 1.0

    @classmethod
    def setUpClass(cls):
        start = time.monotonic()
        cls.x = SESSION
        PREFIX.set_dpi(cls.dpi)
        timed("LogPixels %d set" % cls.dpi, start)
        start = time.monotonic()
        cls.x.park_pointer()
        cls.viewer_log = os.path.join(cls.x.tmp, "wine-viewer-%d.log" % cls.dpi)
        with open(cls.viewer_log, "w") as log:
            cls.proc = harness._spawn(["wine", harness.BINARY], PREFIX.env, log)
        harness.show_on_failure("the viewer under Wine", lambda: harness._tail(cls.viewer_log))
        harness.poll(lambda: harness.captioned_window(cls.x, cls.proc, lambda: harness._tail(cls.viewer_log)),
                     harness.APPEAR_TIMEOUT, "the window under Wine")
        cls.facts = harness.poll(lambda: PREFIX.window_facts(FACTS), harness.APPEAR_TIMEOUT,
                                 "the window's facts from Windows")
        timed("viewer shown at LogPixels %d" % cls.dpi, start)
        start = time.monotonic()
        cls.client = Client(PREFIX.env, os.path.join(cls.x.tmp, "uia-client-%d.log" % cls.dpi))
        timed("client ready at LogPixels %d" % cls.dpi, start)

    @classmethod
    def tearDownClass(cls):
        cls.client.close()
        harness._stop(cls.proc, 2.0)
        PREFIX.end()

    def client_image(self):
        x, y, w, h = self.facts["client"]
        return self.x.grab(self.x.root, x, y, w, h)

    def shows_selected(self, k):
        probe = (scaled(TAB_LEFTS[k] + 62, self.ratio), scaled(10, self.ratio))
        return self.client_image().getpixel(probe) == PAGE_COLOUR

    def press_tab(self, k):
        x, y = self.facts["client"][:2]
        self.x.move_pointer(x + scaled(TAB_LEFTS[k] + TAB_WIDTH // 2, self.ratio), y + scaled(15, self.ratio))
        self.x.button(1, True)
        self.x.button(1, False)
        # Wine asks where the pointer is when it handles the press, so the pointer stays until the press shows.
        harness.poll(lambda: self.shows_selected(k), harness.APPEAR_TIMEOUT, "tab %d to show selected" % (k + 1),
                     interval=0.1)
        self.x.park_pointer()

    def read(self, what):
        tree = self.client.tree()
        text = outline(tree)
        print("---- UI Automation at LogPixels %d, %s ----\n%s" % (self.dpi, what, text), flush=True)
        with open(os.path.join(harness.artifact_dir("uia-core"), "%d-%s.txt" % (self.dpi, what.replace(" ", "-"))),
                  "w") as f:
            f.write(text + "\n")
        return tree, text

    def tab_items(self, tree, text):
        """The window's one child, the Tab, and its children: the four tabs in strip order, named by caption."""
        self.assertEqual((kind(tree), tree["name"], tree["id"]), ("Window", CAPTION, "Form1"), text)
        self.assertEqual([(kind(c), c["id"]) for c in tree["children"]], [("Tab", "Form1.AdvOfficePager1")],
                         "the window's children:\n" + text)
        items = tree["children"][0]["children"]
        self.assertEqual([(kind(e), e["name"]) for e in items], [("TabItem", caption) for _, caption, _ in PAGES],
                         "the Tab's children:\n" + text)
        return items

    def assertShows(self, k, tree, text):
        """Tab k alone focused, its page under it with the page's texts read exactly, and no text anywhere else."""
        items = self.tab_items(tree, text)
        focused = [e["name"] for e, _ in walk(tree) if e["focused"] and e is not tree]
        self.assertEqual(focused, [PAGES[k][1]], "focused:\n" + text)
        self.assertEqual([e for e, _ in walk(tree) if e["offscreen"] or not e["enabled"]], [],
                         "offscreen or disabled:\n" + text)
        for j, item in enumerate(items):
            if j != k:
                self.assertEqual(item["children"], [], "under tab %d:\n%s" % (j + 1, text))
        page_name, _, blocks = PAGES[k]
        page_id = "Form1.AdvOfficePager1." + page_name
        self.assertEqual([(kind(e), e["id"]) for e in items[k]["children"]], [("Pane", page_id)],
                         "under tab %d:\n%s" % (k + 1, text))
        texts = [e for e, _ in walk(items[k]) if kind(e) == "Text"]
        self.assertEqual(len([e for e, _ in walk(tree) if kind(e) == "Text"]), len(texts),
                         "texts outside the shown page's tab:\n" + text)
        for e in texts:
            self.assertEqual(e["id"].rsplit(".", 1)[0], page_id, "%s's parent in its AutomationId" % e["id"])
        # Each block its own Text element, identified by its component, or, for a block standing in a line of
        # another, read within that one's text.
        heard = {e["id"].rsplit(".", 1)[-1]: e["name"] for e in texts}
        harness.assert_blocks_heard(self, heard, blocks, "under tab %d:\n%s" % (k + 1, text))

    def test_1_the_tree_at_start_and_its_rectangles_on_the_strip_drawn(self):
        tree, text = self.read("at start")
        self.assertShows(0, tree, text)
        cx, cy, cw, ch = self.facts["client"]
        self.assertEqual([round(v) for v in tree["rect"]], [cx, cy, cw, ch], "the window's rectangle:\n" + text)
        self.assertEqual([round(v) for v in tree["children"][0]["rect"]], [cx, cy, cw, ch],
                         "the Tab's rectangle:\n" + text)
        strip = self.client_image().crop((0, 0, cw, scaled(STRIP_HEIGHT, self.ratio)))
        harness.save(strip, "uia-core", "%d-strip.png" % self.dpi)
        drawn = drawn_tabs(strip, self.ratio)
        self.assertEqual(len(drawn), 4, "tabs drawn on the strip: %s" % drawn)
        slack = scaled(EDGE_SLACK, self.ratio)
        for k, item in enumerate(self.tab_items(tree, text)):
            with self.subTest(tab=k + 1):
                x, y, w, h = (round(v) for v in item["rect"])
                edges = (x - cx, y - cy, x - cx + w - 1, y - cy + h - 1)
                self.assertTrue(all(abs(a - b) <= slack for a, b in zip(edges, drawn[k])),
                                "tab %d: its rectangle's edges %s in the client area, drawn at %s (within %d)"
                                % (k + 1, edges, drawn[k], slack))
                self.assertEqual(w, scaled(TAB_WIDTH, self.ratio), "tab %d's width" % (k + 1))
        # The page, where the design puts it: Qt places a fractional edge on either side of the half pixel.
        page = self.tab_items(tree, text)[0]["children"][0]
        x, y, w, h = harness.PAGE_RECT
        expected = (cx + scaled(x, self.ratio), cy + scaled(y, self.ratio),
                    scaled(w, self.ratio), scaled(h, self.ratio))
        rounding = 0 if self.ratio == int(self.ratio) else 1
        self.assertTrue(all(abs(round(a) - b) <= rounding for a, b in zip(page["rect"], expected)),
                        "the page's rectangle, %s expected (within %d):\n%s" % (expected, rounding, text))
        self.assertEqual(self.client.events, [], "events before any press")

    def test_2_one_element_selected_per_press_from_the_pressed_tab(self):
        for k in (2, 1, 3, 0):
            with self.subTest(tab=k + 1):
                before = len(self.client.events)
                start = time.monotonic()
                self.press_tab(k)
                harness.poll(lambda: len(self.client.events) > before, EVENT_TIMEOUT,
                             "ElementSelected after the press on tab %d" % (k + 1))
                timed("press to event", start)
                tree, text = self.read("after a press on tab %d" % (k + 1))
                # The tree read took a second or two: time for a second event, were there one.
                self.assertEqual([(e["event"], e["name"]) for e in self.client.events[before:]],
                                 [("ElementSelected", PAGES[k][1])], "events after the press on tab %d" % (k + 1))
                self.assertShows(k, tree, text)

    def test_3_the_window_answers_and_closes_with_0_after_the_client_has_gone(self):
        self.assertEqual(self.client.quit(), 0, "uia-client.exe's exit code:\n" + self.client.output())
        # A second client, killed as a crashing screen reader would be, with its handler still in.
        second = Client(PREFIX.env, os.path.join(self.x.tmp, "uia-client-%d-2.log" % self.dpi))
        self.addCleanup(second.close)
        second.proc.kill()
        second.proc.wait()
        self.press_tab(1)
        self.assertTrue(PREFIX.window_facts(FACTS), "window-facts.exe after the clients had gone")
        third = Client(PREFIX.env, os.path.join(self.x.tmp, "uia-client-%d-3.log" % self.dpi))
        self.addCleanup(third.close)
        self.client = third
        tree, text = self.read("after the clients had gone")
        self.assertShows(1, tree, text)
        self.assertEqual(third.quit(), 0, "the third uia-client.exe's exit code")
        win = harness.captioned_window(self.x, self.proc, lambda: harness._tail(self.viewer_log))
        msg = harness.xevent.ClientMessage(window=win, client_type=self.x.atom("WM_PROTOCOLS"),
                                           data=(32, [self.x.atom("WM_DELETE_WINDOW"), harness.X.CurrentTime, 0, 0,
                                                      0]))
        win.send_event(msg, event_mask=0)
        self.x.d.sync()
        try:
            code = self.proc.wait(harness.EXIT_TIMEOUT)
        except subprocess.TimeoutExpired:
            self.fail("still running %.0f s after the close:\n%s" % (harness.EXIT_TIMEOUT,
                                                                    harness._tail(self.viewer_log)))
        self.assertEqual(code, 0, "exit code; output:\n" + harness._tail(self.viewer_log))


class At096Dpi(ThroughTheCore, unittest.TestCase):
    dpi, ratio = 96, 1.0


class At144DpiFittedTo125(ThroughTheCore, unittest.TestCase):
    """150 % on 1920x1080 less the dock: too tall at its own ratio, drawn at 1.25."""
    dpi, ratio = 144, 1.25


def main():
    global FACTS, CLIENT, PAGE_TABLES
    FACTS, CLIENT, PAGE_TABLES = harness.windows_arguments(4, __doc__)
    PAGES.extend(read_pages())
    harness.main()


if __name__ == "__main__":
    main()
