# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later

"""An accessibility bus that does not answer at start holds the window back in nothing, and is joined once it does.

Run as `/usr/bin/python3 test_atspi_start.py <viewer-binary> <page-tables tool> [unittest args]`. For each way the
bus can fail to answer (named by AT_SPI_BUS_ADDRESS, handed out by the launcher on the session bus, or named on
the root window; refusing, silent, hanging up; or the registry frozen), the window is mapped and its first frame painted within a second,
as when the bus answers, and a tab clicked is shown at once; then the bus answers, and a screen reader finds the
window and reads its tabs.
Start-up times are printed for the record.
"""

import os
import signal
import sys
import tempfile
import shutil
import time

sys.dont_write_bytecode = True  # nothing left in the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))

import buses  # noqa: E402
import harness  # noqa: E402
import test_atspi  # noqa: E402
from harness import APPEAR_TIMEOUT, CAPTION  # noqa: E402
from test_atspi import Atspi, GLib, children, descendants  # noqa: E402

# The promise: within a second. A loaded machine (or a sanitizer's) may start even a healthy viewer slowly, so the
# bound grows with the healthy start measured alongside, and still tells a held window (25 s or more) apart.
PROMISED = 1.0


class HeldBus(test_atspi.AccessibilitySession):
    """Each case starts a viewer whose accessibility bus does not answer, then lets it answer."""

    takes_pressed_looks = False

    @classmethod
    def before_viewers(cls):
        cls.folder = tempfile.mkdtemp(prefix="zorvane-a11y-start-", dir=cls.x.tmp)
        cls.a11y_address = cls.bus._a11y_bus_address()
        cls.a11y_path = dict(p.split("=", 1) for p in cls.a11y_address.split(":", 1)[1].split(","))["path"]
        # Starts the registry, which is activated on demand, so that it can be frozen.
        Atspi.get_desktop(0).get_child_count()

    @classmethod
    def tearDownClass(cls):
        folder = cls.__dict__.get("folder")
        if folder:
            shutil.rmtree(folder, ignore_errors=True)
        super().tearDownClass()

    def start_timed(self, env):
        """Starts a viewer; returns it with the seconds to its mapped window and to its first frame painted."""
        viewer = self.x.launch(env=env)
        self.addCleanup(viewer.kill)
        mapped = painted = None
        deadline = viewer.started + APPEAR_TIMEOUT
        while painted is None and time.monotonic() < deadline:
            viewer._alive()
            now = time.monotonic() - viewer.started
            if viewer.win is None:
                for w in self.x.clients_of(viewer.pid):
                    try:
                        if w.get_attributes().map_state == harness.X.IsViewable and self.x.frame_extents(w):
                            viewer.win, mapped = w, now
                    except harness.xerror.XError:
                        pass
            if viewer.win is not None:
                try:
                    if harness.same_image(viewer.client_image(), self.first_frame):
                        painted = now
                except harness.xerror.XError:
                    pass
            time.sleep(0.01)
        return viewer, mapped, painted

    def find_viewer(self, viewer):
        # Through a gate, the bus takes the gate's process, this one, for the viewer's.
        pids = (viewer.pid, os.getpid())
        context = GLib.MainContext.default()
        while context.pending():
            context.iteration(False)
        for app in children(Atspi.get_desktop(0)):
            try:
                if app is not None and app.get_process_id() in pids:
                    for window in children(app):
                        if window.get_name() == CAPTION:
                            return window
            except GLib.Error:
                continue
        return None

    def assertReadable(self, viewer):
        window = harness.poll(lambda: self.find_viewer(viewer), APPEAR_TIMEOUT,
                              "the viewer's window on the accessibility bus", interval=0.2)
        tabs = [d.get_name() for d in descendants(window) if d.get_role() == Atspi.Role.PAGE_TAB]
        self.assertEqual(tabs, [caption for _, caption in test_atspi.PAGES], "the tabs a screen reader reads")

    def root_bus(self, address):
        """Sets (or, with None, removes) the root window's AT_SPI_BUS until the test ends."""
        root, name = self.x.root, self.x.atom("AT_SPI_BUS")
        kept = self.x.prop(root, "AT_SPI_BUS")

        def put(value):
            if value is None:
                root.delete_property(name)
            else:
                root.change_property(name, self.x.atom("STRING"), 8, value)
            self.x.d.sync()
        put(address and address.encode())
        self.addCleanup(put, kept)

    def environment(self, **changes):
        env = dict(self.x.env)
        for name, value in changes.items():
            if value is None:
                env.pop(name, None)
            else:
                env[name] = value
        return env

    def test_window_starts_whatever_the_bus_and_joins_it_once_it_answers(self):
        self.x.park_pointer()
        # The healthy start, whose first frame every case must paint.
        healthy = self.x.launch()
        self.addCleanup(healthy.kill)
        healthy.wait_window()
        self.first_frame = healthy.client_image()
        second_page = healthy.select_tab(1)
        healthy.kill()
        healthy_viewer, healthy_mapped, healthy_painted = self.start_timed(self.environment())
        self.assertIsNotNone(healthy_painted, "the healthy viewer's first frame")
        self.assertReadable(healthy_viewer)
        healthy_viewer.kill()
        limit = max(PROMISED, 2 * healthy_painted)
        print("bus answers: window mapped %.0f ms, first frame %.0f ms after spawn"
              % (healthy_mapped * 1000, healthy_painted * 1000), file=sys.stderr)

        cases = [(route, mode) for route in ("AT_SPI_BUS_ADDRESS", "launcher", "root window")
                 for mode in ("refusing", "silent", "hanging up")] + [("registry", "frozen")]
        for n, (route, mode) in enumerate(cases):
            what = "%s, %s" % (route, mode)
            with self.subTest(what):
                self.x.park_pointer()
                if route == "registry":
                    registry = buses.group_process(self.bus.pgid, "at-spi2-registryd")
                    self.assertIsNotNone(registry, "the registry's process")
                    os.kill(registry, signal.SIGSTOP)
                    self.addCleanup(os.kill, registry, signal.SIGCONT)
                    env = self.environment()
                    opening = lambda: os.kill(registry, signal.SIGCONT)  # noqa: E731
                else:
                    gate = buses.Gate(self.folder, "gate-%d" % n, self.a11y_path, mode)
                    self.addCleanup(gate.close)
                    if route == "AT_SPI_BUS_ADDRESS":
                        env = self.environment(AT_SPI_BUS_ADDRESS=gate.address)
                    elif route == "launcher":
                        # The launcher alone hands out the bus: the real one's root window address is taken away.
                        self.root_bus(None)
                        launcher = buses.FakeLauncher(self.x, gate.address)
                        self.addCleanup(launcher.close)
                        env = self.environment(DBUS_SESSION_BUS_ADDRESS=launcher.address,
                                               QT_LINUX_ACCESSIBILITY_ALWAYS_ON=None)
                    else:
                        self.root_bus(gate.address)
                        env = self.environment()
                    opening = lambda: gate.set("open")  # noqa: E731
                viewer, mapped, painted = self.start_timed(env)
                print("%s: window mapped %s, first frame %s after spawn" % (
                    what, "never" if mapped is None else "%.0f ms" % (mapped * 1000),
                    "never" if painted is None else "%.0f ms" % (painted * 1000)), file=sys.stderr)
                self.assertIsNotNone(mapped, "the window mapped")
                self.assertLessEqual(mapped, limit, "seconds to the window mapped")
                self.assertIsNotNone(painted, "the first frame painted")
                self.assertLessEqual(painted, limit, "seconds to the first frame painted")
                # While the bus keeps on failing, the window takes clicks as ever.
                viewer.wait_window()
                clicked = time.monotonic()
                self.assertSameImage(viewer.select_tab(1), second_page, what + ": the second tab clicked",
                                     "start", "case%d-tab1" % n)
                self.assertLessEqual(time.monotonic() - clicked, limit, "seconds to a tab clicked and shown")
                opening()
                self.assertReadable(viewer)
                viewer.kill()


if __name__ == "__main__":
    test_atspi.main()
