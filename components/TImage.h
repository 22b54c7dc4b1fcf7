// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A picture control: its picture at natural size from the box's top-left corner, clipped to the box;
// what the picture does not cover is left unpainted.

#include <QWidget>
#include <memory>

class TdxSmartImage;

class TImage : public QWidget
{
    Q_OBJECT

public:
    // The control shares the picture with whoever else shows it, so that it lives as long as the last of them.
    TImage(QWidget* parent, const QString& name, const QRect& box, std::shared_ptr<const TdxSmartImage> picture);

    const TdxSmartImage& picture() const { return *m_picture; }

    // A picture that only decorates, as its page states: a screen reader has nothing to read or point at there.
    bool isDecorative() const { return m_decorative; }
    void setDecorative(bool decorative) { m_decorative = decorative; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<const TdxSmartImage> m_picture;
    bool m_decorative = false;
};
