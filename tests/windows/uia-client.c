// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

/* A UI Automation client in a process of its own, calling Windows' UIAutomationCore.dll (Wine's, under Wine) as a
   screen reader does: the multithreaded apartment, IUIAutomation from CLSID_CUIAutomation, the help window's element
   from its handle, the raw view walked with a tree walker, properties read with GetCurrentPropertyValueEx, and an
   ElementSelected handler on the whole tree.

       uia-client.exe

   finds the window by its caption, puts the handler in, prints {"ready": ...} and then reads commands from its
   standard input, one a line: "tree" prints the tree as one JSON line, {"tree": element, "ms": time taken}, each
   element {"name", "type" (control type id), "id" (AutomationId), "rect" [x, y, w, h], "focused", "offscreen",
   "enabled", "children"}; "quit" ends it. Each event prints {"event": "ElementSelected", "name", "id"} when it
   comes. Every line is UTF-8, flushed as written.

   It calls only what Wine 10.0's core implements (not the patterns, get_RawViewWalker, GetCurrentPropertyValue
   or a control-view walker, which are stubs there). A failing call ends it with exit 1 and
   {"error": "<call>", "hr": "0x..."}; no window, exit 1 with {"error": "FindWindowW"}. */

#define COBJMACROS
#include <stdio.h>
#include <uiautomation.h>
#include <windows.h>

#ifndef __IUIAutomation_INTERFACE_DEFINED__
#error "uiautomationclient.h lacks IUIAutomation: this needs MinGW-w64 12 or later (Debian 13)"
#endif

static CRITICAL_SECTION out_lock;
static char* out;
static size_t out_len, out_size;

static void put(const char* text, size_t n)
{
    if (out_len + n + 1 > out_size) {
        out_size = (out_len + n + 1) * 2;
        out = realloc(out, out_size);
        if (!out)
            ExitProcess(3);
    }
    memcpy(out + out_len, text, n);
    out_len += n;
    out[out_len] = 0;
}

static void puts_(const char* text)
{
    put(text, strlen(text));
}

static void putf(const char* format, ...)
{
    char buffer[256];
    va_list args;
    va_start(args, format);
    int n = vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    put(buffer, n < 0 ? 0 : (size_t)n);
}

// The text gathered since the last flush as one line on standard output.
static void flush_line(void)
{
    EnterCriticalSection(&out_lock);
    fwrite(out, 1, out_len, stdout);
    fputc('\n', stdout);
    fflush(stdout);
    out_len = 0;
    LeaveCriticalSection(&out_lock);
}

static void put_json_string(const WCHAR* text, UINT length)
{
    puts_("\"");
    for (UINT i = 0; i < length; ++i) {
        WCHAR c = text[i];
        if (c == '"' || c == '\\') {
            char e[3] = {'\\', (char)c, 0};
            puts_(e);
        } else if (c < 0x20) {
            putf("\\u%04x", c);
        } else {
            char bytes[8];
            // A surrogate pair goes over whole.
            int units = (c >= 0xD800 && c < 0xDC00 && i + 1 < length) ? 2 : 1;
            int n = WideCharToMultiByte(CP_UTF8, 0, text + i, units, bytes, sizeof bytes, NULL, NULL);
            put(bytes, n > 0 ? (size_t)n : 0);
            i += units - 1;
        }
    }
    puts_("\"");
}

static void fail(const char* call, HRESULT hr)
{
    EnterCriticalSection(&out_lock);
    out_len = 0;
    putf("{\"error\": \"%s\", \"hr\": \"0x%08lx\"}", call, (unsigned long)hr);
    LeaveCriticalSection(&out_lock);
    flush_line();
    ExitProcess(1);
}

// A call that must succeed and, where it gives something back, give it.
#define CALL(name, expr, result)                                                                                       \
    do {                                                                                                               \
        HRESULT hr_ = (expr);                                                                                          \
        if (FAILED(hr_))                                                                                               \
            fail(name, hr_);                                                                                           \
        if (!(result))                                                                                                 \
            fail(name " (nothing returned)", hr_);                                                                     \
    } while (0)

