// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The rule that chooses the window's density and place from what the platform reports about the monitor: the
// screens users have, at their own densities, with a taskbar or panel taking part of them.

#include "WindowFit.h"

#include <QTest>

namespace {

constexpr QPoint kDesignedPlace(797, 0);
constexpr QSize kClient(531, 729);
// Frames: openbox's border and caption as it tells them, and about what Windows draws for a tool window's small
// caption at 125, 150 and 200 %.
constexpr QMargins kOpenbox(1, 20, 1, 1);
constexpr QMargins kWindows125(3, 23, 3, 3);
constexpr QMargins kWindows150(3, 27, 3, 3);
constexpr QMargins kWindows200(4, 34, 4, 4);

} // namespace

Q_DECLARE_METATYPE(QMargins)

class TestWindowFit : public QObject
{
    Q_OBJECT

private slots:
    void chooses_data()
    {
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("workArea");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QPoint>("place");
        QTest::addColumn<QRect>("outer");
        QTest::addColumn<bool>("fits");

        const QRect fullHd(0, 0, 1920, 1080);
        const QRect qhd(0, 0, 2560, 1440);
        // 96 DPI: the design's place even where the window then reaches past the work area.
        QTest::newRow("96 on 1600x900") << 1.0 << QRect(0, 0, 1600, 900) << QRect(0, 0, 1600, 900) << kOpenbox << 1.0
                                        << kDesignedPlace << QRect(797, 0, 533, 750) << true;
        QTest::newRow("96 on 1024x768, 40 reserved")
            << 1.0 << QRect(0, 0, 1024, 768) << QRect(0, 0, 1024, 728) << kOpenbox << 1.0 << kDesignedPlace
            << QRect(797, 0, 533, 750) << false;
        QTest::newRow("96 with a panel on top") << 1.0 << QRect(0, 0, 1600, 900) << QRect(0, 30, 1600, 870) << kOpenbox
                                                << 1.0 << kDesignedPlace << QRect(797, 0, 533, 750) << false;
        // The monitor's own scale where the window fits.
        QTest::newRow("120 on 1920x1080")
            << 1.25 << fullHd << fullHd << kWindows125 << 1.25 << kDesignedPlace << QRect(996, 0, 670, 937) << true;
        QTest::newRow("168 on 2560x1600, 48 reserved")
            << 1.75 << QRect(0, 0, 2560, 1600) << QRect(0, 0, 2560, 1552) << kOpenbox << 1.75 << kDesignedPlace
            << QRect(1395, 0, 931, 1297) << true;
        // Too tall at its own: the largest picture ratio below it that fits.
        QTest::newRow("144 on 1920x1080, 72 reserved") << 1.5 << fullHd << QRect(0, 0, 1920, 1008) << kWindows150
                                                       << 1.25 << kDesignedPlace << QRect(996, 0, 670, 941) << true;
        QTest::newRow("144 on 1920x1080, 48 reserved") << 1.5 << fullHd << QRect(0, 0, 1920, 1032) << kOpenbox << 1.25
                                                       << kDesignedPlace << QRect(996, 0, 666, 932) << true;
        QTest::newRow("192 on 2560x1440, 96 reserved") << 2.0 << qhd << QRect(0, 0, 2560, 1344) << kWindows200 << 1.5
                                                       << kDesignedPlace << QRect(1196, 0, 805, 1132) << true;
        QTest::newRow("192 on 2560x1440, 48 reserved") << 2.0 << qhd << QRect(0, 0, 2560, 1392) << kOpenbox << 1.5
                                                       << kDesignedPlace << QRect(1196, 0, 799, 1115) << true;
        // Tall enough, but the design's place reaches past the right edge: moved left just enough.
        QTest::newRow("168 on 1920x1200, 48 reserved")
            << 1.75 << QRect(0, 0, 1920, 1200) << QRect(0, 0, 1920, 1152) << kOpenbox << 1.5 << QPoint(747, 0)
            << QRect(1121, 0, 799, 1115) << true;
        QTest::newRow("120 on 1280x1024, 40 reserved")
            << 1.25 << QRect(0, 0, 1280, 1024) << QRect(0, 0, 1280, 984) << kWindows125 << 1.25 << QPoint(488, 0)
            << QRect(610, 0, 670, 937) << true;
        // A panel on top and a wide one on the left: moved right and down, inside them.
        QTest::newRow("144 on 1920x1200, panels left and top")
            << 1.5 << QRect(0, 0, 1920, 1200) << QRect(1200, 32, 720, 1168) << kOpenbox << 1.25 << QPoint(960, 26)
            << QRect(1200, 33, 666, 932) << true;
        // Nothing fits: 1, as far inside as it goes, never past the left edge.
        QTest::newRow("144 on 1366x768, 40 reserved")
            << 1.5 << QRect(0, 0, 1366, 768) << QRect(0, 0, 1366, 728) << kOpenbox << 1.0 << kDesignedPlace
            << QRect(797, 0, 533, 750) << false;
        QTest::newRow("120 on a work area narrower than the window")
            << 1.25 << QRect(0, 0, 1024, 1400) << QRect(600, 0, 424, 1400) << kOpenbox << 1.0 << QPoint(600, 0)
            << QRect(600, 0, 533, 750) << false;
        // A monitor right of the first: places scale about its own corner.
        QTest::newRow("144 on a second 1920x1080, 48 reserved")
            << 1.5 << QRect(1920, 0, 1920, 1080) << QRect(1920, 0, 1920, 1032) << kOpenbox << 1.25
            << QPoint(1920 + 797, 0) << QRect(1920 + 996, 0, 666, 932) << true;
    }

    void chooses()
    {
        QFETCH(qreal, scale);
        QFETCH(QRect, screen);
        QFETCH(QRect, workArea);
        QFETCH(QMargins, frame);
        const QPoint designed = screen.topLeft() + kDesignedPlace;
        const WindowFit::Fit fit = WindowFit::fit({scale, screen, workArea}, {designed, kClient, frame});
        QTEST(fit.ratio, "ratio");
        QTEST(fit.place, "place");
        QTEST(fit.outer, "outer");
        QTEST(fit.fits, "fits");
    }
};

QTEST_APPLESS_MAIN(TestWindowFit)
#include "test_window_fit.moc"
