# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later

"""Input that must change nothing: keys, the wheel, resting the pointer, context presses, a size another client
made up."""

import time

import harness
from harness import X
from harness import TAB_LEFTS, tab_centre

KEYS = ["Tab", "shift+Tab", "ctrl+Tab", "ctrl+shift+Tab", "Left", "Right", "Up", "Down", "Home", "End",
        "Prior", "Next", "ctrl+Prior", "ctrl+Next", "space", "Return", "Escape",
        "alt+a", "alt+b", "alt+n", "alt+s", "alt+1", "alt+4", "F1", "F6"]
WHEEL_BUTTONS = (4, 5, 6, 7)  # up, down, left, right
PAGE_POINT = (265, 400)
REST_SECONDS = 3.0  # tooltips show after well under a second of rest
SELECTED = 1  # a middle tab: stepping either way would show


class IgnoredInput(harness.SessionTestCase):

    def setUp(self):
        self.viewer = self.launch()
        self.page = self.viewer.select_tab(SELECTED)

    def assertUnchanged(self, what):
        self.viewer.settle()
        shown = self.viewer.page_image()
        if not harness.same_image(shown, self.page):
            self.viewer.select_tab(SELECTED)  # so that the next case starts where it should
        self.assertSameImage(shown, self.page, what, "ignored", "page")

    def test_keys_change_nothing(self):
        self.viewer.activate()
        self.assertTrue(self.viewer.has_focus(), "the window has the keyboard focus, so keys reach it")
        for key in KEYS:
            with self.subTest(key=key):
                self.viewer.keys(key)
                self.assertUnchanged("after key %s" % key)

    def test_wheel_changes_nothing(self):
        for point in [tab_centre(k) for k in range(len(TAB_LEFTS))] + [PAGE_POINT]:
            for button in WHEEL_BUTTONS:
                with self.subTest(point=point, button=button):
                    self.viewer.click(*point, button=button)
                    self.assertUnchanged("wheel button %d at %s" % (button, point))

    def assertNoNewWindow(self, before, clients_before, what):
        self.x.wm_sync()
        self.viewer.settle()
        new = [entry for entry in self.x.viewable_top_levels() if entry not in before]
        for wid, override in new:
            window = self.x.window(wid)
            types = self.x.atom_list(window, "_NET_WM_WINDOW_TYPE")
            harness.save(self.x.grab(self.x.root, 0, 0, self.x.width, self.x.height), "ignored", "screen.png")
            self.fail("%s: a window appeared (0x%x, override-redirect %s, types %s)" % (what, wid, override, types))
        self.assertEqual([w.id for w in self.x.clients()], clients_before, what + ": managed windows")

    def test_no_tooltip_when_resting_on_the_strip(self):
        before = self.x.viewable_top_levels()
        clients = [w.id for w in self.x.clients()]
        spots = {"the selected tab": tab_centre(SELECTED), "another tab": tab_centre(3),
                 "the strip between tabs": (TAB_LEFTS[1] - 2, 15)}
        for what, point in spots.items():
            with self.subTest(spot=what):
                x, y = point
                for step in (9, 6, 3, 0):  # arrive as a hand would, with some motion
                    self.viewer.move(x - step, y)
                time.sleep(REST_SECONDS)
                self.assertNoNewWindow(before, clients, "pointer resting on " + what)

    def test_no_menu_on_right_press(self):
        before = self.x.viewable_top_levels()
        clients = [w.id for w in self.x.clients()]
        for point in (PAGE_POINT, tab_centre(SELECTED)):
            with self.subTest(point=point):
                self.viewer.click(*point, button=3)
                self.assertNoNewWindow(before, clients, "right press at %s" % (point,))
                self.assertUnchanged("right press at %s" % (point,))


class MadeUpSize(harness.SessionTestCase):
    """A ConfigureNotify that another client sends (XSendEvent) says nothing of the window's size."""

    def send_configure(self, viewer, x, y, width, height):
        other = harness.xdisplay.Display(self.x.display_name)
        try:
            window = other.create_resource_object("window", viewer.win.id)
            made_up = harness.xevent.ConfigureNotify(event=window, window=window, above_sibling=X.NONE, x=x, y=y,
                                                     width=width, height=height, border_width=0,
                                                     override=False)
            window.send_event(made_up, event_mask=X.StructureNotifyMask)
            other.sync()
        finally:
            other.close()

    def test_clicks_and_painting_after_a_made_up_size(self):
        viewer = self.launch()
        _, pages = viewer.page_references()  # ends on the first tab
        size = viewer.win.get_geometry()
        self.send_configure(viewer, 0, 0, 50, 50)
        viewer.settle()
        for k in (1, 2, 3):
            with self.subTest(tab=k):
                self.assertSameImage(viewer.select_tab(k), pages[k], "tab %d clicked after a made-up 50x50" % k,
                                     "made-up-size", "tab%d" % k)
        now = viewer.win.get_geometry()
        self.assertEqual((now.width, now.height), (size.width, size.height), "the window's size on the server")


if __name__ == "__main__":
    harness.main()