static VARIANT property(IUIAutomationElement* element, PROPERTYID id, const char* what, VARTYPE type)
{
    VARIANT v;
    VariantInit(&v);
    HRESULT hr = IUIAutomationElement_GetCurrentPropertyValueEx(element, id, TRUE, &v);
    if (FAILED(hr))
        fail(what, hr);
    if (V_VT(&v) != type) {
        char call[160];
        snprintf(call, sizeof call, "%s: variant type %u, %u expected", what, V_VT(&v), type);
        fail(call, hr);
    }
    return v;
}

static void put_string_property(IUIAutomationElement* element, PROPERTYID id, const char* what)
{
    VARIANT v = property(element, id, what, VT_BSTR);
    put_json_string(V_BSTR(&v), SysStringLen(V_BSTR(&v)));
    VariantClear(&v);
}

static void put_bool_property(IUIAutomationElement* element, PROPERTYID id, const char* what)
{
    VARIANT v = property(element, id, what, VT_BOOL);
    puts_(V_BOOL(&v) ? "true" : "false");
}

static void put_element(IUIAutomationElement* element, IUIAutomationTreeWalker* walker, int depth)
{
    if (depth > 32)
        fail("IUIAutomationTreeWalker: deeper than 32", E_FAIL);
    puts_("{\"name\": ");
    put_string_property(element, UIA_NamePropertyId, "GetCurrentPropertyValueEx(Name)");
    VARIANT type = property(element, UIA_ControlTypePropertyId, "GetCurrentPropertyValueEx(ControlType)", VT_I4);
    putf(", \"type\": %ld, \"id\": ", (long)V_I4(&type));
    put_string_property(element, UIA_AutomationIdPropertyId, "GetCurrentPropertyValueEx(AutomationId)");
    VARIANT rect = property(
        element, UIA_BoundingRectanglePropertyId, "GetCurrentPropertyValueEx(BoundingRectangle)", VT_R8 | VT_ARRAY);
    double* r = NULL;
    if (SafeArrayGetDim(V_ARRAY(&rect)) != 1 || V_ARRAY(&rect)->rgsabound[0].cElements != 4
        || FAILED(SafeArrayAccessData(V_ARRAY(&rect), (void**)&r)))
        fail("GetCurrentPropertyValueEx(BoundingRectangle): not 4 numbers", E_FAIL);
    putf(", \"rect\": [%.17g, %.17g, %.17g, %.17g]", r[0], r[1], r[2], r[3]);
    SafeArrayUnaccessData(V_ARRAY(&rect));
    VariantClear(&rect);
    puts_(", \"focused\": ");
    put_bool_property(element, UIA_HasKeyboardFocusPropertyId, "GetCurrentPropertyValueEx(HasKeyboardFocus)");
    puts_(", \"offscreen\": ");
    put_bool_property(element, UIA_IsOffscreenPropertyId, "GetCurrentPropertyValueEx(IsOffscreen)");
    puts_(", \"enabled\": ");
    put_bool_property(element, UIA_IsEnabledPropertyId, "GetCurrentPropertyValueEx(IsEnabled)");
    puts_(", \"children\": [");
    IUIAutomationElement* child = NULL;
    HRESULT hr = IUIAutomationTreeWalker_GetFirstChildElement(walker, element, &child);
    if (FAILED(hr))
        fail("IUIAutomationTreeWalker::GetFirstChildElement", hr);
    for (int n = 0; child; ++n) {
        if (n)
            puts_(", ");
        put_element(child, walker, depth + 1);
        IUIAutomationElement* next = NULL;
        hr = IUIAutomationTreeWalker_GetNextSiblingElement(walker, child, &next);
        if (FAILED(hr))
            fail("IUIAutomationTreeWalker::GetNextSiblingElement", hr);
        IUIAutomationElement_Release(child);
        child = next;
    }
    puts_("]}");
}

// The ElementSelected handler, called on the core's threads.
static HRESULT STDMETHODCALLTYPE handler_query(IUIAutomationEventHandler* self, REFIID iid, void** object)
{
    if (IsEqualIID(iid, &IID_IUnknown) || IsEqualIID(iid, &IID_IUIAutomationEventHandler)) {
        *object = self;
        return S_OK;
    }
    *object = NULL;
    return E_NOINTERFACE;
}

