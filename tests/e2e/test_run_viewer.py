# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later

"""tools/run-viewer.sh without a display, on the build folder under test (ZORVANE_BUILD_DIR): what it prints of the
window and the viewer's exit code, and its four screenshots against the window as this session sees it."""

import os
import re
import shutil
import subprocess

import harness

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "run-viewer.sh")


class RunViewer(harness.SessionTestCase):

    def run_script(self, shots):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env["ZORVANE_SCREENSHOTS"] = shots
        run = subprocess.run([SCRIPT, os.environ["ZORVANE_BUILD_DIR"]], env=env, stdin=subprocess.DEVNULL,
                             capture_output=True, text=True, timeout=600)
        return run, "its output:\n%s\n%s" % (run.stdout[-4000:], run.stderr[-4000:])

    def reference(self):
        """The whole window after a click on each tab, and its frame, from a viewer of this session's own."""
        viewer = self.launch()
        rect, extents = self.x.frame_rect(viewer.win), self.x.frame_extents(viewer.win)
        windows = []
        for k in range(len(harness.TAB_LEFTS)):
            viewer.click(*harness.tab_centre(k))
            self.x.park_pointer()
            viewer.steady_client()
            windows.append(viewer.window_image())
        return rect, extents, windows

    def test_without_a_display_prints_the_window_saves_each_page_and_ends_with_the_viewers_code(self):
        shots = os.path.join(harness.artifact_dir("run-viewer"), "screenshots")
        shutil.rmtree(shots, ignore_errors=True)
        run, output = self.run_script(shots)
        self.assertEqual(run.returncode, 0, output)
        told = dict(re.findall(r"^([a-z ]+): +(.*)$", run.stdout, re.M))
        self.assertEqual(told.get("exit code"), "0", output)
        self.assertRegex(run.stdout, r"running \S*/app/zorvane-help in Xvfb", output)
        self.assertEqual(told.get("caption"), harness.CAPTION, output)
        self.assertEqual(told.get("frame position"),
                         "%d,%d (outer top-left corner on the screen)" % harness.FRAME_ORIGIN, output)
        self.assertEqual(told.get("client size"), "%dx%d" % harness.CLIENT_SIZE, output)
        paths = [os.path.join(shots, "page-%d.png" % (k + 1)) for k in range(len(harness.TAB_LEFTS))]
        self.assertEqual(re.findall(r"^saved: +(.*)$", run.stdout, re.M), paths, output)

        (_, _, width, height), (left, _, top, _), windows = self.reference()
        self.assertEqual(told.get("frame size"), "%dx%d" % (width, height), output)
        for k, (path, window) in enumerate(zip(paths, windows)):
            shot = harness.Image.open(path).convert("RGB")
            # Tab k alone in the page's colour, where a tab's top band is: the one selected.
            selected = [shot.getpixel((left + harness.TAB_LEFTS[j] + 62, top + 10)) == harness.PAGE_COLOUR
                        for j in range(len(harness.TAB_LEFTS))]
            self.assertEqual(selected, [j == k for j in range(len(selected))], "the tab selected in " + path)
            self.assertSameImage(shot, window, "%s against the window after a click on tab %d" % (path, k),
                                 "run-viewer", "page-%d" % (k + 1))


if __name__ == "__main__":
    harness.main()
