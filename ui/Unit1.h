// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The help window: a fixed-size window whose whole client area is the tab pager.

#include "TForm.h"
#include "TdxSmartImage.h"

class TAdvOfficePager;

class TForm1 : public TForm
{
    Q_OBJECT

public:
    // Builds the whole component tree from the page descriptions in one pass.
    explicit TForm1(QWidget* parent = nullptr);

    // The outer top-left corner as laid out, in layout pixels.
    static constexpr QPoint DesignedPlace{797, 0};

    TAdvOfficePager* AdvOfficePager1 = nullptr;

    void FormShow(QObject* Sender);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The window owns its pictures; every picture control shows one of these.
    TdxSmartImage m_framePicture;
    TdxSmartImage m_fontsFolderPicture;
};
