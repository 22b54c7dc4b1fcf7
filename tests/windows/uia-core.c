// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

/* A stand-in for UIAutomationCore.dll, loaded into the viewer under Wine in place of Wine's own (a native
   override in the test's prefix), so that the tests read the viewer's UI Automation providers as Windows' core
   does: in the viewer's own GUI thread, with every property and pattern the providers offer.

   Wine 8's core cannot serve here: it hands a client only the window itself, and the first step below it
   deadlocks the viewer (a provider asking for COM threading, as Qt's do, is called back into its busy thread).

   uia-tree.exe asks by sending WM_GETOBJECT for the root object, wParam holding its process id in the low 32 bits
   and, above them, a pattern call to make first: the call (8 bits) and the element's number in the tree (from 0,
   in the order the tree is printed). Qt answers with UiaReturnRawElementProvider, which here makes that call and
   writes into the client's shared memory what it did, the events the providers raised since the previous
   request, one a line:

       called Select:0x00000000 TabItem "caption" [automation id] (x,y,w,h) flags
       event ElementSelected TabItem "caption" [automation id] (x,y,w,h) flags

   and then the tree, one element a line, indented two spaces a level, in the same form. Names are quoted, with
   \\, \", \n and \r escaped; the rectangle is in screen pixels; the flags are those set among focused (has the
   keyboard focus), selected (the SelectionItem pattern's IsSelected), offscreen and disabled; an element with the
   Selection pattern ends with the names of what it holds selected, each as selection:"name". */

#define COBJMACROS
#include <stdarg.h>
#include <stdio.h>
#include <windows.h>
#include <ole2.h>
#include <uiautomationcore.h>

/* What MinGW's headers leave out. */
typedef struct ISelectionItemProvider ISelectionItemProvider;
typedef struct {
    HRESULT(STDMETHODCALLTYPE *QueryInterface)(ISelectionItemProvider *, REFIID, void **);
    ULONG(STDMETHODCALLTYPE *AddRef)(ISelectionItemProvider *);
    ULONG(STDMETHODCALLTYPE *Release)(ISelectionItemProvider *);
    HRESULT(STDMETHODCALLTYPE *Select)(ISelectionItemProvider *);
    HRESULT(STDMETHODCALLTYPE *AddToSelection)(ISelectionItemProvider *);
    HRESULT(STDMETHODCALLTYPE *RemoveFromSelection)(ISelectionItemProvider *);
    HRESULT(STDMETHODCALLTYPE *get_IsSelected)(ISelectionItemProvider *, BOOL *);
    HRESULT(STDMETHODCALLTYPE *get_SelectionContainer)(ISelectionItemProvider *, IRawElementProviderSimple **);
} ISelectionItemProviderVtbl;
struct ISelectionItemProvider {
    const ISelectionItemProviderVtbl *lpVtbl;
};
static const GUID IID_ISelectionItemProvider = {
    0x2acad808, 0xb2d4, 0x452d, {0xa4, 0x07, 0x91, 0xff, 0x1a, 0xd1, 0x67, 0xb2}};

typedef struct ISelectionProvider ISelectionProvider;
typedef struct {
    HRESULT(STDMETHODCALLTYPE *QueryInterface)(ISelectionProvider *, REFIID, void **);
    ULONG(STDMETHODCALLTYPE *AddRef)(ISelectionProvider *);
    ULONG(STDMETHODCALLTYPE *Release)(ISelectionProvider *);
    HRESULT(STDMETHODCALLTYPE *GetSelection)(ISelectionProvider *, SAFEARRAY **);
    HRESULT(STDMETHODCALLTYPE *get_CanSelectMultiple)(ISelectionProvider *, BOOL *);
    HRESULT(STDMETHODCALLTYPE *get_IsSelectionRequired)(ISelectionProvider *, BOOL *);
} ISelectionProviderVtbl;
struct ISelectionProvider {
    const ISelectionProviderVtbl *lpVtbl;
};
static const GUID IID_ISelectionProvider = {
    0xfb8b03af, 0x3bdf, 0x48d4, {0xbd, 0x36, 0x1a, 0x65, 0x79, 0x3b, 0xe1, 0x68}};

