// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Pictures as the screen gets them: area averaging row by row, and strips that hold a one-colour span as a colour.

#include "AreaScaler.h"
#include "StripPicture.h"
#include "StripPictures.h"
#include "TdxSmartImage.h"

#include <QColorSpace>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

QImage noise(QSize size, quint32 seed)
{
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            image.setPixel(x, y, 0xff000000u | (seed >> 8));
        }
    }
    return image;
}

QImage scaledByRows(const QImage& source, QSize to)
{
    QImage out(to, QImage::Format_ARGB32);
    int y = 0;
    AreaScaler scaler(source.size(), to, [&](const QRgb* row) {
        QVERIFY(y < to.height());
        std::copy(row, row + to.width(), reinterpret_cast<QRgb*>(out.scanLine(y++)));
    });
    for (int row = 0; row < source.height(); ++row)
        scaler.addRow(reinterpret_cast<const QRgb*>(source.constScanLine(row)));
    return y == to.height() ? out : QImage();
}

double meanDifference(const QImage& a, const QImage& b)
{
    qint64 sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) + qAbs(qBlue(p) - qBlue(q));
        }
    }
    return double(sum) / (3.0 * a.width() * a.height());
}

// Writes `bytes` into the named pipe once a reader has opened it; false if none does within ten seconds.
// Whether thread `tid` of this process sleeps in a futex wait, as one waiting for another thread's result does.
bool waitsOnAFutex(pid_t tid)
{
    QFile file(QStringLiteral("/proc/self/task/%1/syscall").arg(tid));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bool number = false;
    const long call = file.readAll().split(' ').value(0).toLong(&number); // "running" while it runs
    return number && call == SYS_futex;
}

bool feedPipe(const QByteArray& pipe, const QByteArray& bytes)
{
    int fd = -1;
    for (int tries = 0; fd < 0 && tries < 1000; ++tries) {
        fd = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK);
        if (fd < 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (fd < 0)
        return false;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (n <= 0)
            break;
        done += n;
    }
    ::close(fd);
    return done == bytes.size();
}

} // namespace

