# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later

"""The window on dense screens whose work area a dock shortens (Xft.dpi, and _NET_WM_STRUT_PARTIAL under openbox):
whole inside the work area, at the largest ratio the frame pictures are made for at which it fits, drawn as the
same build draws at that ratio; and at 96 DPI on a narrow screen, the design's place, partly off the screen."""

import os
import sys

from Xlib import X

import harness
from harness import CLIENT_SIZE, FRAME_ORIGIN, PAGE_RECT, TAB_LEFTS

PICTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "pictures")
FRAME_FILES = {1.0: "frame.png", 1.25: "frame@1.25x.png", 1.5: "frame@1.5x.png", 2.0: "frame@2x.png"}
_panel, _rows = harness.DESIGN["frame"]["panelInPicture"], harness.DESIGN["frame"]["panelRowsOnPage"]
# Where each page shows the frame picture's top-left corner, in page coordinates: its panel lands on the page's.
FRAME_CORNERS = tuple((columns[0] - _panel[0], _rows[0] - _panel[1])
                      for columns in harness.DESIGN["frame"]["panelColumnsOnPage"])
# Ornament down the page's left side that nothing covers (left, top, right, bottom in page coordinates).
FRAME_BAND = (2, 40, 60, 660)


def on_screen(x, rect):
    """What of the rectangle lies on the screen, as it shows there."""
    left, top, width, height = rect
    return x.grab(x.root, left, top, min(width, x.width - left), min(height, x.height - top))


def scaled(v, ratio):
    """Layout pixels to device pixels, rounded as Qt rounds them."""
    return int(v * ratio + 0.5)


def frame_mismatch(client, picture, k, ratio):
    """Pixels of page k's ornament band unlike the picture, at the best of the places rounding allows."""
    x0, y0 = PAGE_RECT[:2]
    cx, cy = FRAME_CORNERS[k]
    nominal = (round((x0 + cx) * ratio), round((y0 + cy) * ratio))
    left, top, right, bottom = (scaled(v, ratio) for v in (x0 + FRAME_BAND[0], y0 + FRAME_BAND[1],
                                                          x0 + FRAME_BAND[2], y0 + FRAME_BAND[3]))
    shown = client.crop((left, top, right, bottom))
    best = None
    for dy in range(-2, 3):
        for dx in range(-2, 3):
            ox, oy = nominal[0] + dx, nominal[1] + dy
            drawn = picture.crop((left - ox, top - oy, right - ox, bottom - oy))
            wrong = sum(harness.ImageChops.difference(shown, drawn).convert("L").histogram()[1:])
            best = wrong if best is None else min(best, wrong)
    return best


class Fitted:
    """One dense screen; a TestCase class per screen follows below."""

    ratio = 1.0  # the one the window must be drawn at there

    def setUp(self):
        self.viewer = self.launch()

    def tab_point(self, k):
        return scaled(TAB_LEFTS[k] + harness.TAB_WIDTH // 2, self.ratio), scaled(15, self.ratio)

    def pages(self, viewer):
        """The client area after a left click on each tab, pointer parked, fades ended."""
        shots = [None] * len(TAB_LEFTS)
        for k in (1, 2, 3, 0):
            viewer.click(*self.tab_point(k))
            self.x.park_pointer()
            shots[k] = viewer.steady_client()
        return shots

    def test_whole_inside_the_work_area_at_the_ratio(self):
        work = self.x.work_area()
        x, y, w, h = outer = self.x.frame_rect(self.viewer.win)
        g = self.viewer.win.get_geometry()
        sys.stderr.write("%dx%d, Xft.dpi %s, work area %s: outer %s ... " % (
            *self.screen, self.xft_dpi or 96, work, outer))
        harness.save(on_screen(self.x, outer), "fit", "%s-window.png" % type(self).__name__)
        self.assertEqual((g.width, g.height), tuple(scaled(v, self.ratio) for v in CLIENT_SIZE),
                         "client size, drawn at %g" % self.ratio)
        self.assertEqual((x, y), tuple(scaled(v, self.ratio) for v in FRAME_ORIGIN), "the outer top-left corner")
        self.assertTrue(work[0] <= x and x + w <= work[0] + work[2] and work[1] <= y and y + h <= work[1] + work[3],
                        "the outer rectangle %s inside the work area %s" % (outer, work))

    def test_pages_as_drawn_at_that_ratio_and_a_press_switches(self):
        pages = self.pages(self.viewer)
        picture = harness.Image.open(os.path.join(PICTURES, FRAME_FILES[self.ratio])).convert("RGB")
        for k, client in enumerate(pages):
            harness.save(client, "fit", type(self).__name__, "page%d.png" % k)
            with self.subTest(page=k + 1):
                self.assertEqual(frame_mismatch(client, picture, k, self.ratio), 0,
                                 "ornament pixels unlike %s" % FRAME_FILES[self.ratio])
        self.assertFalse(harness.same_image(pages[0], pages[2]), "a press on a tab shows its page")
        # The same build told the ratio by the user: the same pixels, page for page.
        env = dict(self.x.env, QT_SCREEN_SCALE_FACTORS="%g" % self.ratio)
        self.x.park_pointer()
        reference = self.x.launch(env=env)
        self.addCleanup(reference.kill)
        reference.wait_window()
        for k, client in enumerate(self.pages(reference)):
            self.assertSameImage(pages[k], client, "page %d, drawn at %g by the fitted window and by one told it"
                                 % (k + 1, self.ratio), "fit", type(self).__name__, "page%d" % k)
        reference.kill()
        self.viewer.close_via_net_close_window()
        self.assertEqual(self.viewer.wait_exit(), 0, "exit code")


class At144On1920x1080(Fitted, harness.SessionTestCase):
    screen, xft_dpi, reserved, ratio = (1920, 1080), 144, 48, 1.25


class At192On2560x1440(Fitted, harness.SessionTestCase):
    screen, xft_dpi, reserved, ratio = (2560, 1440), 192, 48, 1.5


class At96On1024x768(harness.SessionTestCase):
    """The design's place holds at 96 DPI, even where the work area ends further left and higher up."""

    screen, reserved = (1024, 768), 40

    def test_opens_at_designed_place_partly_off_screen(self):
        viewer = self.launch()
        work = self.x.work_area()
        x, y, width, height = outer = self.x.frame_rect(viewer.win)
        sys.stderr.write("%dx%d, 96 DPI, work area %s: outer %s ... " % (*self.screen, work, outer))
        harness.save(on_screen(self.x, outer), "fit", "At96On1024x768-window.png")
        self.assertEqual(work, (0, 0, 1024, 728), "the work area the dock leaves")
        self.assertEqual((x, y), FRAME_ORIGIN, "frame's top-left corner")
        self.assertGreater(x + width, self.screen[0], "the frame reaches past the screen's right edge")
        self.assertGreater(y + height, work[1] + work[3], "the frame reaches below the work area")
        g = viewer.win.get_geometry()
        self.assertEqual((g.width, g.height), CLIENT_SIZE, "client size")
        self.assertEqual(viewer.win.get_attributes().map_state, X.IsViewable)


if __name__ == "__main__":
    harness.main()
