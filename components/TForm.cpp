// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TForm.h"

#include <QShowEvent>

TForm::TForm(QWidget* parent)
    : QWidget(parent, Qt::Window)
{ }

void TForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (OnShow && !event->spontaneous())
        OnShow(this);
}