static ULONG STDMETHODCALLTYPE handler_ref(IUIAutomationEventHandler* self)
{
    (void)self;
    return 1; // a static object
}

static HRESULT STDMETHODCALLTYPE handler_event(
    IUIAutomationEventHandler* self, IUIAutomationElement* sender, EVENTID event)
{
    (void)self;
    if (!sender)
        return E_INVALIDARG;
    EnterCriticalSection(&out_lock);
    if (event == UIA_SelectionItem_ElementSelectedEventId)
        puts_("{\"event\": \"ElementSelected\", \"name\": ");
    else
        putf("{\"event\": %d, \"name\": ", (int)event);
    put_string_property(sender, UIA_NamePropertyId, "HandleAutomationEvent: GetCurrentPropertyValueEx(Name)");
    puts_(", \"id\": ");
    put_string_property(
        sender, UIA_AutomationIdPropertyId, "HandleAutomationEvent: GetCurrentPropertyValueEx(AutomationId)");
    puts_("}");
    flush_line();
    LeaveCriticalSection(&out_lock);
    return S_OK;
}

static IUIAutomationEventHandlerVtbl handler_vtbl = {handler_query, handler_ref, handler_ref, handler_event};
static IUIAutomationEventHandler handler = {&handler_vtbl};

int main(void)
{
    InitializeCriticalSection(&out_lock);
    const WCHAR caption[] = L"\x0627\x0644\x0645\x0633\x0627\x0639\x062F\x0629";
    HWND hwnd = FindWindowW(NULL, caption);
    if (!hwnd)
        fail("FindWindowW", HRESULT_FROM_WIN32(GetLastError()));
    HRESULT hr = CoInitializeEx(NULL, COINIT_MULTITHREADED);
    if (FAILED(hr))
        fail("CoInitializeEx(COINIT_MULTITHREADED)", hr);
    IUIAutomation* uia = NULL;
    CALL("CoCreateInstance(CLSID_CUIAutomation)",
        CoCreateInstance(&CLSID_CUIAutomation, NULL, CLSCTX_INPROC_SERVER, &IID_IUIAutomation, (void**)&uia), uia);
    IUIAutomationElement* root = NULL;
    CALL("IUIAutomation::ElementFromHandle", IUIAutomation_ElementFromHandle(uia, hwnd, &root), root);
    IUIAutomationCondition* raw = NULL;
    CALL("IUIAutomation::get_RawViewCondition", IUIAutomation_get_RawViewCondition(uia, &raw), raw);
    IUIAutomationTreeWalker* walker = NULL;
    CALL(
        "IUIAutomation::CreateTreeWalker(RawViewCondition)", IUIAutomation_CreateTreeWalker(uia, raw, &walker), walker);
    CALL("IUIAutomation::AddAutomationEventHandler(ElementSelected)",
        IUIAutomation_AddAutomationEventHandler(
            uia, UIA_SelectionItem_ElementSelectedEventId, root, TreeScope_Subtree, NULL, &handler),
        1);
    EnterCriticalSection(&out_lock);
    putf("{\"ready\": %lu}", (unsigned long)GetCurrentProcessId());
    flush_line();
    LeaveCriticalSection(&out_lock);

    char command[64];
    while (fgets(command, sizeof command, stdin)) {
        command[strcspn(command, "\r\n")] = 0;
        if (!strcmp(command, "quit"))
            break;
        if (strcmp(command, "tree")) {
            EnterCriticalSection(&out_lock);
            puts_("{\"error\": \"unknown command\"}");
            flush_line();
            LeaveCriticalSection(&out_lock);
            continue;
        }
        DWORD start = GetTickCount();
        EnterCriticalSection(&out_lock);
        puts_("{\"tree\": ");
        put_element(root, walker, 0);
        putf(", \"ms\": %lu}", (unsigned long)(GetTickCount() - start));
        flush_line();
        LeaveCriticalSection(&out_lock);
    }
    CALL("IUIAutomation::RemoveAllEventHandlers", IUIAutomation_RemoveAllEventHandlers(uia), 1);
    IUIAutomationTreeWalker_Release(walker);
    IUIAutomationCondition_Release(raw);
    IUIAutomationElement_Release(root);
    IUIAutomation_Release(uia);
    CoUninitialize();
    return 0;
}
