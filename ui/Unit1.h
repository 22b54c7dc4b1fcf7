// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The help window: a fixed-size window whose whole client area is the tab pager.

#include "PageDescription.h"
#include "TForm.h"
#include "TdxSmartImage.h"

#include <memory>

class TAdvOfficePager;

class TForm1 : public TForm
{
    Q_OBJECT

public:
    // Builds the whole component tree from the page descriptions in one pass.
    explicit TForm1(QWidget* parent = nullptr);

    // The outer top-left corner as laid out, in layout pixels.
    static constexpr QPoint DesignedPlace = HelpWindow.place;

    TAdvOfficePager* AdvOfficePager1 = nullptr;

    void FormShow(QObject* Sender);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Each picture once, shared by the controls that show it: they keep it alive for as long as they paint.
    std::shared_ptr<TdxSmartImage> m_framePicture;
    std::shared_ptr<TdxSmartImage> m_fontsFolderPicture;
};
