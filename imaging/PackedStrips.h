// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A strip picture stored ready to paint: its pieces' rectangles and colours, and the pixels of its border pieces as
// they are held in memory (32-bit, premultiplied), in one LZ4 frame. Unpacking is one pass of LZ4's decoder into the
// memory the pieces then use in place; nothing is inflated, swapped or looked through on the way to the first paint.
// The picture generator packs the pictures; the frame carries a checksum of each block, so damage is refused.

#include "StripPicture.h"

#include <QByteArray>
#include <QString>

// The packed form of `picture`; empty if a piece holds pixels in another format than RGB32 or premultiplied ARGB32.
QByteArray packStrips(const StripPicture& picture);

// The picture packed in `packed`; one holding no pieces when the data is not a whole, undamaged packed picture.
StripPicture unpackStrips(const QByteArray& packed);

// Where the packed form of the picture `png` ("name@2x.png") is carried: beside it ("name@2x.strips").
QString packedStripsPath(const QString& png);

// Whether two pictures paint the same: the same size and scale, and the same pieces, pixel for pixel.
bool sameStrips(const StripPicture& a, const StripPicture& b);
