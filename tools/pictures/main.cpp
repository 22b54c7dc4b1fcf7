// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes the picture set into a resources folder, or checks that the folder holds what it would write.

#include "Calligraphy.h"
#include "PackedStrips.h"
#include "PictureSet.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QSaveFile>

#include <cstdio>

namespace {

// PNG bytes may differ between zlib versions without any pixel changing, and packed strips between LZ4 versions, so
// both compare by their pixels.
bool sameContent(const QString& path, const QByteArray& actual, const QByteArray& expected)
{
    if (actual == expected)
        return true;
    if (path.endsWith(QLatin1String(".strips"))) {
        const StripPicture a = unpackStrips(actual);
        return !a.pieces.empty() && sameStrips(a, unpackStrips(expected));
    }
    if (!path.endsWith(QLatin1String(".png")))
        return false;
    const QImage a = QImage::fromData(actual, "PNG").convertToFormat(QImage::Format_ARGB32);
    const QImage b = QImage::fromData(expected, "PNG").convertToFormat(QImage::Format_ARGB32);
    return !a.isNull() && a == b;
}

} // namespace

int main(int argc, char* argv[])
{
    // Painting on images needs the GUI module's font and raster setup, but no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Draws the help viewer's pictures and icons."));
    parser.addHelpOption();
    QCommandLineOption check(
        QStringLiteral("check"), QStringLiteral("Compare with the files in the folder instead of writing them."));
    parser.addOption(check);
    parser.addPositionalArgument(QStringLiteral("resources"), QStringLiteral("The resources folder."));
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    if (!Calligraphy::available()) {
        std::fprintf(stderr, "cannot load the calligraphic face of the icon's title: %s (Debian: fonts-hosny-amiri)\n",
            qPrintable(Calligraphy::faceFile()));
        return 1;
    }

    const QDir root(parser.positionalArguments().constFirst());
    int failures = 0;
    for (const GeneratedFile& file : PictureSet::generate()) {
        const QString target = root.filePath(file.path);
        if (parser.isSet(check)) {
            QFile existing(target);
            if (!existing.open(QIODevice::ReadOnly) || !sameContent(file.path, file.bytes, existing.readAll())) {
                std::fprintf(stderr, "out of date: %s\n", qPrintable(file.path));
                ++failures;
            }
            continue;
        }
        QSaveFile out(target);
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !out.open(QIODevice::WriteOnly)
            || out.write(file.bytes) != file.bytes.size() || !out.commit()) {
            std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(target), qPrintable(out.errorString()));
            ++failures;
            continue;
        }
        std::printf("%s\n", qPrintable(file.path));
    }
    return failures == 0 ? 0 : 1;
}
