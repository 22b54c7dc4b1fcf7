# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later

"""Which gaps of Qt's AT-SPI bridge this Qt still has, read from a bare Qt window, against the pieces built.

Run as `/usr/bin/python3 test_atspi_gaps.py <gap probe> <Qt version> <gaps built> [unittest args]`, the gaps
separated by semicolons as a11y/CMakeLists.txt lists them. The probe makes the tab list's switch with nothing of
the viewer's layer; each gap must be built exactly where Qt alone still shows it, so that a piece whose gap a
newer Qt closed, or a Qt that still has a gap the build leaves open, fails here by name.
Exits 77 (CTest's skip code) when D-Bus, the AT-SPI bus or its Python bindings are missing.
"""

import os
import sys

sys.dont_write_bytecode = True  # nothing left in the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))

import harness  # noqa: E402
from harness import APPEAR_TIMEOUT  # noqa: E402
import test_atspi  # noqa: E402
from test_atspi import Atspi, children, descendants, drain_events  # noqa: E402

QT_VERSION = None
BUILT = []


class QtsOwnBridge(test_atspi.AccessibilitySession):
    takes_pressed_looks = False

    @classmethod
    def before_viewers(cls):
        cls.listen(lambda event: (event.type, event.detail1, event.source.get_name()))

    def find(self):
        drain_events()
        for app in children(Atspi.get_desktop(0)):
            try:
                if app is not None and app.get_process_id() == self.probe.pid:
                    return app
            except Exception:  # an application that went away while we asked
                continue
        return None

    def setUp(self):
        self.probe = self.launch()
        app = harness.poll(self.find, APPEAR_TIMEOUT, "the probe on the accessibility bus", interval=0.2)
        app.set_cache_mask(Atspi.Cache.NONE)
        everything = list(descendants(app))
        roles = [o.get_role() for o in everything]
        self.assertIn(Atspi.Role.PAGE_TAB_LIST, roles, "the probe's list among %s" % roles)
        self.assertIn(Atspi.Role.PUSH_BUTTON, roles, "the probe's button among %s" % roles)
        self.list = everything[roles.index(Atspi.Role.PAGE_TAB_LIST)]
        button = everything[roles.index(Atspi.Role.PUSH_BUTTON)]
        app.get_name()
        drain_events()
        del self.events[:]
        Atspi.Action.do_action(button, 0)
        harness.poll(lambda: self.told("object:state-changed:showing"), APPEAR_TIMEOUT,
                     "the probe's switch to be told", interval=0.1)
        app.get_name()  # all it sent before has arrived
        drain_events()

    def told(self, kind, detail=None, source=None):
        drain_events()
        return [e for e in self.events if e[0] == kind and (detail is None or e[1] == detail)
                and (source is None or e[2] == source)]

    def assertBuiltWhereQtLacks(self, gap, lacks, what):
        if lacks:
            self.assertIn(gap, BUILT, "Qt %s still lacks %s, and the build leaves it open: fence the piece "
                          "gaps/%sGap.cpp to this Qt too" % (QT_VERSION, what, gap.capitalize()))
        else:
            self.assertNotIn(gap, BUILT, "Qt %s no longer lacks %s, yet the piece is built: end its fence in "
                             "a11y/CMakeLists.txt below this Qt" % (QT_VERSION, what))

    def test_selection(self):
        listed = "Selection" in self.list.get_interfaces()
        changed = self.told("object:selection-changed")
        self.assertBuiltWhereQtLacks("selection", not listed or not changed,
                                     "the Selection interface or its selection-changed event (listed: %s; "
                                     "events: %s)" % (listed, self.events))

    def test_deselection(self):
        changed = self.told("object:selection-changed")
        self.assertBuiltWhereQtLacks("deselection", len(changed) > 1,
                                     "one selection-changed per switch (told %d)" % len(changed))

    def test_visible(self):
        shown = self.told("object:state-changed:showing", 1, "second")
        self.assertTrue(shown, "Qt told no show at all: %s" % self.events)
        visible = self.told("object:state-changed:visible", 1, "second")
        self.assertBuiltWhereQtLacks("visible", not visible, "the visible state's changes beside showing")


def main():
    harness.stand_aside(test_atspi.missing_requirements())
    global QT_VERSION, BUILT
    if len(sys.argv) < 4:
        sys.exit("usage: test_atspi_gaps.py <gap probe> <Qt version> <gaps built> [unittest args]")
    BUILT = [g for g in sys.argv.pop(3).split(";") if g]
    QT_VERSION = sys.argv.pop(2)
    harness.main()


if __name__ == "__main__":
    main()
