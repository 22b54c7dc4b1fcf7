// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TForm.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPointer>
#include <QShowEvent>

namespace {

QPointer<TForm> g_mainForm;

} // namespace

TForm::TForm(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    if (!g_mainForm)
        g_mainForm = this;
}

void TForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (OnShow && !event->spontaneous())
        OnShow(this);
}

void TForm::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // Qt ends the loop with the last window closed, but a tool window does not count as one.
    if (event->isAccepted() && g_mainForm == this)
        QCoreApplication::quit();
}
