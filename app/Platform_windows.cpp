// Windows: the small caption bar of a tool window, with a taskbar button of its own all the same.

#include "Platform.h"

#include <QScreen>
#include <QWidget>
#include <QWindow>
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
    // The laid-out place is the window rectangle's, as Windows reports it. Qt's frame differs from it by borders
    // Qt takes for invisible, or that Wine draws otherwise, so the difference is measured, not assumed. Windows
    // measures in the screen's own pixels and Qt moves by layout pixels: above 100 % the place is met within one.
    window.move(place);
    const qreal ratio = window.windowHandle()->devicePixelRatio();
    const QPoint origin = window.screen()->geometry().topLeft(); // Qt scales a screen's places about its corner
    const QPoint wanted = origin + (place - origin) * ratio;
    RECT outer;
    GetWindowRect(hwnd, &outer);
    const QPoint off = (QPointF(wanted - QPoint(outer.left, outer.top)) / ratio).toPoint();
    if (!off.isNull())
        window.move(place + off);
}

} // namespace Platform