typedef struct IInvokeProvider IInvokeProvider;
typedef struct {
    HRESULT(STDMETHODCALLTYPE *QueryInterface)(IInvokeProvider *, REFIID, void **);
    ULONG(STDMETHODCALLTYPE *AddRef)(IInvokeProvider *);
    ULONG(STDMETHODCALLTYPE *Release)(IInvokeProvider *);
    HRESULT(STDMETHODCALLTYPE *Invoke)(IInvokeProvider *);
} IInvokeProviderVtbl;
struct IInvokeProvider {
    const IInvokeProviderVtbl *lpVtbl;
};
static const GUID IID_IInvokeProvider = {
    0x54fcb24b, 0xe18e, 0x47a2, {0xb4, 0xd3, 0xec, 0xcb, 0xe7, 0x75, 0x99, 0xa2}};

enum {
    RootObjectId = -25,
    InvokePattern = 10000,
    SelectionPattern = 10001,
    SelectionItemPattern = 10010,
    ControlTypeProperty = 30003,
    NameProperty = 30005,
    HasKeyboardFocusProperty = 30008,
    IsEnabledProperty = 30010,
    AutomationIdProperty = 30011,
    IsOffscreenProperty = 30022,
};

static const char *const controlTypes[] = {
    "Button", "Calendar", "CheckBox", "ComboBox", "Edit", "Hyperlink", "Image", "ListItem", "List", "Menu",
    "MenuBar", "MenuItem", "ProgressBar", "RadioButton", "ScrollBar", "Slider", "Spinner", "StatusBar", "Tab",
    "TabItem", "Text", "ToolBar", "ToolTip", "Tree", "TreeItem", "Custom", "Group", "Thumb", "DataGrid",
    "DataItem", "Document", "SplitButton", "Window", "Pane", "Header", "HeaderItem", "Table", "TitleBar",
    "Separator", "SemanticZoom", "AppBar",
};

static const struct {
    int id;
    const char *name;
} eventNames[] = {
    {20000, "ToolTipOpened"}, {20001, "ToolTipClosed"}, {20002, "StructureChanged"}, {20003, "MenuOpened"},
    {20004, "PropertyChanged"}, {20005, "FocusChanged"}, {20006, "AsyncContentLoaded"}, {20007, "MenuClosed"},
    {20008, "LayoutInvalidated"}, {20009, "Invoked"}, {20010, "ElementAddedToSelection"},
    {20011, "ElementRemovedFromSelection"}, {20012, "ElementSelected"}, {20013, "SelectionInvalidated"},
    {20014, "TextSelectionChanged"}, {20015, "TextChanged"}, {20016, "WindowOpened"}, {20017, "WindowClosed"},
};

/* Text is gathered in a buffer: the events until they are asked for, the answer to a request meanwhile. */
typedef struct {
    char *at;
    size_t size, used;
} Text;

static void add(Text *t, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    int n = vsnprintf(t->at + t->used, t->size - t->used, format, args);
    va_end(args);
    if (n > 0)
        t->used = t->used + n < t->size ? t->used + n : t->size - 1;
}

static void addEscaped(Text *t, const wchar_t *s)
{
    for (; s && *s; ++s) {
        switch (*s) {
        case L'\n': add(t, "\\n"); continue;
        case L'\r': add(t, "\\r"); continue;
        case L'"': add(t, "\\\""); continue;
        case L'\\': add(t, "\\\\"); continue;
        }
        int units = IS_HIGH_SURROGATE(*s) && s[1] ? 2 : 1;
        char utf8[8];
        int n = WideCharToMultiByte(CP_UTF8, 0, s, units, utf8, sizeof utf8 - 1, NULL, NULL);
        utf8[n > 0 ? n : 0] = 0;
        add(t, "%s", utf8);
        s += units - 1;
    }
}

