// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The guard's rules on the accessibility bus, without a bus: which calls reach Qt's tree (a method AT-SPI defines
// there, sent with its signature), which coordinate types there are, and where a place lies in the screen's
// pixels at the ratios the window is drawn at.

#include "AtSpiGuard.h"

#include <QTest>

using namespace zh::a11y::atspi;

// Registers Verdict and Placement with Qt's meta-type system, so that they can serve as data
// columns and QFETCH can read them back.
Q_DECLARE_METATYPE(Verdict)
Q_DECLARE_METATYPE(Placement)

namespace {

// Interface names shared by several rows; names used only once are written out in their row.
const QString Text = QStringLiteral("org.a11y.atspi.Text");
const QString Component = QStringLiteral("org.a11y.atspi.Component");
const QString Properties = QStringLiteral("org.freedesktop.DBus.Properties");

} // namespace

class TestAtSpiGuardRules : public QObject
{
    Q_OBJECT

private slots:
    void aCallPassesOnlyWithItsSignature_data()
    {
        QTest::addColumn<QString>("interface");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("signature");
        QTest::addColumn<Verdict>("verdict");
        // Member and signature arrive as C strings and are widened to QString here, which keeps
        // each row on one line.
        const auto row = [](const char* what, const QString& i, const char* m, const char* s, Verdict v) {
            QTest::newRow(what) << i << QString::fromLatin1(m) << QString::fromLatin1(s) << v;
        };
        // GetAll passes only with exactly one string. The two-string form Qt's bridge reads it
        // with is refused, so the check follows the signature AT-SPI defines, not what Qt's bridge
        // accepts.
        row("GetAll with its one argument", Properties, "GetAll", "s", Verdict::Accepted);
        row("GetAll as Qt's bridge reads it, with two", Properties, "GetAll", "ss", Verdict::InvalidArgs);
        row("Get with one", Properties, "Get", "s", Verdict::InvalidArgs);
        row("Set", Properties, "Set", "ssv", Verdict::Accepted);
        row("GetText with none", Text, "GetText", "", Verdict::InvalidArgs);
        row("GetText", Text, "GetText", "ii", Verdict::Accepted);
        row("GetTextAtOffset with a double", Text, "GetTextAtOffset", "d", Verdict::InvalidArgs);
        // GetTextAtOffset needs an int offset and an unsigned boundary type, so replacing u with a
        // second i is enough to be refused.
        row("GetTextAtOffset with a signed type", Text, "GetTextAtOffset", "ii", Verdict::InvalidArgs);
        row("GetTextAtOffset", Text, "GetTextAtOffset", "iu", Verdict::Accepted);
        row("GetRangeExtents with two", Text, "GetRangeExtents", "ii", Verdict::InvalidArgs);
        row("GetBoundedRanges", Text, "GetBoundedRanges", "iiiiuuu", Verdict::Accepted);
        row("GetExtents with none", Component, "GetExtents", "", Verdict::InvalidArgs);
        row("Contains with two", Component, "Contains", "ii", Verdict::InvalidArgs);
        row("GetAccessibleAtPoint with an int64", Component, "GetAccessibleAtPoint", "x", Verdict::InvalidArgs);
        row("DoAction with none", QStringLiteral("org.a11y.atspi.Action"), "DoAction", "", Verdict::InvalidArgs);
        row("GetChildAtIndex with none", QStringLiteral("org.a11y.atspi.Accessible"), "GetChildAtIndex", "",
            Verdict::InvalidArgs);
        // Every index type for SelectChild except int32 is refused, including unsigned and a
        // second argument.
        for (const char* s : {"d", "x", "b", "u", "ii"})
            row(qPrintable(QStringLiteral("SelectChild with (%1)").arg(QLatin1String(s))),
                QStringLiteral("org.a11y.atspi.Selection"), "SelectChild", s, Verdict::InvalidArgs);
        row("SelectChild with an int32", QStringLiteral("org.a11y.atspi.Selection"), "SelectChild", "i",
            Verdict::Accepted);
        // The verdict tells an unknown member of a known interface apart from an interface AT-SPI
        // lacks. A member that exists only on another interface still counts as an unknown method.
        row("a member the interface has not", Text, "GetTextAtOffsetPlease", "iu", Verdict::UnknownMethod);
        row("a member of another interface", Component, "GetText", "ii", Verdict::UnknownMethod);
        row("an interface AT-SPI has not", QStringLiteral("org.a11y.atspi.Nothing"), "GetText", "ii",
            Verdict::UnknownInterface);
        // An empty interface name is treated as an unknown interface, even with a member that
        // exists elsewhere.
        row("no interface", QString(), "GetText", "ii", Verdict::UnknownInterface);
    }
    void aCallPassesOnlyWithItsSignature()
    {
        QFETCH(QString, interface);
        QFETCH(QString, member);
        QFETCH(QString, signature);
        QFETCH(Verdict, verdict);
        QCOMPARE(checkCall(interface, member, signature), verdict);
    }

