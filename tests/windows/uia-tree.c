/* Prints the help window's UI Automation tree as a client in another process sees it, one element a line,
   indented two spaces a level:

       TabItem "caption" [automation id] focused offscreen disabled

   Names are quoted, with \\, \", \n and \r escaped; the words after the id are the flags that are set. Wine 8's
   uiautomationcore answers node navigation and property reads across processes, but no pattern calls or events;
   MinGW's headers declare none of the node functions, so they are declared here and looked up at run time.
   Built with the same toolchain as the viewer, run under Wine. Exits 1 when there is no window or no tree. */

#include <stdio.h>
#include <windows.h>
#include <ole2.h>

DECLARE_HANDLE(HUIANODE);

enum { NavigateParent, NavigateNextSibling, NavigatePreviousSibling, NavigateFirstChild, NavigateLastChild };
enum { TreeScopeElement = 1 };
enum { ConditionTypeTrue = 0 };
enum { ElementModeFull = 1 };

struct UiaCondition {
    int ConditionType;
};

struct UiaCacheRequest {
    struct UiaCondition *pViewCondition;
    int Scope;
    int *pProperties;
    int cProperties;
    int *pPatterns;
    int cPatterns;
    int automationElementMode;
};

typedef HRESULT(WINAPI *NodeFromHandleFn)(HWND, HUIANODE *);
typedef BOOL(WINAPI *NodeReleaseFn)(HUIANODE);
typedef HRESULT(WINAPI *GetPropertyValueFn)(HUIANODE, int, VARIANT *);
typedef HRESULT(WINAPI *NavigateFn)(HUIANODE, int, struct UiaCondition *, struct UiaCacheRequest *, SAFEARRAY **,
                                    BSTR *);
typedef HRESULT(WINAPI *NodeFromVariantFn)(VARIANT *, HUIANODE *);

static NodeFromHandleFn nodeFromHandle;
static NodeReleaseFn nodeRelease;
static GetPropertyValueFn getPropertyValue;
static NavigateFn navigate;
static NodeFromVariantFn nodeFromVariant;

enum {
    NameProperty = 30005,
    ControlTypeProperty = 30003,
    AutomationIdProperty = 30011,
    HasKeyboardFocusProperty = 30008,
    IsEnabledProperty = 30010,
    IsOffscreenProperty = 30022,
};

/* Control types from 50000 on, in order. */
static const char *const controlTypes[] = {
    "Button", "Calendar", "CheckBox", "ComboBox", "Edit", "Hyperlink", "Image", "ListItem", "List", "Menu",
    "MenuBar", "MenuItem", "ProgressBar", "RadioButton", "ScrollBar", "Slider", "Spinner", "StatusBar", "Tab",
    "TabItem", "Text", "ToolBar", "ToolTip", "Tree", "TreeItem", "Custom", "Group", "Thumb", "DataGrid",
    "DataItem", "Document", "SplitButton", "Window", "Pane", "Header", "HeaderItem", "Table", "TitleBar",
    "Separator", "SemanticZoom", "AppBar",
};

/* A cap on the walk, so that a provider whose siblings run in a circle cannot keep the test waiting. */
enum { MaxElements = 400, MaxDepth = 16 };
static int printed;

static void printText(BSTR text)
{
    for (const wchar_t *c = text; c && *c; ++c) {
        switch (*c) {
        case L'\n': fputs("\\n", stdout); continue;
        case L'\r': fputs("\\r", stdout); continue;
        case L'"': fputs("\\\"", stdout); continue;
        case L'\\': fputs("\\\\", stdout); continue;
        }
        int units = IS_HIGH_SURROGATE(*c) && c[1] ? 2 : 1;
        char utf8[8];
        fwrite(utf8, 1, WideCharToMultiByte(CP_UTF8, 0, c, units, utf8, sizeof utf8, NULL, NULL), stdout);
        c += units - 1;
    }
}

/* A property the element answers with the expected type; anything else (not supported, failed) is left out. */
static int property(HUIANODE node, int id, VARTYPE type, VARIANT *v)
{
    VariantInit(v);
    if (SUCCEEDED(getPropertyValue(node, id, v)) && V_VT(v) == type)
        return 1;
    VariantClear(v);
    return 0;
}

