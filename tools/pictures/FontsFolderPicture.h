// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QSize>

// A file-manager window of a French-language desktop, open on the system fonts folder; it illustrates where the font
// files are found.
namespace FontsFolderPicture {

inline constexpr QSize size{396, 232};

QImage draw();

} // namespace FontsFolderPicture
