// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

// The illuminated page frame shown behind the text of every help page.
namespace FramePicture {

inline constexpr QSize size{540, 778};
// The flat centre panel the page texts stand on: columns 77 to 460 and rows 75 to 704.
inline constexpr QRect panel{77, 75, 384, 630};
inline const QColor panelColour{254, 254, 225};

// At scale 2 the same drawing at twice the size, for screens of twice the density.
QImage draw(int scale = 1);

} // namespace FramePicture
