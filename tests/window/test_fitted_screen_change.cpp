// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The window opened on a 150 % screen too small for it there, and so drawn at 1.25 through that screen's factor
// while the other keeps its own (as on Windows), then taken to a 100 % screen and back. On the other screen it is drawn
// at that screen's own 100 %, never below, from the small frame picture; back on the first, at 1.25 from the picture
// made for it. Two screens (two-screens.json).

#include "ScreenMoves.h"
#include "WindowFit.h"

#include "FontIsolation.h"
#include "Resources.h"

#include <QApplication>

using namespace screenmoves;

namespace {

const QString kFitted = QStringLiteral("150");
constexpr qreal kFittedRatio = 1.25;

QScreen* screenNamed(const QString& name)
{
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->name() == name)
            return screen;
    return nullptr;
}

} // namespace

class TestFittedScreenChange : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(screenNamed(QStringLiteral("100")) && screenNamed(kFitted), "two screens (two-screens.json)");
        QCOMPARE(screenNamed(QStringLiteral("100"))->devicePixelRatio(), 1.0);
        QCOMPARE(screenNamed(kFitted)->devicePixelRatio(), kFittedRatio);
    }

    void eachScreenAtItsOwnRatioAfterAMove()
    {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QWindow* window = form.windowHandle();
        moveTo(form, screenNamed(kFitted));
        QCOMPARE(window->devicePixelRatio(), kFittedRatio);
        checkDrawnAt(form, kFittedRatio, QStringLiteral(":/pictures/frame@1.25x.png"));

        form.AdvOfficePager1->selectPage(3);
        moveTo(form, screenNamed(QStringLiteral("100")));
        QCOMPARE(window->devicePixelRatio(), 1.0);
        QCOMPARE(form.size(), design::clientSize());
        checkDrawnAt(form, 1, QStringLiteral(":/pictures/frame.png"));

        moveTo(form, screenNamed(kFitted));
        QCOMPARE(window->devicePixelRatio(), kFittedRatio);
        QCOMPARE(form.size(), design::clientSize());
        checkDrawnAt(form, kFittedRatio, QStringLiteral(":/pictures/frame@1.25x.png"));
    }
};

// As the viewer's start-up does it on Windows: the factor for the screen it opens on, set before the application.
int main(int argc, char** argv)
{
    // The other screen, first in Qt's order, at its own ratio.
    qputenv("QT_SCREEN_SCALE_FACTORS", WindowFit::screenFactors({1.0, kFittedRatio}));
    Platform::isolateFonts();
    QApplication app(argc, argv);
    Resources::registerFonts();
    TestFittedScreenChange test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_fitted_screen_change.moc"
