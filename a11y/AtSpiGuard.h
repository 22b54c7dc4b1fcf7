// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Any local process may call the viewer's accessibles on the AT-SPI bus, with any arguments, and Qt's bridge
// trusts them: it reads arguments a call does not have, spins on text boundaries, and leaves some calls
// unanswered. The guard stands in front of Qt's D-Bus tree on every Qt and lets a call through only when the
// object exists and lists the interface, and the method is one AT-SPI defines there, sent with its signature.
// What Qt answers wrongly it answers itself: properties, text, places and action names.

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>
#include <cstdint>
#include <optional>

class QDBusConnection;
class QDBusVirtualObject;
class QAccessibleInterface;

namespace zh::a11y::atspi {

// Where Qt's bridge keeps its connection and its accessibles.
inline const QString BusName = QStringLiteral("a11y");
inline const QString TreePath = QStringLiteral("/org/a11y/atspi/accessible");
inline const QString RootPath = QStringLiteral("/org/a11y/atspi/accessible/root");
inline const QString NullPath = QStringLiteral("/org/a11y/atspi/null");

// The accessible at an object path of Qt's tree, or null; and back.
QAccessibleInterface* accessibleAt(const QString& path);
QString pathOf(QAccessibleInterface* iface);
// An AT-SPI object reference, (so): the connection's bus name and the path.
QVariant reference(const QDBusConnection& connection, const QString& path);

// What the guard makes of a call before anything reaches Qt's tree, by its interface, member and signature.
enum class Verdict { Accepted, UnknownInterface, UnknownMethod, InvalidArgs };
Verdict checkCall(QStringView interface, QStringView member, QStringView signature);

// AT-SPI's coordinate types, by their numbers on the bus; none for any other number.
enum class Coordinates { Screen, Window, Parent };
std::optional<Coordinates> coordinatesFromBus(std::uint32_t value);

// How layout pixels become the screen's, as AT-SPI asks for a place: the window is drawn at `ratio`, scaled
// about the screen's corner (`screenOrigin`); a place about the window's or the parent's corner (`reference`,
// in layout pixels) is scaled about that corner.
struct Placement
{
    double ratio = 1;
    QPoint screenOrigin;
    std::optional<QPoint> reference; // none: about the screen
};
// Each edge where it is drawn, so that neighbours meet as they do on the screen.
QRect toBus(QRect layout, const Placement& placement);
// The layout pixel under a point a caller sent; none where it lies farther out than any widget can reach.
std::optional<QPoint> fromBus(std::int64_t x, std::int64_t y, const Placement& placement);

} // namespace zh::a11y::atspi

// Puts the guard in front of Qt's tree, once Qt has registered it at the tree path; `layer`, if given, is
// what the guard hands on to instead of Qt's tree (the gaps), and is owned by Qt's tree. Returns whether the
// guard stands there. Qt's tree is recognised by its class; anything else at that path is left alone.
bool guardPlatformTree(QDBusVirtualObject* layer = nullptr);
// The tree Qt registered at the tree path, behind the guard where it stands; null where none is.
QDBusVirtualObject* platformTree(const QDBusConnection& bus);
