// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A picture control: its picture at natural size from the box's top-left corner, clipped to the box;
// what the picture does not cover is left unpainted.

#include <QWidget>

class TdxSmartImage;

class TImage : public QWidget
{
    Q_OBJECT

public:
    TImage(QWidget* parent, const QString& name, const QRect& box, const TdxSmartImage& picture);

    const TdxSmartImage& picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const TdxSmartImage& m_picture;
};
