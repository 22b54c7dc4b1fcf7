// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A top-level window of fixed size whose show event a handler can be bound to. The first one made is the
// application's main form: closing it ends the message loop, whatever kind of window the desktop makes of it.

#include <QWidget>
#include <functional>

class TForm : public QWidget
{
    Q_OBJECT

public:
    explicit TForm(QWidget* parent = nullptr);

    std::function<void(QObject* sender)> OnShow;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};
