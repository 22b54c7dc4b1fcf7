# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later

"""The Windows executable under Wine, in Xvfb under openbox, against the Linux build in the same session, on
screens of 100, 125, 150 and 200 % (Windows's LogPixels 96, 120, 144 and 192; the Linux build at the same
QT_SCALE_FACTOR): the window's place, size and styles, the frame drawn from the picture made for the density, the
page pixels, every text block's ink, a tab press, and closing.

Run as `/usr/bin/python3 test_wine.py <linux zorvane-help> <zorvane-help.exe> <window-facts.exe> [unittest args]`.
Exits 77 (CTest's skip code) without Xvfb, openbox or the Python X modules; without Wine or the executables it
fails, since the tests are only registered for a Windows build that was made.
"""

import os
import subprocess
import sys
import unittest

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))

import harness  # noqa: E402
from harness import CAPTION, CLIENT_SIZE, FRAME_ORIGIN, PAGE_COLOUR, PAGE_RECT, PANEL_COLOUR  # noqa: E402

EXE = FACTS = None  # set by main()
SESSION = PREFIX = WINE_ENV = None  # set by setUpModule(): one X session and one Wine prefix for every density

# Room for the window at (797, 0) at twice its size: it reaches about 2 660 pixels across and 1 500 down.
SCREEN = (2800, 1600)
DENSITIES = (96, 120, 144, 192)

STRIP_COLOUR = harness.COLOURS["strip"]
# Window styles: caption, system menu (the close button); no resizing frame, no minimise or maximise button.
WS_CAPTION, WS_SYSMENU, WS_THICKFRAME, WS_MINIMIZEBOX, WS_MAXIMIZEBOX = 0xC00000, 0x80000, 0x40000, 0x20000, 0x10000
WS_EX_TOOLWINDOW, WS_EX_APPWINDOW = 0x80, 0x40000

# The frame picture made for each density, and where each page shows it: its top-left corner in page coordinates,
# where the picture's panel lands on the page's.
PICTURES = os.path.join(HERE, "..", "..", "resources", "pictures")
FRAME_FILES = {96: "frame.png", 120: "frame@1.25x.png", 144: "frame@1.5x.png", 192: "frame@2x.png"}
_panel, _rows = harness.DESIGN["frame"]["panelInPicture"], harness.DESIGN["frame"]["panelRowsOnPage"]
FRAME_CORNERS = tuple((columns[0] - _panel[0], _rows[0] - _panel[1])
                      for columns in harness.DESIGN["frame"]["panelColumnsOnPage"])
# Bands of ornament that nothing covers (left, top, right, bottom in page coordinates): down the left side and
# along the top.
FRAME_BANDS = ((2, 40, 60, 660), (100, 2, 460, 26))

# Ink: dark text, and the red of the notes. Under Wine, Qt draws text through DirectWrite, whose glyph advances
# round otherwise than FreeType's in the Linux build: a long line comes out a few pixels narrower or wider, and its
# far (left) end moves by up to about 15 px. So ink is compared by cells, each cell's ink to be matched within the
# same row of cells or the next, and up to two cells to either side. Cells are 12 layout pixels square at every
# density.
CELL = 12
REACH_X, REACH_Y = 2, 1
INK_PIXELS = 6  # pixels that make a cell inked at 100 %, in proportion to the cell's area at others


def scaled(v, scale):
    """Layout pixels to device pixels, rounded as Qt rounds them."""
    return int(v * scale + 0.5)


def scaled_box(box, scale):
    return tuple(scaled(v, scale) for v in box)


def is_ink(rgb):
    r, g, b = rgb
    return max(r, g, b) < 110 or (r > 200 and g < 60 and b < 60)