static int property(IRawElementProviderSimple *e, int id, VARTYPE type, VARIANT *v)
{
    VariantInit(v);
    if (SUCCEEDED(IRawElementProviderSimple_GetPropertyValue(e, id, v)) && V_VT(v) == type)
        return 1;
    VariantClear(v);
    return 0;
}

static int flag(IRawElementProviderSimple *e, int id)
{
    VARIANT v;
    return property(e, id, VT_BOOL, &v) && V_BOOL(&v);
}

static int isSelected(IRawElementProviderSimple *e)
{
    IUnknown *pattern = NULL;
    ISelectionItemProvider *item = NULL;
    BOOL selected = FALSE;
    if (SUCCEEDED(IRawElementProviderSimple_GetPatternProvider(e, SelectionItemPattern, &pattern)) && pattern
        && SUCCEEDED(IUnknown_QueryInterface(pattern, &IID_ISelectionItemProvider, (void **)&item)) && item) {
        item->lpVtbl->get_IsSelected(item, &selected);
        item->lpVtbl->Release(item);
    }
    if (pattern)
        IUnknown_Release(pattern);
    return selected;
}

static void addName(Text *t, IRawElementProviderSimple *e)
{
    VARIANT v;
    add(t, "\"");
    if (property(e, NameProperty, VT_BSTR, &v)) {
        addEscaped(t, V_BSTR(&v));
        VariantClear(&v);
    }
    add(t, "\"");
}

static void addSelection(Text *t, IRawElementProviderSimple *e)
{
    IUnknown *pattern = NULL;
    ISelectionProvider *selection = NULL;
    SAFEARRAY *items = NULL;
    if (FAILED(IRawElementProviderSimple_GetPatternProvider(e, SelectionPattern, &pattern)) || !pattern)
        return;
    if (SUCCEEDED(IUnknown_QueryInterface(pattern, &IID_ISelectionProvider, (void **)&selection)) && selection) {
        LONG low = 0, high = -1;
        if (SUCCEEDED(selection->lpVtbl->GetSelection(selection, &items)) && items) {
            SafeArrayGetLBound(items, 1, &low);
            SafeArrayGetUBound(items, 1, &high);
        }
        for (LONG i = low; i <= high; ++i) {
            IUnknown *unknown = NULL;
            IRawElementProviderSimple *item = NULL;
            if (SUCCEEDED(SafeArrayGetElement(items, &i, &unknown)) && unknown
                && SUCCEEDED(IUnknown_QueryInterface(unknown, &IID_IRawElementProviderSimple, (void **)&item))) {
                add(t, " selection:");
                addName(t, item);
                IRawElementProviderSimple_Release(item);
            }
            if (unknown)
                IUnknown_Release(unknown);
        }
        if (items)
            SafeArrayDestroy(items);
        selection->lpVtbl->Release(selection);
    }
    IUnknown_Release(pattern);
}

static void describe(Text *t, IRawElementProviderSimple *e)
{
    VARIANT v;
    if (property(e, ControlTypeProperty, VT_I4, &v) && V_I4(&v) >= 50000
        && V_I4(&v) < 50000 + (int)(sizeof controlTypes / sizeof *controlTypes))
        add(t, "%s ", controlTypes[V_I4(&v) - 50000]);
    else
        add(t, "Unknown ");
    addName(t, e);
    add(t, " [");
    if (property(e, AutomationIdProperty, VT_BSTR, &v)) {
        addEscaped(t, V_BSTR(&v));
        VariantClear(&v);
    }
    add(t, "]");
    IRawElementProviderFragment *fragment = NULL;
    struct UiaRect r = {0, 0, 0, 0};
    if (SUCCEEDED(IRawElementProviderSimple_QueryInterface(e, &IID_IRawElementProviderFragment, (void **)&fragment))
        && fragment) {
        IRawElementProviderFragment_get_BoundingRectangle(fragment, &r);
        IRawElementProviderFragment_Release(fragment);
    }
    add(t, " (%.0f,%.0f,%.0f,%.0f)", r.left, r.top, r.width, r.height);
    if (flag(e, HasKeyboardFocusProperty))
        add(t, " focused");
    if (isSelected(e))
        add(t, " selected");
    if (flag(e, IsOffscreenProperty))
        add(t, " offscreen");
    VARIANT enabled;
    if (property(e, IsEnabledProperty, VT_BOOL, &enabled) && !V_BOOL(&enabled))
        add(t, " disabled");
    addSelection(t, e);
    add(t, "\n");
}

