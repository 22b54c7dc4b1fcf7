// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

/* Prints the help window's UI Automation tree as the stand-in core (uia-core.c, loaded into the viewer as
   UIAutomationCore.dll) reads it, after the events raised since the previous time: it asks through WM_GETOBJECT,
   as a client of Windows' core would, and the answer comes back in shared memory named after this process.

       uia-tree.exe [Invoke|Select|AddToSelection <element number>]

   first makes that pattern call on the element, numbered from 0 in the order the tree is printed. Built with the
   same toolchain as the viewer, run under Wine. Exits 1 when there is no window or no answer, 2 on other
   arguments. */

#include <stdio.h>
#include <windows.h>

enum { RootObjectId = -25, AnswerSize = 1 << 20, AnswerTimeout = 60000 };

int wmain(int argc, wchar_t **argv)
{
    static const wchar_t *const calls[] = {L"Invoke", L"Select", L"AddToSelection"};
    unsigned long long call = 0, number = 0;
    for (int i = 0; argc == 3 && i < 3; ++i)
        if (!wcscmp(argv[1], calls[i]))
            call = i + 1;
    if (argc == 3)
        number = wcstoul(argv[2], NULL, 10);
    if (argc != 1 && !call) {
        puts("usage: uia-tree.exe [Invoke|Select|AddToSelection <element number>]");
        return 2;
    }

    const wchar_t caption[] = L"\x0627\x0644\x0645\x0633\x0627\x0639\x062F\x0629";
    HWND hwnd = FindWindowW(NULL, caption);
    if (!hwnd) {
        puts("window: none");
        return 1;
    }
    wchar_t name[64];
    swprintf(name, sizeof name / sizeof *name, L"Local\\uia-tree-%lu", GetCurrentProcessId());
    HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, NULL, PAGE_READWRITE, 0, AnswerSize, name);
    char *answer = mapping ? MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, AnswerSize) : NULL;
    if (!answer) {
        puts("shared memory: none");
        return 1;
    }
    DWORD_PTR answered = 0;
    const WPARAM request = GetCurrentProcessId() | call << 32 | number << 40;
    if (!SendMessageTimeoutW(hwnd, WM_GETOBJECT, request, RootObjectId, SMTO_ABORTIFHUNG, AnswerTimeout, &answered)
        || !answered || !answer[0]) {
        puts("tree: none");
        return 1;
    }
    fwrite(answer, 1, strnlen(answer, AnswerSize), stdout);
    return 0;
}