    void coordinateTypesAreTheScreenTheWindowAndTheParent()
    {
        // AT-SPI's coordinate types on the bus are 0 for the screen, 1 for the window and 2 for
        // the parent.
        QCOMPARE(coordinatesFromBus(0), Coordinates::Screen);
        QCOMPARE(coordinatesFromBus(1), Coordinates::Window);
        QCOMPARE(coordinatesFromBus(2), Coordinates::Parent);
        // Any other number, up to the largest uint32, gives an empty optional rather than a
        // default type.
        for (std::uint32_t other : {3u, 99u, 0xffffffffu})
            QVERIFY2(!coordinatesFromBus(other), qPrintable(QString::number(other)));
    }

    void aPlaceIsInTheScreensPixels_data()
    {
        QTest::addColumn<Placement>("placement");
        QTest::addColumn<QRect>("layout");
        QTest::addColumn<QRect>("onBus");
        // The window's frame in layout units. A Placement holds the ratio, the screen's origin and
        // an optional reference corner to measure from.
        const QRect frame(798, 20, 531, 729);
        QTest::newRow("the screen at 1") << Placement{1, {}, {}} << frame << frame;
        // Not (0, 0, 1329, 749): the size stays the size.
        QTest::newRow("the window at 1") << Placement{1, {}, frame.topLeft()} << frame << QRect(0, 0, 531, 729);
        // Measured from a reference point, only the corner moves: (803 − 800, 24 − 24) is (3, 0),
        // and the size is kept.
        QTest::newRow("a tab about its list at 1")
            << Placement{1, {}, QPoint(800, 24)} << QRect(803, 24, 100, 22) << QRect(3, 0, 100, 22);
        // At a ratio of 1.25, 803 becomes 1003.75 and rounds to 1004, 20 becomes 25, and 125 × 22
        // becomes 156.25 × 27.5, rounded to 156 × 28.
        QTest::newRow("the screen at 1.25, its corner kept")
            << Placement{1.25, {}, {}} << QRect(803, 20, 125, 22) << QRect(1004, 25, 156, 28);
        // Scaling is about the screen's origin, not zero: 1920 + (2020 − 1920) × 1.5 = 2070, and
        // 10 × 1.5 = 15.
        QTest::newRow("the second screen at 1.5, about its corner")
            << Placement{1.5, QPoint(1920, 0), {}} << QRect(2020, 10, 10, 10) << QRect(2070, 15, 15, 15);
        // The place is taken relative to the window's corner and then scaled: ((110 − 100) × 2,
        // (60 − 50) × 2) is (20, 20), and 5 × 2 is 10.
        QTest::newRow("the window at 2") << Placement{2, {}, QPoint(100, 50)} << QRect(110, 60, 5, 5)
                                         << QRect(20, 20, 10, 10);
    }
    void aPlaceIsInTheScreensPixels()
    {
        QFETCH(Placement, placement);
        QFETCH(QRect, layout);
        QFETCH(QRect, onBus);
        // fromBus takes only a point, so the way back checks the corner alone. At 1.25, 1004 /
        // 1.25 = 803.2 must still come back as 803.
        QCOMPARE(toBus(layout, placement), onBus);
        // And back: the rectangle's corner is found where it is told.
        QCOMPARE(fromBus(onBus.x(), onBus.y(), placement), std::optional<QPoint>(layout.topLeft()));
    }

    // For ratios 1, 1.25 and 2, a screen origin at −1920, and with or without a reference, a
    // coordinate at either end of the int range gives no point in either axis while the other axis
    // is zero.
    void pointsAtTheEndsOfTheirRangeFindNothing()
    {
        for (const double ratio : {1.0, 1.25, 2.0})
            for (const std::optional<QPoint>& reference : {std::optional<QPoint>(), std::optional(QPoint(800, 20))}) {
                const Placement placement{ratio, QPoint(-1920, 0), reference};
                for (const std::int64_t v : {std::int64_t(INT_MIN), std::int64_t(INT_MAX)}) {
                    QCOMPARE(fromBus(v, 0, placement), std::nullopt);
                    QCOMPARE(fromBus(0, v, placement), std::nullopt);
                }
            }
    }
};

// Everything tested here is a plain function, so QTEST_GUILESS_MAIN runs the tests under a
// QCoreApplication, with no window or bus.
QTEST_GUILESS_MAIN(TestAtSpiGuardRules)
#include "test_atspi_guard_rules.moc"
