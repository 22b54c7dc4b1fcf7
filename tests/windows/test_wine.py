"""The Windows executable under Wine, in Xvfb under openbox, against the Linux build in the same session: the
window's place, size and styles, the page pixels, every text block's ink, a tab press, and closing.

Run as `/usr/bin/python3 test_wine.py <linux zorvane-help> <zorvane-help.exe> <window-facts.exe> [unittest args]`.
Exits 77 (CTest's skip code) without Wine or what the end-to-end harness needs.
"""

import os
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

import harness  # noqa: E402
from harness import CAPTION, CLIENT_SIZE, FRAME_ORIGIN, PAGE_COLOUR, PAGE_RECT, PANEL_COLOUR  # noqa: E402

EXE = FACTS = None  # set by main()

STRIP_COLOUR = (191, 219, 255)
# Window styles: caption, system menu (the close button); no resizing frame, no minimise or maximise button.
WS_CAPTION, WS_SYSMENU, WS_THICKFRAME, WS_MINIMIZEBOX, WS_MAXIMIZEBOX = 0xC00000, 0x80000, 0x40000, 0x20000, 0x10000
WS_EX_TOOLWINDOW, WS_EX_APPWINDOW = 0x80, 0x40000

# Ink: dark text, and the red of the notes. Under Wine, Qt draws text through DirectWrite, whose glyph advances
# round otherwise than FreeType's in the Linux build: a long line comes out a few pixels narrower or wider, and its
# far (left) end moves by up to about 15 px. So ink is compared by cells, each cell's ink to be matched within the
# same row of cells or the next, and up to two cells to either side.
CELL = 12
REACH_X, REACH_Y = 2, 1
INK_PIXELS = 6  # pixels that make a cell inked


def is_ink(rgb):
    r, g, b = rgb
    return max(r, g, b) < 110 or (r > 200 and g < 60 and b < 60)


