// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

// A bare window to measure the viewer's start-up against: same size, one Arabic label, the panel colour
// of the viewer's frame picture as its background so that one pixel test finds both first frames.

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral(u"المساعدة"));
    window.setFixedSize(531, 729);
    window.move(797, 0);
    QPalette pal = window.palette();
    pal.setColor(QPalette::Window, QColor(254, 254, 225));
    window.setPalette(pal);
    auto* label = new QLabel(QStringLiteral(u"كيفية البحث عن كلمة في القرآن الكريم"), &window);
    label->setGeometry(40, 60, 451, 40);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    window.show();
    return app.exec();
}
