// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the tests hold the pages' statements against: where a one-line block lies across within another's line.

#include <QRect>

// The line of `host` (lines `hostLineHeight` apart from its top) whose row band holds the middle of the one-line
// block `inset`, where `inset` also lies across within `host`: the line it completes. -1 when it stands apart.
inline int insetLine(const QRect& inset, int insetLines, const QRect& host, int hostLineHeight, int hostLines)
{
    if (insetLines != 1 || hostLineHeight <= 0 || inset == host || inset.left() < host.left()
        || inset.right() > host.right())
        return -1;
    const int middle = inset.top() + inset.height() / 2;
    const int line = (middle - host.top()) / hostLineHeight;
    return middle >= host.top() && line < hostLines ? line : -1;
}