def ink_cells(page):
    px = page.load()
    w, h = page.size
    counts = {}
    for y in range(h):
        for x in range(w):
            if is_ink(px[x, y]):
                key = (x // CELL, y // CELL)
                counts[key] = counts.get(key, 0) + 1
    return {k for k, n in counts.items() if n >= INK_PIXELS}


# The search page's two inset blocks in their own larger face (left, top, right, bottom in page coordinates), where a
# face missing its Arabic letters once left only the dots.
INSETS = {"Label16": (100, 424, 240, 446), "Label17": (288, 499, 321, 521)}
INSET_INK_SHARE = 0.7


def ink_in(page, box):
    return sum(is_ink(p) for p in page.crop(box).getdata())


def unmatched(cells, others):
    return sorted((x, y) for x, y in cells
                  if not any((x + dx, y + dy) in others
                             for dx in range(-REACH_X, REACH_X + 1) for dy in range(-REACH_Y, REACH_Y + 1)))


class WindowsBuildUnderWine(harness.SessionTestCase):

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.env = dict(cls.x.env, WINEPREFIX=os.path.join(cls.x.tmp, "wine"), WINEDEBUG="-all",
                       WINEDLLOVERRIDES="mscoree,mshtml=")
        boot = subprocess.run(["wineboot", "-i"], env=cls.env, capture_output=True, text=True, timeout=300)
        if boot.returncode != 0:
            raise AssertionError("wineboot failed (%d):\n%s" % (boot.returncode, boot.stderr[-3000:]))
        # The Linux build's pages, from the same session, as the reference.
        linux = cls.x.launch()
        try:
            linux.wait_window()
            _, cls.linux_pages = linux.page_references()
            for k, page in enumerate(cls.linux_pages):
                harness.save(page, "linux", "page%d.png" % k)
        finally:
            linux.kill()
        cls.x.wm_sync()

    def setUp(self):
        self.log_path = os.path.join(self.x.tmp, "wine-viewer.log")
        with open(self.log_path, "w") as log:
            self.proc = subprocess.Popen(["wine", EXE], env=self.env, stdout=log, stderr=subprocess.STDOUT,
                                         stdin=subprocess.DEVNULL)
        self.addCleanup(self._stop)
        self.win = harness.poll(self._find_window, harness.APPEAR_TIMEOUT, "the window under Wine")
        self.facts = harness.poll(self._facts, harness.APPEAR_TIMEOUT, "the window's facts from Windows")

    def _stop(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()

    def output(self):
        return harness._tail(self.log_path)

    def _find_window(self):
        if self.proc.poll() is not None:
            raise AssertionError("exited with %s before showing its window:\n%s" % (self.proc.returncode, self.output()))
        for wid, _ in self.x.viewable_top_levels():
            try:
                w = self.x.window(wid)
                for c in [w] + list(w.query_tree().children):
                    if self.x.text_prop(c, "_NET_WM_NAME") == CAPTION:
                        return c
            except harness.xerror.XError:
                pass  # gone meanwhile
        return None

    def _facts(self):
        run = subprocess.run(["wine", FACTS], env=self.env, capture_output=True, text=True, timeout=60)
        if run.returncode != 0:
            return None
        facts = dict(line.split(": ", 1) for line in run.stdout.splitlines() if ": " in line)
        return {k: (v if k == "owner" else [int(n, 0) for n in v.split()]) for k, v in facts.items()}

    def client_image(self):
        x, y, w, h = self.facts["client"]
        return self.x.grab(self.x.root, x, y, w, h)

    def steady_client(self):
        shots = [self.client_image()]
        def steady():
            shots.append(self.client_image())
            return harness.same_image(shots[-1], shots[-2])
        harness.poll(steady, harness.APPEAR_TIMEOUT, "the window to stop changing", interval=0.3)
        return shots[-1]

    def click_tab(self, k):
        cx, cy = harness.tab_centre(k)
        x, y, _, _ = self.facts["client"]
        self.x.move_pointer(x + cx, y + cy)
        self.x.button(1, True)
        self.x.button(1, False)
        # Wine asks where the pointer is when it handles a press, so the pointer stays until the press has shown.
        harness.poll(lambda: self.client_image().getpixel((harness.TAB_LEFTS[k] + 62, 10)) == PAGE_COLOUR,
                     harness.APPEAR_TIMEOUT, "tab %d to show selected" % (k + 1), interval=0.1)
        self.x.park_pointer()

    def assertPageLikeLinux(self, client, k):
        page = client.crop(harness.box_of(PAGE_RECT))
        harness.save(page, "wine", "page%d.png" % k)
        linux, wine = ink_cells(self.linux_pages[k]), ink_cells(page)
        self.assertEqual(unmatched(linux, wine), [], "cells (x, y in %d px) inked on Linux but not under Wine, page %d"
                         % (CELL, k + 1))
        self.assertEqual(unmatched(wine, linux), [], "cells (x, y in %d px) inked under Wine but not on Linux, page %d"
                         % (CELL, k + 1))
        if k == 0:
            for name, box in INSETS.items():
                on_linux, under_wine = ink_in(self.linux_pages[0], box), ink_in(page, box)
                self.assertGreaterEqual(under_wine, INSET_INK_SHARE * on_linux,
                                        "%s's ink: %d pixels under Wine, %d on Linux" % (name, under_wine, on_linux))
        # The frame picture around the panel and the page surface below it: the same pixels as on Linux.
        for probe in ((20, 100), (500, 400), (264, 10), (264, 675), (10, 693), (500, 693)):
            self.assertEqual(page.getpixel(probe), self.linux_pages[k].getpixel(probe), "page %d at %s" % (k + 1, probe))

    def test_window_place_styles_and_caption(self):
        self.assertEqual(self.x.text_prop(self.win, "_NET_WM_NAME"), CAPTION)
        outer, client = self.facts["outer"], self.facts["client"]
        self.assertEqual(tuple(outer[:2]), FRAME_ORIGIN, "the window's outer top-left corner")
        self.assertEqual(tuple(client[2:]), CLIENT_SIZE, "client size")
        style, exstyle = self.facts["style"][0], self.facts["exstyle"][0]
        self.assertEqual(style & (WS_CAPTION | WS_SYSMENU), WS_CAPTION | WS_SYSMENU, "caption and close button")
        self.assertEqual(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0, "resizing, minimise, maximise")
        self.assertEqual(exstyle & (WS_EX_TOOLWINDOW | WS_EX_APPWINDOW), WS_EX_TOOLWINDOW | WS_EX_APPWINDOW,
                         "a tool window with its own taskbar button")
        self.assertEqual(self.facts["owner"], "none")

    def test_pages_like_linux_and_a_press_switches(self):
        client = self.steady_client()
        harness.save(client, "wine", "start.png")
        for probe, colour in (((0, 0), STRIP_COLOUR), ((530, 20), STRIP_COLOUR), ((67, 10), PAGE_COLOUR),
                              ((264, 26 + 345), PANEL_COLOUR)):
            self.assertEqual(client.getpixel(probe), colour, "at %s" % (probe,))
        self.assertPageLikeLinux(client, 0)
        for k in (2, 1, 3):
            self.click_tab(k)
            client = self.steady_client()
            harness.save(client, "wine", "after-press-%d.png" % k)
            self.assertPageLikeLinux(client, k)

    def test_closing_ends_with_0(self):
        self.x.d.sync()
        msg = harness.xevent.ClientMessage(window=self.win, client_type=self.x.atom("WM_PROTOCOLS"),
                                           data=(32, [self.x.atom("WM_DELETE_WINDOW"), harness.X.CurrentTime, 0, 0, 0]))
        self.win.send_event(msg, event_mask=0)
        self.x.d.sync()
        try:
            code = self.proc.wait(harness.EXIT_TIMEOUT)
        except subprocess.TimeoutExpired:
            self.fail("still running %.0f s after the close:\n%s" % (harness.EXIT_TIMEOUT, self.output()))
        self.assertEqual(code, 0, "exit code; output:\n" + self.output())


def main():
    global EXE, FACTS
    if shutil.which("wine") is None or shutil.which("wineboot") is None:
        print("skipped, missing: wine (Debian: wine, wine64)")
        sys.exit(harness.SKIP)
    if len(sys.argv) < 4:
        print(__doc__)
        sys.exit(2)
    EXE, FACTS = os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3])
    sys.argv = [sys.argv[0], sys.argv[1]] + sys.argv[4:]
    harness.main()


if __name__ == "__main__":
    main()
