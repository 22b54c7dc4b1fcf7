// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QImage>

// Writes a one-image icon file: a 32-bit device-independent bitmap with alpha followed by its 1-bit mask, the form
// that every Windows version reads and that resource compilers copy into the executable as it is.
QByteArray encodeIco(const QImage& image);
