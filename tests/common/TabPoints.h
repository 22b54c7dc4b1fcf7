// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Where a test points at a tab: the middle of its visible part, in pager (and window) coordinates.

#include "PagerGeometry.h"

#include <QPoint>

inline QPoint tabCentre(int k)
{
    return QPoint(zh::pager::tabLeft(k) + zh::pager::TabSettings::Width / 2, 15);
}