static IRawElementProviderFragment *step(IRawElementProviderFragment *f, enum NavigateDirection direction)
{
    IRawElementProviderFragment *next = NULL;
    if (FAILED(IRawElementProviderFragment_Navigate(f, direction, &next)))
        next = NULL;
    return next;
}

/* A cap on the walk, so that providers whose siblings run in a circle cannot keep the viewer busy. */
enum { MaxElements = 400, MaxDepth = 16 };

static void addTree(Text *t, IRawElementProviderSimple *e, int depth, int *count)
{
    add(t, "%*s", 2 * depth, "");
    describe(t, e);
    IRawElementProviderFragment *fragment = NULL;
    if (++*count >= MaxElements || depth >= MaxDepth
        || FAILED(IRawElementProviderSimple_QueryInterface(e, &IID_IRawElementProviderFragment, (void **)&fragment))
        || !fragment)
        return;
    for (IRawElementProviderFragment *child = step(fragment, NavigateDirection_FirstChild); child;) {
        IRawElementProviderSimple *simple = NULL;
        if (*count < MaxElements
            && SUCCEEDED(IRawElementProviderFragment_QueryInterface(child, &IID_IRawElementProviderSimple,
                                                                    (void **)&simple))
            && simple) {
            addTree(t, simple, depth + 1, count);
            IRawElementProviderSimple_Release(simple);
        }
        IRawElementProviderFragment *next = *count < MaxElements ? step(child, NavigateDirection_NextSibling) : NULL;
        IRawElementProviderFragment_Release(child);
        child = next;
    }
    IRawElementProviderFragment_Release(fragment);
}

/* The element numbered `*left` in printing order, with a reference of its own; NULL past the end. */
static IRawElementProviderSimple *nth(IRawElementProviderSimple *e, int *left)
{
    if ((*left)-- == 0) {
        IRawElementProviderSimple_AddRef(e);
        return e;
    }
    IRawElementProviderFragment *fragment = NULL;
    if (FAILED(IRawElementProviderSimple_QueryInterface(e, &IID_IRawElementProviderFragment, (void **)&fragment))
        || !fragment)
        return NULL;
    IRawElementProviderSimple *found = NULL;
    for (IRawElementProviderFragment *child = step(fragment, NavigateDirection_FirstChild); child;) {
        IRawElementProviderSimple *simple = NULL;
        if (!found
            && SUCCEEDED(IRawElementProviderFragment_QueryInterface(child, &IID_IRawElementProviderSimple,
                                                                    (void **)&simple))
            && simple) {
            found = nth(simple, left);
            IRawElementProviderSimple_Release(simple);
        }
        IRawElementProviderFragment *next = found ? NULL : step(child, NavigateDirection_NextSibling);
        IRawElementProviderFragment_Release(child);
        child = next;
    }
    IRawElementProviderFragment_Release(fragment);
    return found;
}

enum Call { NoCall, InvokeCall, SelectCall, AddToSelectionCall };

