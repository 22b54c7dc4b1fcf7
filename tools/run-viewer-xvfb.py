# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later

"""Runs the viewer in the end-to-end harness's session (Xvfb under openbox), for tools/run-viewer.sh.

Usage: /usr/bin/python3 tools/run-viewer-xvfb.py VIEWER SCREENSHOT-FOLDER

Clicks each tab in turn and saves the whole window, frame included, as page-N.png; prints the window's caption,
place and size; closes it through the window manager (Alt+F4); prints the viewer's exit code and ends with it.
"""

import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))

import harness  # noqa: E402


def main():
    viewer_path, shots = sys.argv[1], sys.argv[2]
    session = harness.XSession()
    try:
        print("running %s in Xvfb on display %s (%dx%d)"
              % (viewer_path, session.display_name, session.width, session.height), flush=True)
        session.park_pointer()
        viewer = session.launch(binary=viewer_path)
        try:
            viewer.wait_window()
        except AssertionError as exc:
            print("%s; its output:\n%s" % (exc, viewer.log()), file=sys.stderr)
            return 1
        fx, fy, fw, fh = session.frame_rect(viewer.win)
        client = viewer.win.get_geometry()
        print("caption:        %s" % session.text_prop(viewer.win, "_NET_WM_NAME"))
        print("frame position: %d,%d (outer top-left corner on the screen)" % (fx, fy))
        print("frame size:     %dx%d" % (fw, fh))
        print("client size:    %dx%d" % (client.width, client.height), flush=True)

        os.makedirs(shots, exist_ok=True)
        ignore = os.path.join(shots, ".gitignore")
        if not os.path.exists(ignore):
            with open(ignore, "w") as f:
                f.write("*\n")  # screenshots stay out of git
        for k in range(len(harness.TAB_LEFTS)):
            viewer.click(*harness.tab_centre(k))
            session.park_pointer()  # so no tab shows its hover look
            viewer.steady_client()
            path = os.path.join(shots, "page-%d.png" % (k + 1))
            viewer.window_image().save(path)
            print("saved:          %s" % path, flush=True)

        viewer.close_via_alt_f4()
        try:
            code = viewer.wait_exit()
        except AssertionError as exc:
            print(exc, file=sys.stderr)
            viewer.kill()
            code = viewer.proc.returncode
        code = code if code >= 0 else 128 - code  # a signal's number, as the shell tells it
        print("exit code: %d" % code)
        return code
    finally:
        session.close()


if __name__ == "__main__":
    sys.exit(main())
