# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later

"""The viewer at rest: once a fade has ended, the process sleeps wherever the pointer is.

For each resting place the pointer is moved there; once the process has been quiet for a moment
(the fades ended), the context switches of all its threads are summed over a few seconds in which
nothing touches the display. Every count is printed for the record; each must be zero.
"""

import os
import sys
import time

import harness
from harness import PAGE_RECT, TAB_LEFTS, TAB_WIDTH, tab_centre

FADES_END = 5.0  # seconds; the longest fade of the strip ends well within it
# Seconds without a context switch: the fades have ended, and so has Qt's one wake-up 0.7 s after the pointer's last
# move (its tooltip timer).
QUIET = 1.0
MEASURED = 3.0  # seconds at rest

PLACES = (
    ("a tab not selected", tab_centre(1)),
    ("the selected tab", tab_centre(0)),
    ("the strip between two tabs", ((TAB_LEFTS[0] + TAB_WIDTH + TAB_LEFTS[1]) // 2, 15)),
    ("a page", (PAGE_RECT[0] + PAGE_RECT[2] // 2, PAGE_RECT[1] + PAGE_RECT[3] // 2)),
    ("outside the window", None),
)


def context_switches(pid):
    """{thread id: voluntary + involuntary context switches} of every thread of the process."""
    counts = {}
    task = "/proc/%d/task" % pid
    for tid in os.listdir(task):
        try:
            with open(os.path.join(task, tid, "status")) as f:
                fields = dict(line.split(":", 1) for line in f if ":" in line)
        except OSError:
            continue  # a thread that just ended
        counts[int(tid)] = int(fields["voluntary_ctxt_switches"]) + int(fields["nonvoluntary_ctxt_switches"])
    return counts


def wake_ups(pid, seconds):
    before = context_switches(pid)
    time.sleep(seconds)
    after = context_switches(pid)
    return {tid: n - before.get(tid, 0) for tid, n in after.items() if n != before.get(tid, 0)}


def wait_for_quiet(pid):
    """Whether the process fell quiet before the fades had to have ended."""
    deadline = time.monotonic() + FADES_END
    while time.monotonic() < deadline:
        if not wake_ups(pid, QUIET):
            return True
    return False


class Rest(harness.SessionTestCase):

    def test_no_wake_ups_at_rest(self):
        viewer = self.launch()
        counts = {}
        for place, point in PLACES:
            if point is None:
                self.x.park_pointer()
            else:
                viewer.move(*point)
            viewer.settle()
            self.assertTrue(wait_for_quiet(viewer.pid), "never quiet within %.0f s of the pointer's move to %s"
                            % (FADES_END, place))
            counts[place] = wake_ups(viewer.pid, MEASURED)
        print("context switches over %.0f s at rest (by thread): %s" % (MEASURED, counts), file=sys.stderr)
        self.assertEqual({place: sum(c.values()) for place, c in counts.items()},
                         {place: 0 for place, _ in PLACES}, "context switches at rest")


if __name__ == "__main__":
    harness.main()
