// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Qt's messages while the application object is being made. Should the window system be out of reach, Qt's
// fatal error would abort the process after a screenful of plugin advice; instead one plain line names what
// was missing and the process exits with 1. Otherwise the held messages are passed on unchanged.

#include <QString>
#include <QtGlobal>

class StartupMessages
{
public:
    using Describe = QString (*)();

    explicit StartupMessages(Describe unavailable);
    ~StartupMessages();
    StartupMessages(const StartupMessages&) = delete;
    StartupMessages& operator=(const StartupMessages&) = delete;

    // The application exists: pass on what was held and stop holding.
    void release();

private:
    QtMessageHandler m_previous = nullptr;
    bool m_holding = true;
};
