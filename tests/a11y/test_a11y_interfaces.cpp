// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

// What the accessible interfaces keep between calls stays true to the widgets: a text block's reading follows the
// blocks inset in its lines as they join and leave its page, and the pager's interface, gone before its pager,
// leaves nothing behind that a later page switch would call.

#include "Accessibility.h"
#include "TAdvOfficePager.h"
#include "TLabel.h"
#include "TestMain.h"

#include <QAccessible>
#include <memory>

using zh::a11y::BridgeKind;

namespace {

const TFontDesc kFont{TFontFace::Arial, 16, true, clWindowText};

int g_events = 0;

void countEvent(QAccessibleEvent*)
{
    ++g_events;
}

QString readingOf(TLabel* label)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(label);
    return iface ? iface->text(QAccessible::Name) : QStringLiteral("(no interface)");
}

} // namespace

class TestA11yInterfaces : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installAccessibility(BridgeKind::AtSpi, countEvent); }

    void aBlocksReadingFollowsItsInsets()
    {
        QWidget page;
        page.resize(500, 300);
        auto* host = new TLabel(&page, QStringLiteral("Host"), QRect(10, 10, 400, 40), kFont, TBiDiMode::LeftToRight,
            QStringLiteral("The first line of the block\rand its second"));
        const QString alone = QStringLiteral("The first line of the block\nand its second");
        QCOMPARE(readingOf(host), alone);

        // A one-line block lying within the host's first line, past its middle, and said to be heard in that line.
        const int middle = host->boundsRect().left() + host->boundsRect().width() / 2;
        auto* inset = new TLabel(&page, QStringLiteral("Inset"), QRect(middle, 10, 20, 18), kFont,
            TBiDiMode::LeftToRight, QStringLiteral("X"));
        inset->setHeard({QStringLiteral("ar"), QStringLiteral("fr"), host, 0});
        const QString withInset = readingOf(host);
        QCOMPARE(withInset.size(), alone.size() + 1);
        QVERIFY2(withInset.section(QLatin1Char('\n'), 0, 0).contains(QLatin1Char('X')), qPrintable(withInset));
        QCOMPARE(withInset.section(QLatin1Char('\n'), 1), QStringLiteral("and its second"));
        QAccessibleInterface* hostIface = QAccessible::queryAccessibleInterface(host);
        QVERIFY(hostIface->textInterface());
        QCOMPARE(hostIface->textInterface()->characterCount(), int(withInset.size()));

        // Gone again: the reading, and where each character is, no longer reach it.
        delete inset;
        QCOMPARE(readingOf(host), alone);
        for (int i = 0; i < hostIface->textInterface()->characterCount(); ++i)
            QVERIFY(!hostIface->textInterface()->characterRect(i).isNull() || alone.at(i) == QLatin1Char('\n'));
    }

    void thePagersInterfaceGoesFirst()
    {
        QWidget window;
        window.resize(531, 729);
        auto* pager = new TAdvOfficePager(&window, QStringLiteral("Pager"), QRect(0, 0, 531, 729));
        for (const QString& caption : {QStringLiteral("One"), QStringLiteral("Two")})
            pager->addPage(new TAdvOfficePage(pager, caption, caption, {}, {}));

        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(pager);
        QVERIFY(iface);
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
        g_events = 0;
        pager->selectPage(1);
        QCOMPARE(g_events, 0);

        // A new interface speaks for the pager, once per event.
        QVERIFY(QAccessible::queryAccessibleInterface(pager));
        pager->selectPage(0);
        // The newly selected tab and the one left: two events.
        QCOMPARE(g_events, 2);
    }
};

ZH_TEST_MAIN(TestA11yInterfaces)
#include "test_a11y_interfaces.moc"
