# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later

"""Command-line arguments change nothing: same place, same size, same pixels."""

import harness

JUNK = [
    ["-reverse"],
    ["-style", "fusion"],
    ["-platform", "offscreen"],
    ["--nonsense"],
    ["-geometry", "10x10+0+0"],
    ["-qwindowgeometry", "10x10+0+0"],
    ["-qwindowtitle", "junk"],
    ["-display", ":4242"],
    ["-reverse", "-style", "fusion", "--nonsense", "-geometry", "10x10+0+0", "-platform", "offscreen"],
]


class Arguments(harness.SessionTestCase):

    def shown(self, args):
        viewer = self.launch(*args)
        facts = (self.x.text_prop(viewer.win, "_NET_WM_NAME"), self.x.frame_rect(viewer.win))
        picture = viewer.client_image()
        viewer.close_via_net_close_window()
        viewer.wait_exit()
        return facts, picture

    def test_junk_arguments_change_nothing(self):
        facts, picture = self.shown([])
        harness.save(picture, "arguments", "none.png")
        for args in JUNK:
            with self.subTest(args=" ".join(args)):
                junk_facts, junk_picture = self.shown(args)
                self.assertEqual(junk_facts, facts, "caption and frame rectangle")
                self.assertSameImage(junk_picture, picture, "client area", "arguments", "_".join(args))


if __name__ == "__main__":
    harness.main()