def ink_cells(page, scale):
    cell = CELL * scale
    px = page.load()
    w, h = page.size
    counts = {}
    for y in range(h):
        for x in range(w):
            if is_ink(px[x, y]):
                key = (int(x // cell), int(y // cell))
                counts[key] = counts.get(key, 0) + 1
    return {k for k, n in counts.items() if n >= INK_PIXELS * scale * scale}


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


def page_box(scale):
    x, y, w, h = PAGE_RECT
    return scaled_box((x, y, x + w, y + h), scale)


def frame_mismatch(client, picture, page, scale):
    """Pixels of the page's ornament bands that differ from the picture, at the best of the few device-pixel places
    that rounding a fractional position allows; and that place."""
    x0, y0 = PAGE_RECT[:2]
    cx, cy = FRAME_CORNERS[page]
    nominal = (round((x0 + cx) * scale), round((y0 + cy) * scale))
    bands = [scaled_box((x0 + l, y0 + t, x0 + r, y0 + b), scale) for l, t, r, b in FRAME_BANDS]
    best = None
    for dy in range(-2, 3):
        for dx in range(-2, 3):
            ox, oy = nominal[0] + dx, nominal[1] + dy
            wrong = 0
            for left, top, right, bottom in bands:
                shown = client.crop((left, top, right, bottom))
                drawn = picture.crop((left - ox, top - oy, right - ox, bottom - oy))
                wrong += sum(harness.ImageChops.difference(shown, drawn).convert("L").histogram()[1:])
            if best is None or wrong < best[0]:
                best = (wrong, (ox, oy))
    return best


def end_wine(kill=True):
    PREFIX.end(kill)


def setUpModule():
    global SESSION, PREFIX, WINE_ENV
    SESSION = harness.XSession(*SCREEN)
    PREFIX = harness.WinePrefix(SESSION)
    WINE_ENV = PREFIX.env


def tearDownModule():
    if PREFIX is not None:
        end_wine()
    if SESSION is not None:
        SESSION.close()


def closes_with_0(test, win):
    """Closes the window as a window manager's close button does; the process must then end with exit code 0."""
    msg = harness.xevent.ClientMessage(window=win, client_type=test.x.atom("WM_PROTOCOLS"),
                                       data=(32, [test.x.atom("WM_DELETE_WINDOW"), harness.X.CurrentTime, 0, 0, 0]))
    win.send_event(msg, event_mask=0)
    test.x.d.sync()
    try:
        code = test.proc.wait(harness.EXIT_TIMEOUT)
    except subprocess.TimeoutExpired:
        test.fail("still running %.0f s after the close:\n%s" % (harness.EXIT_TIMEOUT, test.output()))
    test.assertEqual(code, 0, "exit code; output:\n" + test.output())


class UnderWine:
    """The tests at one density; a TestCase class per density follows below."""

    dpi = 96

    @classmethod
    def setUpClass(cls):
        cls.x = SESSION
        cls.scale = cls.dpi / 96
        PREFIX.set_dpi(cls.dpi)
        cls.picture = harness.Image.open(os.path.join(PICTURES, FRAME_FILES[cls.dpi])).convert("RGB")
        # The Linux build's pages at the same density, from the same session, as the reference.
        env = dict(cls.x.env, QT_SCALE_FACTOR="%g" % cls.scale)
        cls.x.park_pointer()
        linux = cls.x.launch(env=env)
        try:
            linux.wait_window()
            cls.linux_pages = [None] * 4
            for k in (1, 2, 3, 0):
                linux.click(*cls.tab_point(k))
                cls.x.park_pointer()
                cls.linux_pages[k] = cls.steady(lambda: cls.page_of(linux.client_image()), linux.settle)
                harness.save(cls.linux_pages[k], "linux-%d" % cls.dpi, "page%d.png" % k)
        finally:
            linux.kill()
        cls.x.wm_sync()

    @classmethod
    def tearDownClass(cls):
        end_wine()

    @classmethod
    def tab_point(cls, k):
        cx, cy = harness.tab_centre(k)
        return scaled(cx, cls.scale), scaled(cy, cls.scale)

    @classmethod
    def page_of(cls, client):
        return client.crop(page_box(cls.scale))

    @staticmethod
    def steady(grab, settle=lambda: None):
        shots = [grab()]
        def same():
            settle()
            shots.append(grab())
            return harness.same_image(shots[-1], shots[-2])
        harness.poll(same, harness.APPEAR_TIMEOUT, "the window to stop changing", interval=0.3)
        return shots[-1]

    def setUp(self):
        self.log_path = os.path.join(self.x.tmp, "wine-viewer-%d.log" % self.dpi)
        with open(self.log_path, "w") as log:
            self.proc = subprocess.Popen(["wine", EXE], env=WINE_ENV, stdout=log, stderr=subprocess.STDOUT,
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
        return harness.captioned_window(self.x, self.proc, self.output)

    def _facts(self):
        return PREFIX.window_facts(FACTS)

    def client_image(self):
        x, y, w, h = self.facts["client"]
        return self.x.grab(self.x.root, x, y, w, h)

    def click_tab(self, k):
        x, y, _, _ = self.facts["client"]
        cx, cy = self.tab_point(k)
        self.x.move_pointer(x + cx, y + cy)
        self.x.button(1, True)
        self.x.button(1, False)
        # Wine asks where the pointer is when it handles a press, so the pointer stays until the press has shown.
        probe = (scaled(harness.TAB_LEFTS[k] + 62, self.scale), scaled(10, self.scale))
        harness.poll(lambda: self.client_image().getpixel(probe) == PAGE_COLOUR,
                     harness.APPEAR_TIMEOUT, "tab %d to show selected" % (k + 1), interval=0.1)
        self.x.park_pointer()

    def assertFrameFromItsPicture(self, client, k):
        wrong, place = frame_mismatch(client, self.picture, k, self.scale)
        self.assertEqual(wrong, 0, "page %d: pixels of the ornament unlike %s wherever it is placed (best at %s)"
                         % (k + 1, FRAME_FILES[self.dpi], place))

    def assertPageLikeLinux(self, client, k):
        page, reference = self.page_of(client), self.linux_pages[k]
        harness.save(page, "wine-%d" % self.dpi, "page%d.png" % k)
        linux, wine_ = ink_cells(reference, self.scale), ink_cells(page, self.scale)
        self.assertEqual(unmatched(linux, wine_), [], "cells (x, y in %d layout px) inked on Linux but not under Wine, "
                         "page %d" % (CELL, k + 1))
        self.assertEqual(unmatched(wine_, linux), [], "cells (x, y in %d layout px) inked under Wine but not on Linux, "
                         "page %d" % (CELL, k + 1))
        if k == 0:
            for name, box in INSETS.items():
                box = scaled_box(box, self.scale)
                on_linux, under_wine = ink_in(reference, box), ink_in(page, box)
                self.assertGreaterEqual(under_wine, INSET_INK_SHARE * on_linux,
                                        "%s's ink: %d pixels under Wine, %d on Linux" % (name, under_wine, on_linux))
        # The frame picture around the panel and the page surface below it: the same pixels as on Linux.
        for probe in ((20, 100), (500, 400), (264, 10), (264, 675), (10, 693), (500, 693)):
            at = tuple(scaled(v, self.scale) for v in probe)
            self.assertEqual(page.getpixel(at), reference.getpixel(at), "page %d at %s" % (k + 1, probe))
        self.assertFrameFromItsPicture(client, k)

    def test_window_place_styles_and_caption(self):
        self.assertEqual(self.x.text_prop(self.win, "_NET_WM_NAME"), CAPTION)
        outer, client = self.facts["outer"], self.facts["client"]
        sys.stderr.write("LogPixels %d: outer %s, client %s ... " % (self.dpi, " ".join(map(str, outer)),
                                                                   " ".join(map(str, client))))
        self.assertEqual(self.facts["dpi"], [self.dpi], "the density Windows draws the window for")
        # Windows's rectangles are in the screen's own pixels; the place and size are laid out at 100 %.
        x, y = (scaled(v, self.scale) for v in FRAME_ORIGIN)
        self.assertLessEqual(abs(outer[0] - x), 1, "the outer left edge %d, laid out at %d: %d expected"
                             % (outer[0], FRAME_ORIGIN[0], x))
        self.assertEqual(outer[1], y, "the outer top edge")
        self.assertEqual(tuple(client[2:]), tuple(scaled(v, self.scale) for v in CLIENT_SIZE), "client size")
        self.assertTrue(outer[0] <= client[0] and client[0] + client[2] <= outer[0] + outer[2]
                        and outer[1] <= client[1] and client[1] + client[3] <= outer[1] + outer[3],
                        "client %s within the outer rectangle %s" % (client, outer))
        style, exstyle = self.facts["style"][0], self.facts["exstyle"][0]
        self.assertEqual(style & (WS_CAPTION | WS_SYSMENU), WS_CAPTION | WS_SYSMENU, "caption and close button")
        self.assertEqual(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0, "resizing, minimise, maximise")
        self.assertEqual(exstyle & (WS_EX_TOOLWINDOW | WS_EX_APPWINDOW), WS_EX_TOOLWINDOW | WS_EX_APPWINDOW,
                         "a tool window with its own taskbar button")
        self.assertEqual(self.facts["owner"], "none")

    def first_frame(self):
        """The client area once painted (the page's centre in the panel's colour) and still."""
        centre = tuple(scaled(v, self.scale) for v in (1 + 529 // 2, 26 + 701 // 2))
        harness.poll(lambda: self.client_image().getpixel(centre) == PANEL_COLOUR, harness.APPEAR_TIMEOUT,
                     "the first frame under Wine", interval=0.1)
        return self.steady(self.client_image)

    def test_pages_like_linux_and_a_press_switches(self):
        client = self.first_frame()
        harness.save(client, "wine-%d" % self.dpi, "start.png")
        for probe, colour in (((0, 0), STRIP_COLOUR), ((530, 20), STRIP_COLOUR), ((67, 10), PAGE_COLOUR),
                              ((264, 26 + 345), PANEL_COLOUR)):
            at = tuple(scaled(v, self.scale) for v in probe)
            self.assertEqual(client.getpixel(at), colour, "at %s" % (probe,))
        self.assertPageLikeLinux(client, 0)
        for k in (2, 1, 3):
            self.click_tab(k)
            client = self.steady(self.client_image)
            harness.save(client, "wine-%d" % self.dpi, "after-press-%d.png" % k)
            self.assertPageLikeLinux(client, k)

    def test_closing_ends_with_0(self):
        self.x.d.sync()
        closes_with_0(self, self.win)


for _dpi in DENSITIES:
    _name = "At%03dDpi" % _dpi
    globals()[_name] = type(_name, (UnderWine, unittest.TestCase), {"dpi": _dpi})


class FitsTheWorkArea:
    """The window on a screen whose bottom a dock reserves (_NET_WM_STRUT_PARTIAL, which openbox publishes in
    _NET_WORKAREA and Wine takes for the monitor's work area), at a density where the design's size may not fit:
    whole inside the work area at the ratio expected. A TestCase class per screen follows below."""

    screen, reserved, dpi, ratio = (1920, 1080), 72, 144, 1.25

    @classmethod
    def setUpClass(cls):
        end_wine()
        cls.x = harness.XSession(*cls.screen, reserved=cls.reserved)
        cls.env = dict(WINE_ENV, DISPLAY=cls.x.display_name)
        PREFIX.set_dpi(cls.dpi, env=cls.env)

    @classmethod
    def tearDownClass(cls):
        end_wine()
        cls.x.close()

    def setUp(self):
        self.log_path = os.path.join(self.x.tmp, "wine-fit-%d.log" % self.dpi)
        with open(self.log_path, "w") as log:
            self.proc = subprocess.Popen(["wine", EXE], env=self.env, stdout=log, stderr=subprocess.STDOUT,
                                         stdin=subprocess.DEVNULL)
        self.addCleanup(self._stop)
        harness.poll(lambda: UnderWine._find_window(self), harness.APPEAR_TIMEOUT, "the window under Wine")
        self.facts = harness.poll(self._facts, harness.APPEAR_TIMEOUT, "the window's facts from Windows")

    _stop, output = UnderWine._stop, UnderWine.output

    def _facts(self):
        run = subprocess.run(["wine", FACTS], env=self.env, capture_output=True, text=True, timeout=60)
        if run.returncode != 0:
            return None
        facts = dict(line.split(": ", 1) for line in run.stdout.splitlines() if ": " in line)
        return {k: [int(n, 0) for n in v.split()] for k, v in facts.items() if k != "owner"}

    def test_whole_inside_the_work_area_at_the_ratio(self):
        outer, client, work = self.facts["outer"], self.facts["client"], self.facts["work"]
        sys.stderr.write("%dx%d at LogPixels %d, work area %s: outer %s, client %s ... " % (
            *self.screen, self.dpi, work, outer, client))
        self.assertEqual(tuple(work), self.x.work_area(), "Wine's work area and openbox's")
        self.assertEqual(tuple(client[2:]), tuple(scaled(v, self.ratio) for v in CLIENT_SIZE),
                         "client size: drawn at %g" % self.ratio)
        self.assertLessEqual(abs(outer[0] - scaled(FRAME_ORIGIN[0], self.ratio)), 1, "the outer left edge")
        # Where Qt draws at another ratio than the monitor's, Windows's frame in its pixels meets Qt's layout pixels
        # within one.
        self.assertLessEqual(outer[1], 1, "the outer top edge")
        self.assertTrue(work[0] <= outer[0] and outer[0] + outer[2] <= work[0] + work[2] and work[1] <= outer[1]
                        and outer[1] + outer[3] <= work[1] + work[3],
                        "the outer rectangle %s inside the work area %s" % (outer, work))

    def test_last_line_on_screen_a_press_switches_and_closing_ends_with_0(self):
        x, y, w, h = self.facts["client"]
        grab = lambda: self.x.grab(self.x.root, x, y, w, h)  # noqa: E731
        centre = tuple(scaled(v, self.ratio) for v in (1 + 529 // 2, 26 + 701 // 2))
        harness.poll(lambda: grab().getpixel(centre) == PANEL_COLOUR, harness.APPEAR_TIMEOUT,
                     "the first frame under Wine", interval=0.1)
        client = UnderWine.steady(grab)
        harness.save(self.x.grab(self.x.root, *self.facts["outer"]), "wine-fit", "%d-window.png" % self.dpi)
        # The lowest text on the first page (the end of the French menu path), drawn, above the work area's end.
        texts = [c for c in harness.page_tables()[0]["children"] if c["kind"] == "text"]
        lowest = max(texts, key=lambda c: c["box"][1] + c["box"][3])
        foot = lowest["box"][1] + lowest["box"][3]
        top, bottom = (scaled(PAGE_RECT[1] + v, self.ratio)
                       for v in (foot - lowest["box"][3] // len(lowest["lines"]), foot))
        work = self.facts["work"]
        self.assertLessEqual(y + bottom, work[1] + work[3], "%s's last line's foot on the screen" % lowest["name"])
        self.assertTrue(any(is_ink(client.getpixel((i, j))) for j in range(top, bottom) for i in range(w)),
                        "%s's last line drawn" % lowest["name"])
        # Tab 3 pressed where it is drawn: it shows selected.
        probe = (scaled(harness.TAB_LEFTS[2] + 62, self.ratio), scaled(10, self.ratio))
        self.x.move_pointer(x + scaled(harness.TAB_LEFTS[2] + 62, self.ratio), y + scaled(15, self.ratio))
        self.x.button(1, True)
        self.x.button(1, False)
        harness.poll(lambda: grab().getpixel(probe) == PAGE_COLOUR, harness.APPEAR_TIMEOUT, "tab 3 to show selected",
                     interval=0.1)
        self.x.park_pointer()
        self.assertFalse(harness.same_image(UnderWine.steady(grab), client), "the page after the press")
        win = harness.poll(lambda: UnderWine._find_window(self), harness.APPEAR_TIMEOUT, "the window")
        closes_with_0(self, win)


class FitsAt144On1920x1080(FitsTheWorkArea, unittest.TestCase):
    """Too tall at its own 150 %: the largest picture ratio that fits."""
    screen, reserved, dpi, ratio = (1920, 1080), 72, 144, 1.25


class FitsAt120On1920x1080(FitsTheWorkArea, unittest.TestCase):
    """It fits at the monitor's own 125 %, at 996 physical."""
    screen, reserved, dpi, ratio = (1920, 1080), 72, 120, 1.25


class FitsAt192On2560x1440(FitsTheWorkArea, unittest.TestCase):
    screen, reserved, dpi, ratio = (2560, 1440), 96, 192, 1.5


def main():
    global EXE, FACTS
    EXE, FACTS = harness.windows_arguments(3, __doc__)
    harness.main()


if __name__ == "__main__":
    main()
