// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The window taken by its user to a screen of another density and back, as Windows reports it: the screen change
// first, then the native size the new density asks for. Two screens (two-screens.json): 100 % and 150 %.
// On the new screen the frame is drawn from the picture made for that density, the strip and the page keep their
// layout, and nothing is left of the old density once the window comes back.

#include "ScreenMoves.h"
#include "TestMain.h"

using namespace screenmoves;

class TestScreenChange : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(screenOfRatio(1) && screenOfRatio(1.5), "two screens, at 100 % and 150 % (two-screens.json)");
    }

    void framePictureAndLayoutFollowTheScreen()
    {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QWindow* window = form.windowHandle();
        QCOMPARE(window->screen(), screenOfRatio(1));
        checkDrawnAt(form, 1, QStringLiteral(":/pictures/frame.png"));

        moveTo(form, screenOfRatio(1.5));
        QCOMPARE(window->devicePixelRatio(), 1.5);
        QCOMPARE(form.size(), design::clientSize());
        checkDrawnAt(form, 1.5, QStringLiteral(":/pictures/frame@1.5x.png"));

        // Another page, then back to the first screen: that page's frame from the small picture again.
        form.AdvOfficePager1->selectPage(2);
        moveTo(form, screenOfRatio(1));
        QCOMPARE(window->devicePixelRatio(), 1.0);
        QCOMPARE(form.size(), design::clientSize());
        checkDrawnAt(form, 1, QStringLiteral(":/pictures/frame.png"));
    }
};

ZH_TEST_MAIN(TestScreenChange)
#include "test_screen_change.moc"
