# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later

"""Ending the viewer through the window manager, and copies that run side by side."""

import harness


class Lifetime(harness.SessionTestCase):

    CLOSERS = {
        "Alt+F4": harness.Viewer.close_via_alt_f4,
        "_NET_CLOSE_WINDOW": harness.Viewer.close_via_net_close_window,
    }

    def test_closing_through_the_window_manager_exits_with_0(self):
        for name, close in self.CLOSERS.items():
            with self.subTest(closed_by=name):
                viewer = self.launch()
                close(viewer)
                self.assertEqual(viewer.wait_exit(), 0, "exit code; output:\n" + viewer.log())
                self.x.wm_sync()
                self.assertEqual(self.x.clients_of(viewer.pid), [], "windows left behind")

    def test_second_copy_is_independent(self):
        first = self.launch()
        second = self.launch()
        self.assertNotEqual(first.win.id, second.win.id)
        self.assertEqual(self.x.frame_rect(second.win)[:2], harness.FRAME_ORIGIN,
                         "the second window's place")
        first.close_via_net_close_window()
        self.assertEqual(first.wait_exit(), 0, "exit code; output:\n" + first.log())
        self.x.wm_sync()
        second.settle()  # still answering
        self.assertTrue(second.running(), "the second copy ended with the first")
        self.assertEqual([w.id for w in self.x.clients_of(second.pid)], [second.win.id])
        second.close_via_alt_f4()
        self.assertEqual(second.wait_exit(), 0, "exit code; output:\n" + second.log())


if __name__ == "__main__":
    harness.main()
