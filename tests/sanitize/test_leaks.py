# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later

"""The real executable, opened, taken through every tab and closed, frees what it took.

A sanitized build (ZORVANE_LEAK_CHECK=lsan) carries LeakSanitizer, which reports at exit;
any other build runs under valgrind's memcheck (ZORVANE_LEAK_CHECK=valgrind), or the test
stands aside (harness.stand_aside) when valgrind is missing. Qt's own one-off reports are suppressed by the file
beside this script for the Qt it runs on (valgrind-qt<major>.<minor>.supp, ZORVANE_QT_VERSION naming it), each down
to the Qt function that makes it; a Qt without such a file fails, so that its reports are looked at first.
"""

import os
import re
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))

import harness  # noqa: E402

MODE = os.environ.get("ZORVANE_LEAK_CHECK", "valgrind")
VALGRIND_EXIT = 99  # memcheck's exit code when it found an error or a definite leak
# Under memcheck the viewer runs twenty to fifty times slower.
SLOW = 10 if MODE == "valgrind" else 1



def suppressions():
    version = os.environ.get("ZORVANE_QT_VERSION", "")
    series = ".".join(version.split(".")[:2])
    path = os.path.join(HERE, "valgrind-qt%s.supp" % series)
    if not re.fullmatch(r"\d+\.\d+", series) or not os.path.exists(path):
        raise AssertionError("no valgrind suppressions for Qt %r (ZORVANE_QT_VERSION): run the test without them, and "
                             "name each of Qt's own reports in %s" % (version, os.path.basename(path)))
    return path


class Leaks(harness.SessionTestCase):

    def start(self):
        self.x.park_pointer()
        if MODE == "valgrind":
            viewer = self.x.launch(
                "--leak-check=full", "--show-leak-kinds=definite", "--errors-for-leak-kinds=definite",
                "--error-exitcode=%d" % VALGRIND_EXIT, "--num-callers=30", "--child-silent-after-fork=yes",
                "--suppressions=" + suppressions(),
                harness.BINARY, binary=shutil.which("valgrind"))
        else:
            viewer = self.x.launch()
        self.addCleanup(viewer.kill)
        viewer.wait_window(timeout=harness.APPEAR_TIMEOUT * SLOW)
        return viewer

    def full_log(self, viewer):
        with open(viewer.log_path, errors="replace") as f:
            return f.read()

    def test_open_every_tab_close_leaks_nothing(self):
        viewer = self.start()
        for k in (1, 2, 3, 0):
            viewer.select_tab(k)
        viewer.close_via_net_close_window()
        code = viewer.wait_exit(timeout=harness.EXIT_TIMEOUT * SLOW)
        log = self.full_log(viewer)
        if re.search(r"LeakSanitizer|definitely lost: [1-9]|ERROR SUMMARY: [1-9]", log) or code != 0:
            self.fail("exit code %s; the checker's report:\n%s" % (code, log))


if __name__ == "__main__":
    if MODE == "valgrind" and shutil.which("valgrind") is None:
        harness.stand_aside(["valgrind (Debian: valgrind)"])
    harness.main()
