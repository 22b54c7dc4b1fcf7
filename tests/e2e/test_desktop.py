# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later

"""Desktops that are not as they should be: a session bus missing, refusing, silent or frozen, an accessibility bus
refusing or silent, and no display.

Whatever those buses do, the window is mapped and a close ends the process with 0. Without a
display, one line names the display and the process ends with 1. Start-up and close times are printed
for the record; the bounds asserted only tell "done" from "hung".
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

import buses
import harness

SCREEN_READER = {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}


def report(what, viewer, closed_after):
    print("%s: window mapped %.0f ms after spawn, process ended %.0f ms after close"
          % (what, viewer.mapped_after * 1000, closed_after * 1000), file=sys.stderr)


class SessionBus(harness.SessionTestCase):

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="zorvane-bus-", dir=self.x.tmp)
        self.addCleanup(shutil.rmtree, self.folder, ignore_errors=True)

    def environment(self, address, extra=()):
        env = dict(self.x.env)
        for name in ("DBUS_SESSION_BUS_ADDRESS", "DBUS_STARTER_ADDRESS", "AT_SPI_BUS_ADDRESS",
                     "QT_LINUX_ACCESSIBILITY_ALWAYS_ON"):
            env.pop(name, None)
        if address is not None:
            env["DBUS_SESSION_BUS_ADDRESS"] = address
        env.update(extra)
        return env

    def open_and_close(self, what, env):
        """Starts the viewer in env, waits for its window, closes it; returns the time from close to exit."""
        self.x.park_pointer()
        viewer = self.x.launch(env=env)
        self.addCleanup(viewer.kill)
        viewer.wait_window()
        viewer.select_tab(2)  # the pager tells accessibility of the change
        closing = time.monotonic()
        viewer.close_via_net_close_window()
        self.assertEqual(viewer.wait_exit(), 0, "exit code")
        report(what, viewer, time.monotonic() - closing)

    def test_window_opens_and_closes_whatever_the_bus(self):
        silent = buses.SilentBus(self.folder)
        self.addCleanup(silent.close)
        conditions = {
            "missing": None,
            "refusing": buses.refusing_address(self.folder),
            "silent": silent.address,
        }
        for name, address in conditions.items():
            for reader, extra in (("", {}), (", a screen reader asked for", SCREEN_READER)):
                what = name + " bus" + reader
                with self.subTest(what):
                    self.open_and_close(what, self.environment(address, extra))

    def test_window_closes_while_the_accessibility_bus_keeps_failing(self):
        # The viewer keeps asking that bus until it answers, and stops asking on its way out.
        silent = buses.SilentBus(self.folder)
        self.addCleanup(silent.close)
        for name, address in (("refusing", buses.refusing_address(self.folder)), ("silent", silent.address)):
            what = name + " accessibility bus"
            with self.subTest(what):
                self.open_and_close(what, self.environment(None, {"AT_SPI_BUS_ADDRESS": address}))

    def test_bus_frozen_after_start_up(self):
        harness.needs(self, buses.missing())
        saved = dict(self.x.env)
        self.addCleanup(lambda: (self.x.env.clear(), self.x.env.update(saved)))
        bus = buses.AccessibilityBus(self.x)
        self.addCleanup(bus.close)  # also thaws
        self.x.park_pointer()
        viewer = self.x.launch()
        self.addCleanup(viewer.kill)
        viewer.wait_window()
        viewer.select_tab(1)
        harness.poll(lambda: bus.connected(viewer.pid), harness.APPEAR_TIMEOUT,
                     "the viewer on the session and accessibility buses", interval=0.1)
        bus.freeze()
        viewer.select_tab(3)  # news for a bus that no longer reads
        closing = time.monotonic()
        viewer.close_via_net_close_window()
        self.assertEqual(viewer.wait_exit(), 0, "exit code")
        report("bus frozen after start-up, a screen reader asked for", viewer, time.monotonic() - closing)


class NoDisplay(unittest.TestCase):

    def run_without_display(self, display):
        folder = tempfile.mkdtemp(prefix="zorvane-nodisplay-")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("QT_", "WAYLAND_")) and k not in ("DISPLAY", "XDG_SESSION_TYPE")}
        env["XDG_RUNTIME_DIR"] = folder
        if display is not None:
            env["DISPLAY"] = display
        # A core dump, were the process to abort, would land in its working directory.
        proc = subprocess.run([harness.BINARY], env=env, cwd=folder, stdin=subprocess.DEVNULL,
                              capture_output=True, text=True, timeout=harness.EXIT_TIMEOUT)
        output = "exit code %d, stdout %r, stderr %r" % (proc.returncode, proc.stdout, proc.stderr)
        self.assertEqual(proc.returncode, 1, output)
        self.assertEqual(proc.stdout, "", output)
        self.assertEqual(len(proc.stderr.splitlines()), 1, output)
        self.assertTrue(proc.stderr.endswith("\n"), output)
        self.assertEqual([n for n in os.listdir(folder) if n.startswith("core")], [], output)
        return proc.stderr

    def test_display_that_cannot_be_opened(self):
        line = self.run_without_display(":999")
        self.assertIn(":999", line)

    def test_no_display_named(self):
        line = self.run_without_display(None)
        self.assertIn("DISPLAY", line)


if __name__ == "__main__":
    harness.main()
