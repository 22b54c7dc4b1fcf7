// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QPainterPath>
#include <QString>
#include <QStringView>

// The calligraphic face that sets the window icon's title. It is read from its installed file while the pictures are
// drawn and only its outlines reach the pictures; the viewer never carries it.
namespace Calligraphy {

// The face file chosen at configure time (CMake's ZORVANE_TITLE_FACE).
QString faceFile();
// Whether that file exists and loads as a face. Nothing else here may be called without it.
bool available();

// Glyphs of text as the face shapes it, Arabic joining and its own substitutions included, in visual order.
QList<quint32> glyphIndexes(QStringView text);
// The shaped text's outline in ems: the baseline is y = 0 and the line starts at x = 0.
QPainterPath outline(QStringView text);

} // namespace Calligraphy
