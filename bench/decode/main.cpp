// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The frame picture made ready for each density, two ways, in one process: from what the executable carries, as the
// viewer does (its packed form where the build carries one), and from its PNG alone. No Qt Test, so that the Windows
// build (whose Qt has no test module) runs it under Wine as well.
//
// Usage: zorvane-decode-bench [ROUNDS]   (default 30; prints the first round and the median, in ms)

#include "Resources.h"
#include "TdxSmartImage.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

double timeOnce(const QString& picture, qreal scale)
{
    QElapsedTimer clock;
    clock.start();
    const TdxSmartImage frame(picture);
    if (frame.at(scale).pieces.empty())
        qFatal("the frame was not made ready at %g", scale);
    return double(clock.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 30;

    // The same PNGs outside the executable, with no packed form beside them.
    QTemporaryDir dir;
    const QFileInfo carried(Resources::framePicture);
    for (const QString& name : QDir(carried.path()).entryList({carried.completeBaseName() + QStringLiteral("*.png")})) {
        if (!QFile::copy(carried.path() + u'/' + name, dir.filePath(name)))
            qFatal("could not copy %s", qPrintable(name));
    }
    const QString pngOnly = dir.filePath(carried.fileName());

    const bool packed = QFile::exists(carried.path() + u'/' + carried.completeBaseName() + QStringLiteral(".strips"));
    std::printf(
        "This build carries the frame %s.\n", packed ? "packed ready to paint, beside its PNGs" : "as PNGs alone");
    std::printf("| ratio | carried, first | carried, median | PNG alone, first | PNG alone, median |\n"
                "|---|---|---|---|---|\n");
    for (const qreal scale : {1.0, 1.25, 1.5, 2.0}) {
        std::vector<double> asCarried, png;
        for (int i = 0; i < rounds; ++i) {
            asCarried.push_back(timeOnce(Resources::framePicture, scale));
            png.push_back(timeOnce(pngOnly, scale));
        }
        const auto median = [](std::vector<double> v) {
            std::sort(v.begin(), v.end());
            return v[v.size() / 2];
        };
        std::printf("| %g | %.2f ms | %.2f ms | %.2f ms | %.2f ms |\n", scale, asCarried.front(), median(asCarried),
            png.front(), median(png));
    }
    return 0;
}
