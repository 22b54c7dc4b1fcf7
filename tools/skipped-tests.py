#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""One line for each test CTest reports as skipped, with what the test said it lacks.

Run as `skipped-tests.py <CTest's JUnit file>` (ctest --output-junit); prints nothing when no test was skipped.
"""

import re
import sys
import xml.etree.ElementTree as ET

# What a skipping test prints: the harness's and zh_missing's "skipped...", Qt Test's "SKIP   : ...".
REASON = re.compile(r"^(?:skipped\b[:,]?|SKIP\s*:)\s*(.*)$")


def main():
    skipped = []
    for case in ET.parse(sys.argv[1]).getroot().iter("testcase"):
        if case.find("skipped") is None:
            continue
        out = case.findtext("system-out") or ""
        reasons = [m.group(1).strip() for m in map(REASON.match, out.splitlines()) if m]
        skipped.append("skipped: %s: %s" % (case.get("name"), "; ".join(reasons) or "(it gave no reason)"))
    if skipped:
        print("%d test(s) skipped (tools/install-deps.sh installs what they lack):" % len(skipped))
        print("\n".join(skipped))


if __name__ == "__main__":
    main()