static void printElement(HUIANODE node, int depth)
{
    VARIANT v;
    printf("%*s", 2 * depth, "");
    if (property(node, ControlTypeProperty, VT_I4, &v) && V_I4(&v) >= 50000
        && V_I4(&v) < 50000 + (int)(sizeof controlTypes / sizeof *controlTypes))
        fputs(controlTypes[V_I4(&v) - 50000], stdout);
    else
        fputs("Unknown", stdout);
    fputs(" \"", stdout);
    if (property(node, NameProperty, VT_BSTR, &v)) {
        printText(V_BSTR(&v));
        VariantClear(&v);
    }
    fputs("\" [", stdout);
    if (property(node, AutomationIdProperty, VT_BSTR, &v)) {
        printText(V_BSTR(&v));
        VariantClear(&v);
    }
    putchar(']');
    if (property(node, HasKeyboardFocusProperty, VT_BOOL, &v) && V_BOOL(&v))
        fputs(" focused", stdout);
    if (property(node, IsOffscreenProperty, VT_BOOL, &v) && V_BOOL(&v))
        fputs(" offscreen", stdout);
    if (property(node, IsEnabledProperty, VT_BOOL, &v) && !V_BOOL(&v))
        fputs(" disabled", stdout);
    putchar('\n');
    ++printed;
}

/* The element one step from node, or NULL at the end. */
static HUIANODE step(HUIANODE node, int direction)
{
    struct UiaCondition all = {ConditionTypeTrue};
    struct UiaCacheRequest request = {&all, TreeScopeElement, NULL, 0, NULL, 0, ElementModeFull};
    SAFEARRAY *found = NULL;
    BSTR shape = NULL;
    HUIANODE next = NULL;
    if (SUCCEEDED(navigate(node, direction, &all, &request, &found, &shape)) && found) {
        LONG at[2] = {0, 0};
        VARIANT v;
        VariantInit(&v);
        if (SUCCEEDED(SafeArrayGetElement(found, at, &v)) && FAILED(nodeFromVariant(&v, &next)))
            next = NULL;
        VariantClear(&v);
        SafeArrayDestroy(found);
    }
    SysFreeString(shape);
    return next;
}

static void printTree(HUIANODE node, int depth)
{
    printElement(node, depth);
    if (depth >= MaxDepth)
        return;
    for (HUIANODE child = step(node, NavigateFirstChild); child && printed < MaxElements;) {
        printTree(child, depth + 1);
        HUIANODE next = step(child, NavigateNextSibling);
        nodeRelease(child);
        child = next;
    }
}

int wmain(void)
{
    const wchar_t caption[] = L"\x0627\x0644\x0645\x0633\x0627\x0639\x062F\x0629";
    HWND hwnd = FindWindowW(NULL, caption);
    if (!hwnd) {
        puts("window: none");
        return 1;
    }
    HMODULE core = LoadLibraryW(L"uiautomationcore.dll");
    if (!core) {
        puts("uiautomationcore.dll: none");
        return 1;
    }
    nodeFromHandle = (NodeFromHandleFn)(void (*)(void))GetProcAddress(core, "UiaNodeFromHandle");
    nodeRelease = (NodeReleaseFn)(void (*)(void))GetProcAddress(core, "UiaNodeRelease");
    getPropertyValue = (GetPropertyValueFn)(void (*)(void))GetProcAddress(core, "UiaGetPropertyValue");
    navigate = (NavigateFn)(void (*)(void))GetProcAddress(core, "UiaNavigate");
    nodeFromVariant = (NodeFromVariantFn)(void (*)(void))GetProcAddress(core, "UiaHUiaNodeFromVariant");
    if (!nodeFromHandle || !nodeRelease || !getPropertyValue || !navigate || !nodeFromVariant) {
        puts("uiautomationcore.dll: node functions missing");
        return 1;
    }
    CoInitializeEx(NULL, COINIT_MULTITHREADED);
    HUIANODE root = NULL;
    HRESULT hr = nodeFromHandle(hwnd, &root);
    if (FAILED(hr) || !root) {
        printf("tree: none (0x%08lx)\n", (unsigned long)hr);
        return 1;
    }
    printTree(root, 0);
    nodeRelease(root);
    CoUninitialize();
    return 0;
}