class TestStripPicture : public QObject
{
    Q_OBJECT

private slots:
    // Each result pixel is the mean of the area it covers, partial pixels by their share.
    void areaMean_data()
    {
        QTest::addColumn<QList<QRgb>>("row");
        QTest::addColumn<int>("to");
        QTest::addColumn<QList<QRgb>>("expected");
        QTest::newRow("halves") << QList<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(10, 20, 30), qRgb(30, 40, 50)}
                                << 2 << QList<QRgb>{qRgb(128, 128, 128), qRgb(20, 30, 40)};
        // Three to two: the middle pixel counts half for each result pixel.
        QTest::newRow("three to two") << QList<QRgb>{qRgb(90, 0, 0), qRgb(0, 90, 0), qRgb(0, 0, 90)} << 2
                                      << QList<QRgb>{qRgb(60, 30, 0), qRgb(0, 30, 60)};
        QTest::newRow("to one") << QList<QRgb>{qRgb(3, 6, 9), qRgb(6, 9, 12), qRgb(9, 12, 15)} << 1
                                << QList<QRgb>{qRgb(6, 9, 12)};
        QTest::newRow("alone") << QList<QRgb>{qRgba(1, 2, 3, 4)} << 1 << QList<QRgb>{qRgba(1, 2, 3, 4)};
    }
    void areaMean()
    {
        QFETCH(QList<QRgb>, row);
        QFETCH(int, to);
        QFETCH(QList<QRgb>, expected);
        // The same row twice down, scaled to one row: the vertical pass must not change it.
        QImage source(int(row.size()), 2, QImage::Format_ARGB32);
        for (int x = 0; x < row.size(); ++x)
            source.setPixel(x, 0, row[x]), source.setPixel(x, 1, row[x]);
        const QImage out = scaledByRows(source, QSize(to, 1));
        QCOMPARE(out.size(), QSize(to, 1));
        for (int x = 0; x < to; ++x)
            QCOMPARE(QColor::fromRgba(out.pixel(x, 0)), QColor::fromRgba(expected[x]));
    }

    // Fractional steps both ways: every row comes out once, and the result is what Qt's own smooth scaling gives.
    void agreesWithSmoothScaling_data()
    {
        QTest::addColumn<QSize>("from");
        QTest::addColumn<QSize>("to");
        QTest::newRow("1.25 from twice the size") << QSize(160, 96) << QSize(100, 60);
        QTest::newRow("1.5 from twice the size") << QSize(160, 96) << QSize(120, 72);
        QTest::newRow("odd sizes") << QSize(131, 77) << QSize(97, 50);
    }
    void agreesWithSmoothScaling()
    {
        QFETCH(QSize, from);
        QFETCH(QSize, to);
        // Blocks of colour, so that the two filters may differ only at block edges.
        const QImage source = noise(from / 8, 7).scaled(from);
        const QImage ours = scaledByRows(source, to);
        QVERIFY(!ours.isNull());
        const QImage theirs = source.scaled(to, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const double difference = meanDifference(ours, theirs);
        QVERIFY2(difference < 3, qPrintable(QString::number(difference)));
    }

    // Strips paint back exactly what they were given, whatever their shape, with rows in either byte order.
    void stripsPaintTheirRows_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<QImage::Format>("rowFormat");
        QImage framed = noise(QSize(300, 100), 3);
        QPainter(&framed).fillRect(QRect(40, 20, 200, 70), QColor(254, 254, 225));
        QImage flat(QSize(90, 33), QImage::Format_ARGB32);
        flat.fill(qRgb(1, 2, 3));
        QImage seeThrough = noise(QSize(80, 40), 5);
        seeThrough.setPixel(3, 35, qRgba(10, 20, 30, 128));
        // A panel whose strip starts one colour along its top row but not all the way down.
        QImage speck = framed;
        speck.setPixel(150, 60, qRgb(0, 0, 0));
        QImage flatTop = noise(QSize(120, 40), 6);
        QPainter(&flatTop).fillRect(QRect(0, 0, 120, 1), QColor(9, 9, 9));
        for (const auto& [format, name] :
            {std::pair(QImage::Format_ARGB32, "ARGB"), std::pair(QImage::Format_RGBA8888, "RGBA bytes")}) {
            QTest::addRow("flat centre, %s", name) << framed << format;
            QTest::addRow("no flat span, %s", name) << noise(QSize(70, 45), 4) << format;
            QTest::addRow("one colour, %s", name) << flat << format;
            QTest::addRow("not opaque, %s", name) << seeThrough << format;
            QTest::addRow("speck in the panel, %s", name) << speck << format;
            QTest::addRow("only the top row flat, %s", name) << flatTop << format;
        }
    }
    void stripsPaintTheirRows()
    {
        QFETCH(QImage, image);
        QFETCH(QImage::Format, rowFormat);
        QImage expected(image.size(), QImage::Format_RGB32);
        expected.fill(Qt::magenta);
        QPainter(&expected).drawImage(0, 0, image);
        QCOMPARE(painted(stripsOf(image, 1, rowFormat)), expected);
    }

    // The frame at twice the density: its panel is held as a colour, so it costs well under a decoded copy.
    void frameHeldSmall()
    {
        const TdxSmartImage frame(QStringLiteral(":/pictures/frame.png"));
        const StripPicture& dense = frame.at(2);
        QCOMPARE(dense.size, QSize(1080, 1556));
        QVERIFY2(dense.pixelBytes() < 1080 * 1556 * 4 / 2, qPrintable(QString::number(dense.pixelBytes())));
        QImage large = QImage(QStringLiteral(":/pictures/frame@2x.png")).convertToFormat(QImage::Format_RGB32);
        large.setDevicePixelRatio(1);
        large.setColorSpace(QColorSpace()); // pixels only
        QCOMPARE(painted(dense), large);
    }

    // Between 1 and 2 the screen gets the large frame averaged down to its size: from a variant made beforehand where
    // there is one, at start-up otherwise, the same pixels either way.
    void frameAtFractionalDensities_data()
    {
        QTest::addColumn<qreal>("scale");
        QTest::newRow("125 %, made beforehand") << 1.25;
        QTest::newRow("150 %, made beforehand") << 1.5;
        QTest::newRow("175 %, averaged at start-up") << 1.75;
    }
    void frameAtFractionalDensities()
    {
        QFETCH(qreal, scale);
        const TdxSmartImage frame(QStringLiteral(":/pictures/frame.png"));
        const StripPicture& held = frame.at(scale);
        QCOMPARE(held.scale, scale);
        const QSize size = scaledSize(QSize(540, 778), scale);
        QCOMPARE(held.size, size);
        QImage large = QImage(QStringLiteral(":/pictures/frame@2x.png")).convertToFormat(QImage::Format_ARGB32);
        large.setColorSpace(QColorSpace());
        QImage expected = scaledByRows(large, size).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(painted(held), expected);
    }

    // A decode started ahead on a worker thread gives the paint the very picture it would have decoded itself; one
    // started for another density gives way to the paint's own.
    void decodedAhead_data()
    {
        QTest::addColumn<qreal>("ahead");
        QTest::addColumn<qreal>("painted");
        QTest::newRow("200 %, as painted") << 2.0 << 2.0;
        QTest::newRow("125 %, as painted") << 1.25 << 1.25;
        QTest::newRow("175 %, as painted") << 1.75 << 1.75;
        QTest::newRow("200 % ahead, painted at 100 %") << 2.0 << 1.0;
        QTest::newRow("100 % ahead, painted at 150 %") << 1.0 << 1.5;
    }
    void decodedAhead()
    {
        QFETCH(qreal, ahead);
        QFETCH(qreal, painted);
        TdxSmartImage frame(QStringLiteral(":/pictures/frame.png"));
        frame.prepare(ahead);
        frame.prepare(ahead); // once is enough; a second request changes nothing
        const StripPicture& got = frame.at(painted);
        const TdxSmartImage fresh(QStringLiteral(":/pictures/frame.png"));
        const StripPicture& want = fresh.at(painted);
        QVERIFY(!got.pieces.empty());
        QCOMPARE(got.scale, want.scale);
        QCOMPARE(got.size, want.size);
        QCOMPARE(::painted(got), ::painted(want));
    }

    // A window closed before its first paint waits for the decode it started: the picture comes through a pipe
    // that the test feeds, so the decode is held up for as long as the test likes while the picture goes.
    void closingWaitsForTheDecode()
    {
        QFile carried(QStringLiteral(":/pictures/frame.png"));
        QVERIFY(carried.open(QIODevice::ReadOnly));
        const QByteArray png = carried.readAll();
        QTemporaryDir dir;
        const QByteArray pipe = QFile::encodeName(dir.filePath(QStringLiteral("frame.png")));
        QCOMPARE(::mkfifo(pipe.constData(), 0600), 0);

        bool opened = false;
        std::thread opening([&] { opened = feedPipe(pipe, png); });
        auto frame = std::make_unique<TdxSmartImage>(QString::fromLocal8Bit(pipe));
        opening.join();
        QVERIFY(opened);
        QCOMPARE(frame->size(), QSize(540, 778));

        frame->prepare(1); // the decode now waits on the pipe
        std::atomic<bool> gone = false;
        std::atomic<pid_t> closer = 0;
        std::thread closing([&] {
            closer = ::gettid();
            frame.reset();
            gone = true;
        });
        // The picture is fed only once the close has either ended without it or settled down to wait.
        QTRY_VERIFY_WITH_TIMEOUT(gone || (closer && waitsOnAFutex(closer)), 60000);
        const bool goneBeforeDecoded = gone;
        const bool fed = feedPipe(pipe, png);
        closing.join();
        QVERIFY2(!goneBeforeDecoded, "the picture was freed while its decode still ran");
        QVERIFY2(fed, "no decode ever read the picture");
    }
};

QTEST_MAIN(TestStripPicture)
#include "test_strip_picture.moc"
