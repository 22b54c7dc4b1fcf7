# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later

"""Where each page's frame picture and page surface land on the screen."""

import harness
from harness import DESIGN, PAGE_COLOUR, PANEL_COLOUR

# The frame picture's flat centre panel, in page coordinates (inclusive); the
# first page's picture sits one column further left.
PANEL_COLUMNS = DESIGN["frame"]["panelColumnsOnPage"]
PANEL_ROWS = DESIGN["frame"]["panelRowsOnPage"]
# Below the frame picture the page surface shows, bevel and corners aside
# (columns 1 and 527, row 699).
_surface_top, _surface_bottom = DESIGN["page"]["surfaceRows"]
SURFACE_BOX = (2, _surface_top, harness.PAGE_RECT[2] - 2, _surface_bottom - 1)  # left, top, right, bottom (exclusive)


def covered_rows(page):
    """Page rows that pictures other than the frame cover, as the program's table places them."""
    rows = set()
    for child in page["children"]:
        if child["kind"] == "picture" and child["picture"] != "frame":
            _, top, _, height = child["box"]
            rows.update(range(top, top + height))
    return rows

INSIDE, OUTSIDE = 0.5, 0.1  # share of panel-coloured pixels along a line


class PagePixels(harness.SessionTestCase):

    def setUp(self):
        self.viewer = self.launch()
        _, self.pages = self.viewer.page_references()
        for k, page in enumerate(self.pages):
            harness.save(page, "pages", "page%d.png" % k)

    def test_page_surface_below_the_frame_picture(self):
        for k, page in enumerate(self.pages):
            with self.subTest(page=k + 1):
                colours = page.crop(SURFACE_BOX).getcolors(1 << 16)
                self.assertEqual([c for _, c in colours], [PAGE_COLOUR], "colours of page rows 688-698")

    def test_centre_panel_in_place(self):
        tables = harness.page_tables()
        for k, page in enumerate(self.pages):
            px = page.load()
            first, last = PANEL_COLUMNS[k]
            top, bottom = PANEL_ROWS
            covered = covered_rows(tables[k])
            rows = [r for r in range(top, bottom + 1) if r not in covered]
            columns = range(first, last + 1)

            def column_share(c):
                return sum(px[c, r] == PANEL_COLOUR for r in rows) / len(rows)

            def row_share(r):
                return sum(px[c, r] == PANEL_COLOUR for c in columns) / len(columns)

            edges = [("column", c, column_share(c), inside) for c, inside in
                     ((first - 1, False), (first, True), (last, True), (last + 1, False))]
            edges += [("row", r, row_share(r), inside) for r, inside in
                      ((top - 1, False), (top, True), (bottom, True), (bottom + 1, False))]
            for kind, at, share, inside in edges:
                with self.subTest(page=k + 1, line="%s %d" % (kind, at)):
                    if inside:
                        self.assertGreaterEqual(share, INSIDE, "panel colour along page %s %d" % (kind, at))
                    else:
                        self.assertLessEqual(share, OUTSIDE, "panel colour along page %s %d" % (kind, at))


if __name__ == "__main__":
    harness.main()
