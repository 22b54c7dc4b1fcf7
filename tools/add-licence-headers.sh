#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Puts the project's two SPDX lines at the top of every tracked file that can carry a comment, above the comment
# already there (kept). Files that cannot (pictures, faces, JSON, XML whose declaration comes first) are in
# .reuse/dep5. Files that already have the lines are left alone, so it can be run again after a merge; it ends
# with `reuse lint`, which names any file still without them.
set -euo pipefail
cd "$(dirname "$0")/.."
header=(--template header --copyright "The Zorvane help authors" --year 2026 --license GPL-3.0-or-later
  --no-replace --skip-existing)
git ls-files -z -- . ':!*.png' ':!*.ttf' ':!*.ico' ':!*.json' ':!*.manifest' ':!*.xml.in' ':!LICENSE' \
  ':!LICENSES' ':!.reuse' ':!resources/fonts/COPYING.*' ':!resources/fonts/GPL-2.txt' |
  xargs -0 reuse annotate "${header[@]}" --skip-unrecognised
# Those reuse does not know by name: hash comments, C comments.
reuse annotate "${header[@]}" --style python .ci/run .clang-format resources/platform/linux/zorvane-help.desktop.in \
  tests/sanitize/lsan.supp tests/sanitize/valgrind-qt*.supp
reuse annotate "${header[@]}" --style c resources/platform/windows/zorvane-help.rc.in pages/ContactAddress.h.in
reuse lint
