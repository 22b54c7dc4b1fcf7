"""A Wayland session: weston (headless) beside the X display, as on desktops that run Xwayland.

Where an X display exists the viewer opens there, at its designed place, and never speaks Wayland;
with only a Wayland display it opens on Wayland. Libwayland's own protocol log (WAYLAND_DEBUG)
tells which. Exits 77 (skipped) without weston or Qt's Wayland plugin, or when the harness skips.
"""

import glob
import os
import shutil
import sys
import tempfile
import time

import harness
from harness import CAPTION, FRAME_ORIGIN

SOCKET = "zorvane-wayland"
PLUGIN_GLOBS = ("/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so",
                "/usr/lib/qt6/plugins/platforms/libqwayland-generic.so")


def missing_requirements():
    absent = [] if shutil.which("weston") else ["weston"]
    if not any(glob.glob(pattern) for pattern in PLUGIN_GLOBS):
        absent.append("Qt's Wayland plugin (qt6-wayland)")
    return absent


class Weston:
    """A headless weston with a runtime folder of its own."""

    def __init__(self, session):
        self.runtime = tempfile.mkdtemp(prefix="zorvane-wayland-")
        os.chmod(self.runtime, 0o700)
        self.log_path = os.path.join(self.runtime, "weston.log")
        env = {k: v for k, v in session.env.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env["XDG_RUNTIME_DIR"] = self.runtime
        with open(self.log_path, "w") as log:
            self.proc = harness._spawn(["weston", "--backend=headless-backend.so", "--socket=" + SOCKET,
                                        "--no-config", "--idle-time=0"], env, log)
        harness.poll(self._ready, harness.APPEAR_TIMEOUT, "weston's socket")

    def _ready(self):
        if self.proc.poll() is not None:
            raise AssertionError("weston exited with code %d:\n%s" % (self.proc.returncode,
                                                                      harness._tail(self.log_path)))
        return os.path.exists(os.path.join(self.runtime, SOCKET))

    def close(self):
        harness._stop(self.proc)
        shutil.rmtree(self.runtime, ignore_errors=True)


def wayland_requests(viewer):
    """The requests the viewer sent to a Wayland compositor, from libwayland's log."""
    with open(viewer.log_path, errors="replace") as f:
        return [line for line in f if " -> " in line]


class WaylandSession(harness.SessionTestCase):

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        try:
            cls.weston = Weston(cls.x)
        except BaseException:
            super().tearDownClass()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.weston.close()
        super().tearDownClass()

    def environment(self, with_x):
        env = dict(self.x.env)
        env.update(XDG_RUNTIME_DIR=self.weston.runtime, WAYLAND_DISPLAY=SOCKET, XDG_SESSION_TYPE="wayland",
                   WAYLAND_DEBUG="client")
        if not with_x:
            del env["DISPLAY"]
        return env

    def test_x_display_beside_wayland_is_used(self):
        self.x.park_pointer()
        viewer = self.x.launch(env=self.environment(with_x=True))
        self.addCleanup(viewer.kill)
        viewer.wait_window()
        self.assertEqual(self.x.frame_rect(viewer.win)[:2], FRAME_ORIGIN, "frame's top-left corner")
        harness.save(viewer.window_image(), "wayland", "beside-x.png")
        self.assertEqual(wayland_requests(viewer), [], "requests sent to the Wayland compositor")
        viewer.close_via_net_close_window()
        self.assertEqual(viewer.wait_exit(), 0, "exit code")

    def test_wayland_alone(self):
        viewer = self.x.launch(env=self.environment(with_x=False))
        self.addCleanup(viewer.kill)

        def titled_and_drawn():
            viewer._alive()
            sent = wayland_requests(viewer)
            titled = any("xdg_toplevel" in line and "set_title" in line and CAPTION in line for line in sent)
            drawn = any("wl_surface" in line and ".attach(" in line for line in sent)
            return titled and drawn
        harness.poll(titled_and_drawn, harness.APPEAR_TIMEOUT, "a titled, drawn window on Wayland", interval=0.1)
        time.sleep(1)  # long enough for a late failure to end the process
        self.assertTrue(viewer.running(), "the viewer ended on Wayland")
        self.assertEqual(self.x.clients_of(viewer.pid), [], "windows of the viewer on the X display")
        print("Wayland alone: %d requests sent to weston, the window titled and drawn"
              % len(wayland_requests(viewer)), file=sys.stderr)


if __name__ == "__main__":
    harness.stand_aside(missing_requirements())
    harness.main()
