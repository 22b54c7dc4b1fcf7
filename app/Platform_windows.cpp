// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Windows: the small caption bar of a tool window, with a taskbar button of its own all the same.

#include "Platform.h"
#include "WindowFit.h"

#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <optional>
#include <vector>

// The per-monitor density calls of Windows 10.
#if !defined(WINVER) || WINVER < 0x0A00
#undef WINVER
#define WINVER 0x0A00
#endif
#include <windows.h>

#include <shellscalingapi.h>

namespace {

// What decorate() gives the window and Qt turns into its native styles: a popup with a small caption and a close
// button, and a taskbar button of its own.
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kExStyle = WS_EX_TOOLWINDOW | WS_EX_APPWINDOW;

QRect toQRect(const RECT& r)
{
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// The monitors in the order Qt lists its screens: the primary first, then as Windows enumerates them.
std::vector<HMONITOR> monitorsInQtsOrder()
{
    std::vector<HMONITOR> monitors;
    EnumDisplayMonitors(
        nullptr, nullptr,
        [](HMONITOR monitor, HDC, LPRECT, LPARAM list) {
            reinterpret_cast<std::vector<HMONITOR>*>(list)->push_back(monitor);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&monitors));
    std::stable_partition(monitors.begin(), monitors.end(), [](HMONITOR monitor) {
        MONITORINFO info{};
        info.cbSize = sizeof info;
        return GetMonitorInfoW(monitor, &info) && (info.dwFlags & MONITORINFOF_PRIMARY);
    });
    return monitors;
}

qreal monitorScale(HMONITOR monitor)
{
    UINT dpiX = 96, dpiY = 96;
    return SUCCEEDED(GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpiX, &dpiY)) ? dpiX / 96.0 : 1.0;
}

} // namespace

namespace Platform {

void prepare() { }

QPoint fitWindow(QPoint place, QSize client)
{
    // A user's own Qt scaling stands.
    for (const char* setting : WindowFit::kUserScaleSettings) {
        if (qEnvironmentVariableIsSet(setting))
            return place;
    }
    // The monitor the design's place lies on: the program is per-monitor aware from its manifest on, so what
    // Windows reports here is in the monitor's own pixels.
    const HMONITOR handle = MonitorFromPoint(POINT{place.x(), place.y()}, MONITOR_DEFAULTTONEAREST);
    MONITORINFOEXW info{};
    info.cbSize = sizeof info;
    UINT dpiX = 96, dpiY = 96;
    if (!handle || !GetMonitorInfoW(handle, &info) || FAILED(GetDpiForMonitor(handle, MDT_EFFECTIVE_DPI, &dpiX, &dpiY)))
        return place;
    const qreal native = dpiX / 96.0;
    if (qFuzzyCompare(native, 1))
        return place;
    // The frame Windows draws at the monitor's density, whatever density Qt draws the client area at.
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectExForDpi(&frame, kStyle, false, kExStyle, dpiX);
    const WindowFit::Monitor monitor{native, toQRect(info.rcMonitor), toQRect(info.rcWork)};
    const WindowFit::Fit fit
        = WindowFit::fit(monitor, {place, client, QMargins(-frame.left, -frame.top, frame.right, frame.bottom)});
    // That monitor's ratio, and every other monitor its own: moved to another, the window takes that one's own
    // density, never one below it. Qt 6.4 names its screens otherwise than Windows does, so they go by place.
    if (!qFuzzyCompare(fit.ratio, native)) {
        std::vector<qreal> ratios;
        for (const HMONITOR monitor : monitorsInQtsOrder())
            ratios.push_back(monitor == handle ? fit.ratio : monitorScale(monitor));
        qputenv("QT_SCREEN_SCALE_FACTORS", WindowFit::screenFactors(ratios));
    }
    return fit.place;
}

QString windowSystemUnavailable()
{
    return QStringLiteral("cannot start the windowing system");
}

void decorate(QWidget& window, QPoint place)
{
    // A tool window's caption, a close button only, and a frame that does not resize. New flags make a new
    // window, which keeps its place only when told again.
    window.move(place);
    window.setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // Qt takes a tool window for a secondary one that leaves the application running when closed; this one is the
    // program's only window.
    window.setAttribute(Qt::WA_QuitOnClose);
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

// Nothing reaches the viewer here before its window is up, and Windows sends no made-up sizes.
void guardInputs() { }

} // namespace Platform
