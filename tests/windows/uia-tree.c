/* Prints the help window's UI Automation tree as the stand-in core (uia-core.c, loaded into the viewer as
   UIAutomationCore.dll) reads it, after the events raised since the previous time: it asks through WM_GETOBJECT,
   as a client of Windows' core would, and the answer comes back in shared memory named after this process.
   Built with the same toolchain as the viewer, run under Wine. Exits 1 when there is no window or no answer. */

#include <stdio.h>
#include <windows.h>

enum { RootObjectId = -25, AnswerSize = 1 << 20, AnswerTimeout = 60000 };

int wmain(void)
{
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
    if (!SendMessageTimeoutW(hwnd, WM_GETOBJECT, GetCurrentProcessId(), RootObjectId, SMTO_ABORTIFHUNG,
                             AnswerTimeout, &answered)
        || !answered || !answer[0]) {
        puts("tree: none");
        return 1;
    }
    fwrite(answer, 1, strnlen(answer, AnswerSize), stdout);
    return 0;
}
