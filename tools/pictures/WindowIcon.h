// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QSize>

// A miniature of the product's cover: an illuminated frame around a cream oval with the title in gold calligraphy.
namespace WindowIcon {

inline constexpr QSize size{48, 69};

// The icon at its own size, fully opaque.
QImage draw();
// The icon scaled to the height of a square theme icon and centred on a transparent ground.
QImage drawSquare(int side);

} // namespace WindowIcon
