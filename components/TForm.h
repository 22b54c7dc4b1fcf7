// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A top-level window of fixed size whose show event a handler can be bound to.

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
};
