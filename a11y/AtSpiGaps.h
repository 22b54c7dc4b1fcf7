// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The gaps of Qt's AT-SPI bridge, one small piece each (a11y/gaps/). a11y/CMakeLists.txt builds a piece only for
// the Qt versions that lack what it adds, and lists the pieces it built; BridgeGapsAtSpi.cpp hands each the
// updates of the listed objects, and the calls that pass the guard, once Qt's tree is found as expected.

#include <QString>
#include <span>

class QAccessibleEvent;
class QAccessibleInterface;
class QDBusVirtualObject;

namespace zh::a11y::atspi {

struct Gap
{
    const char* name;
    // Before Qt's bridge sees an update: true when the piece told it in Qt's place, and Qt must not.
    bool (*before)(QAccessibleEvent* event);
    // After Qt's bridge has told it.
    void (*after)(QAccessibleEvent* event);
    // What goes between the guard and `next` (Qt's tree, or another piece), owned by `next`; null: nothing.
    QDBusVirtualObject* (*wrap)(QDBusVirtualObject* next);
    // What in Qt's tree differs from what the piece leans on; empty when nothing does. Null: it leans on nothing.
    QString (*unlike)(QDBusVirtualObject* qtTree);
};

// The pieces this build has, in the order they see updates and calls.
std::span<const Gap* const> builtGaps();

// Sends an org.a11y.atspi.Event.Object signal from the accessible at `path`, as Qt's bridge does.
void sendObjectEvent(const QString& path, const QString& member, const QString& detail, int detail1);

} // namespace zh::a11y::atspi