/* What a screen reader's command does: the pattern's method on the element; E_NOINTERFACE without the pattern. */
static HRESULT call(IRawElementProviderSimple *e, enum Call what)
{
    IUnknown *pattern = NULL;
    HRESULT hr = IRawElementProviderSimple_GetPatternProvider(e, what == InvokeCall ? InvokePattern
                                                                                      : SelectionItemPattern,
                                                              &pattern);
    if (FAILED(hr) || !pattern)
        return FAILED(hr) ? hr : E_NOINTERFACE;
    if (what == InvokeCall) {
        IInvokeProvider *invoke = NULL;
        hr = IUnknown_QueryInterface(pattern, &IID_IInvokeProvider, (void **)&invoke);
        if (SUCCEEDED(hr)) {
            hr = invoke->lpVtbl->Invoke(invoke);
            invoke->lpVtbl->Release(invoke);
        }
    } else {
        ISelectionItemProvider *item = NULL;
        hr = IUnknown_QueryInterface(pattern, &IID_ISelectionItemProvider, (void **)&item);
        if (SUCCEEDED(hr)) {
            hr = what == SelectCall ? item->lpVtbl->Select(item) : item->lpVtbl->AddToSelection(item);
            item->lpVtbl->Release(item);
        }
    }
    IUnknown_Release(pattern);
    return hr;
}

static char eventStore[1 << 16];
static Text events = {eventStore, sizeof eventStore, 0};

enum { AnswerSize = 1 << 20 };

__declspec(dllexport) LRESULT WINAPI UiaReturnRawElementProvider(HWND hwnd, WPARAM wParam, LPARAM lParam,
                                                                  IRawElementProviderSimple *root)
{
    (void)hwnd;
    if ((LONG)lParam != RootObjectId || !wParam || !root)
        return 0;
    wchar_t name[64];
    swprintf(name, sizeof name / sizeof *name, L"Local\\uia-tree-%lu", (unsigned long)(wParam & 0xffffffff));
    HANDLE mapping = OpenFileMappingW(FILE_MAP_WRITE, FALSE, name);
    if (!mapping)
        return 0;
    char *answer = MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, AnswerSize);
    if (answer) {
        Text t = {answer, AnswerSize, 0};
        static const char *const calls[] = {"", "Invoke", "Select", "AddToSelection"};
        const enum Call what = (wParam >> 32) & 0xff;
        int number = (int)(wParam >> 40);
        IRawElementProviderSimple *target = what > NoCall && what <= AddToSelectionCall ? nth(root, &number) : NULL;
        if (target) {
            add(&t, "called %s:0x%08lx ", calls[what], (unsigned long)call(target, what));
            describe(&t, target);
            IRawElementProviderSimple_Release(target);
        } else if (what != NoCall) {
            add(&t, "called %s: no element %d\n", what <= AddToSelectionCall ? calls[what] : "?", (int)(wParam >> 40));
        }
        add(&t, "%.*s", (int)events.used, events.at);
        events.used = 0;
        int count = 0;
        addTree(&t, root, 0, &count);
        UnmapViewOfFile(answer);
    }
    CloseHandle(mapping);
    return answer != NULL;
}

__declspec(dllexport) HRESULT WINAPI UiaRaiseAutomationEvent(IRawElementProviderSimple *e, int id)
{
    const char *name = NULL;
    for (size_t i = 0; i < sizeof eventNames / sizeof *eventNames; ++i)
        if (eventNames[i].id == id)
            name = eventNames[i].name;
    if (name)
        add(&events, "event %s ", name);
    else
        add(&events, "event %d ", id);
    describe(&events, e);
    return S_OK;
}

__declspec(dllexport) HRESULT WINAPI UiaRaiseAutomationPropertyChangedEvent(IRawElementProviderSimple *e, int id,
                                                                            VARIANT before, VARIANT after)
{
    (void)before;
    (void)after;
    add(&events, "event PropertyChanged(%d) ", id);
    describe(&events, e);
    return S_OK;
}

/* Asked by Qt before it raises any event. */
__declspec(dllexport) BOOL WINAPI UiaClientsAreListening(void)
{
    return TRUE;
}

/* Only a real core joins a window's own provider to Qt's; nothing here asks for it. */
__declspec(dllexport) HRESULT WINAPI UiaHostProviderFromHwnd(HWND hwnd, IRawElementProviderSimple **provider)
{
    (void)hwnd;
    *provider = NULL;
    return E_NOTIMPL;
}
