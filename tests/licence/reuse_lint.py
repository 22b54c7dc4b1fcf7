# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""Every file of the source tree has its copyright and licence, and every licence its text: `reuse lint`.

Run as `/usr/bin/python3 reuse_lint.py <source-dir>`; prints reuse's report and fails on any problem in it.
"""

import shutil
import subprocess
import sys

reuse = shutil.which("reuse")
if not reuse:
    sys.exit("missing: reuse (Debian package reuse)")
result = subprocess.run([reuse, "--root", sys.argv[1], "lint"], capture_output=True, text=True)
print(result.stdout + result.stderr)
sys.exit(result.returncode)
