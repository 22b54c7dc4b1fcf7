// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

/* Prints what Windows holds of the help window: its styles, owner, outer and client rectangles in screen
   coordinates, and the density it is drawn for. Built with the same toolchain as the viewer, run under Wine. */

#include <stdio.h>
#include <windows.h>

int wmain(void)
{
    /* The screen's own pixels, as the viewer sees them: Windows scales what an unaware program reads back. */
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    const wchar_t caption[] = L"\x0627\x0644\x0645\x0633\x0627\x0639\x062F\x0629";
    HWND hwnd = FindWindowW(NULL, caption);
    if (!hwnd) {
        puts("window: none");
        return 1;
    }
    RECT outer, client;
    GetWindowRect(hwnd, &outer);
    GetClientRect(hwnd, &client);
    POINT origin = {0, 0};
    ClientToScreen(hwnd, &origin);
    printf("style: 0x%08lx\n", (unsigned long)GetWindowLongPtrW(hwnd, GWL_STYLE));
    printf("exstyle: 0x%08lx\n", (unsigned long)GetWindowLongPtrW(hwnd, GWL_EXSTYLE));
    printf("owner: %s\n", GetWindow(hwnd, GW_OWNER) ? "yes" : "none");
    printf("outer: %ld %ld %ld %ld\n", outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top);
    printf("client: %ld %ld %ld %ld\n", origin.x, origin.y, client.right, client.bottom);
    printf("dpi: %u\n", GetDpiForWindow(hwnd));
    /* The work area of the monitor it is on: what a taskbar or dock leaves free. */
    MONITORINFO monitor;
    ZeroMemory(&monitor, sizeof monitor);
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &monitor))
        printf("work: %ld %ld %ld %ld\n", monitor.rcWork.left, monitor.rcWork.top,
               monitor.rcWork.right - monitor.rcWork.left, monitor.rcWork.bottom - monitor.rcWork.top);
    return 0;
}
