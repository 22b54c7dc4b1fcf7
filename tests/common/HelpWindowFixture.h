// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The help window as the in-process tests open it: a fresh window, shown and exposed, with the pointer over its
// page, away from the tabs. A test class derives from QObject first and this second.

#include "TAdvOfficePager.h"
#include "Unit1.h"

#include <QTest>
#include <QWindow>
#include <memory>

class HelpWindowFixture
{
protected:
    static constexpr QPoint kOverThePage{300, 400};

    std::unique_ptr<TForm1> form;

    TAdvOfficePager* pager() const { return form->AdvOfficePager1; }

    // Records a failure in the running test if the window does not come up.
    void openWindow()
    {
        form = std::make_unique<TForm1>();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QTest::mouseMove(form->windowHandle(), kOverThePage);
    }
    void closeWindow() { form.reset(); }
};
