// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Every file the generator produces, by path relative to the resources folder.
struct GeneratedFile
{
    QString path;
    QByteArray bytes;
};

namespace PictureSet {

// Name of the program's icon in the desktop icon theme; the desktop entry refers to it.
inline constexpr char themeIconName[] = "zorvane-help";
inline constexpr int themeIconSizes[] = {48, 64, 128, 256};

QList<GeneratedFile> generate();

} // namespace PictureSet
