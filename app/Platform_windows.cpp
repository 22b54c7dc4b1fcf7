// Windows: the small caption bar of a tool window, with a taskbar button of its own all the same.

#include "Platform.h"

#include <QWidget>
#include <windows.h>

namespace Platform {

void prepare() { }

QString windowSystemUnavailable()
{
    return QStringLiteral("cannot start the windowing system");
}

void decorate(QWidget& window)
{
    // A tool window's caption, a close button only, and a frame that does not resize. New flags make a new
    // window, which keeps its place only when told again.
    const QPoint place = window.pos();
    window.setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    const auto hwnd = reinterpret_cast<HWND>(window.winId());
    // A tool window gets no taskbar button; this one is the program's only window, so it asks for one.
    SetWindowLongPtrW(hwnd, GWL_EXSTYLE, GetWindowLongPtrW(hwnd, GWL_EXSTYLE) | WS_EX_APPWINDOW);
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // The laid-out place is the window rectangle's, as Windows reports it. Qt's frame leaves out borders it takes
    // for invisible, which differ between Windows versions and Wine, so the difference is measured, not assumed.
    RECT outer;
    GetWindowRect(hwnd, &outer);
    window.move(place + window.frameGeometry().topLeft() - QPoint(outer.left, outer.top));
}

} // namespace Platform
