// Modeless property sheets built from page dialogs.
#include "common/PropSheet.h"

#include "common/Dlg.h"
#include "common/MessageBoxes.h"
#include "common/WndClass.h"
#include "common/WndGeometry.h"
#include "common/WndManager.h"
#include "common/WndSubclass.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {

// The sheet's own button 適用, and the properties its subclass keeps on it: the button's own
// window procedure and the window it last took the focus from.
constexpr int kApplyButton = 0x3021;
const char kApplyProcProperty[] = "cPropSheet.ApplyProc";
const char kFocusBeforeProperty[] = "cPropSheet.FocusBefore";

// A control of the sheet that the keys can reach now.
bool CanTakeFocus(HWND sheet, HWND control)
{
    return control && IsWindow(control) && IsChild(sheet, control) && IsWindowVisible(control) &&
           IsWindowEnabled(control);
}

// The control the focus goes back to once 適用 was disabled under it, else null.
HWND FocusAfterApply(HWND sheet, HWND button)
{
    HWND before = static_cast<HWND>(GetPropA(button, kFocusBeforeProperty));
    if (before != button && CanTakeFocus(sheet, before))
        return before;
    HWND page = reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    HWND first = page ? GetNextDlgTabItem(page, nullptr, FALSE) : nullptr;
    return CanTakeFocus(sheet, first) ? first : nullptr;
}

// Windows leaves the thread without a focus when the focused window is disabled; only the
// sheet's own keyboard focus is given back, and only while the sheet is the active window.
void GiveFocusBack(HWND button)
{
    HWND sheet = GetParent(button);
    HWND focus = GetFocus();
    if (!sheet || GetActiveWindow() != sheet || (focus && focus != button))
        return;
    if (HWND target = FocusAfterApply(sheet, button))
        SendMessageA(sheet, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(target), TRUE);
}

LRESULT CALLBACK ApplyButtonProc(HWND button, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WNDPROC old = reinterpret_cast<WNDPROC>(GetPropA(button, kApplyProcProperty));
    if (msg == WM_SETFOCUS)
        SetPropA(button, kFocusBeforeProperty, reinterpret_cast<HANDLE>(wParam));
    if (msg == WM_NCDESTROY)
        EndSubclass(button, old, {kApplyProcProperty, kFocusBeforeProperty});
    const LRESULT result = CallWindowProcA(old, button, msg, wParam, lParam);
    if (msg == WM_ENABLE && !wParam)
        GiveFocusBack(button);
    return result;
}

void SubclassApplyButton(HWND sheet)
{
    HWND button = GetDlgItem(sheet, kApplyButton);
    if (!button || GetPropA(button, kApplyProcProperty))
        return;
    SetPropA(button, kApplyProcProperty, reinterpret_cast<HANDLE>(GetWindowLongPtrA(button, GWLP_WNDPROC)));
    SetWindowLongPtrA(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ApplyButtonProc));
}

const char kSheetProperty[] = "cPropSheet";

// The window and every parent of it below the sheet carry WS_VISIBLE: the sheet shows it when the
// sheet itself is shown. False for a window outside the sheet.
bool ShownWithinSheet(HWND sheet, HWND window)
{
    for (; window && window != sheet; window = GetParent(window))
        if (!(GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE))
            return false;
    return window == sheet;
}

// A key that moves the focus or the page, or an Alt key: it acts as well on whatever control the
// focus is mended to.
bool MovesOnly(const MSG& message)
{
    if (message.message == WM_SYSKEYDOWN || message.message == WM_SYSKEYUP || message.message == WM_SYSCHAR)
        return true;
    if (message.message == WM_CHAR)
        return message.wParam == '\t';
    switch (message.wParam) {
    case VK_TAB:
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
        return true;
    case VK_PRIOR:
    case VK_NEXT:
        return (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    default:
        return false;
    }
}

// Where a dialog template's header keeps what the page's measure needs, for both template forms
// (the extended one starts with the version 1 and the signature 0xFFFF); offsets in bytes.
struct TemplateHeader {
    std::size_t style, exStyle, count, cx;
};
constexpr TemplateHeader kPlainHeader = {0, 4, 8, 14};
constexpr TemplateHeader kExtendedHeader = {12, 8, 16, 22};

INT_PTR CALLBACK MeasureProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

template <typename T>
T ReadAt(const void* bytes, std::size_t offset)
{
    T value;
    std::memcpy(&value, static_cast<const char*>(bytes) + offset, sizeof value);
    return value;
}

template <typename T>
void WriteAt(void* bytes, std::size_t offset, T value)
{
    std::memcpy(static_cast<char*>(bytes) + offset, &value, sizeof value);
}

// The size in dots that a page dialog lays out in: its template's width and height in the dialog
// units of its own font (which the sheet's font does not share), converted by the dialog manager
// itself on a hidden copy of the page made without its controls, a child of the sheet. {0, 0}
// when the page's template cannot be read.
SIZE PageLayoutSize(HWND sheet, HINSTANCE instance, WORD resId)
{
    HRSRC found = FindResourceA(instance, MAKEINTRESOURCEA(resId), RT_DIALOG);
    HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    const std::size_t bytes = data ? SizeofResource(instance, found) : 0;
    if (bytes < 4)
        return {0, 0};
    const bool extended = ReadAt<WORD>(data, 0) == 1 && ReadAt<WORD>(data, 2) == 0xFFFF;
    const TemplateHeader& header = extended ? kExtendedHeader : kPlainHeader;
    if (bytes < header.cx + 2 * sizeof(short))
        return {0, 0};
    // DWORD-aligned, as the dialog manager reads a template.
    std::vector<DWORD> copy((bytes + sizeof(DWORD) - 1) / sizeof(DWORD));
    std::memcpy(copy.data(), data, bytes);
    const DWORD dropped = DS_MODALFRAME | WS_CAPTION | WS_SYSMENU | WS_POPUP | WS_DISABLED | WS_VISIBLE | WS_THICKFRAME;
    WriteAt<DWORD>(copy.data(), header.style, (ReadAt<DWORD>(data, header.style) | WS_CHILD | DS_CONTROL) & ~dropped);
    WriteAt<DWORD>(copy.data(), header.exStyle, ReadAt<DWORD>(data, header.exStyle) | WS_EX_NOPARENTNOTIFY);
    WriteAt<WORD>(copy.data(), header.count, 0);
    HWND measure = CreateDialogIndirectParamA(instance, reinterpret_cast<const DLGTEMPLATE*>(copy.data()), sheet,
                                              MeasureProc, 0);
    if (!measure)
        return {0, 0};
    RECT size = {0, 0, ReadAt<short>(data, header.cx), ReadAt<short>(data, header.cx + sizeof(short))};
    MapDialogRect(measure, &size);
    DestroyWindow(measure);
    return {size.right, size.bottom};
}

// The tab strip's display area, where the sheet lays its pages, in the sheet's client co-ordinates.
RECT PageArea(HWND sheet, HWND tabs)
{
    RECT area = {};
    GetClientRect(tabs, &area);
    SendMessageA(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    MapWindowPoints(tabs, sheet, reinterpret_cast<POINT*>(&area), 2);
    return area;
}

// A child's rectangle in its parent's client co-ordinates.
RECT RectInParent(HWND child)
{
    RECT rect = {};
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

void ResizeBy(HWND window, const RECT& rect, int dx, int dy)
{
    SetWindowPos(window, nullptr, 0, 0, rect.right - rect.left + dx, rect.bottom - rect.top + dy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// One co-ordinate of a window kept inside [start, end) of the work area, its start first when it
// is larger than the area (the caption stays reachable).
int KeepInside(int pos, int size, int start, int end)
{
    return start + std::max(0, ClampIntoArea(pos - start, size, end - start));
}

// The sheet grown by (dx, dy) about its centre, kept inside its monitor's work area.
void GrowSheet(HWND sheet, int dx, int dy)
{
    RECT frame = {};
    GetWindowRect(sheet, &frame);
    const int width = frame.right - frame.left + dx, height = frame.bottom - frame.top + dy;
    int left = frame.left - HalfOf(dx), top = frame.top - HalfOf(dy);
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoA(MonitorFromWindow(sheet, MONITOR_DEFAULTTONEAREST), &monitor)) {
        const RECT& work = monitor.rcWork;
        left = KeepInside(left, width, work.left, work.right);
        top = KeepInside(top, height, work.top, work.bottom);
    }
    SetWindowPos(sheet, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

cPropSheet::cPropSheet(int modeless, WND_CLASS* owner, cWndManager* manager)
    : m_bModeless(modeless), m_hOwner(owner ? owner->m_hWnd : nullptr), m_lpOwner(owner), m_lpWndManager(manager),
      m_hOpener(m_hOwner)
{
}

cPropSheet::~cPropSheet()
{
    // A window that outlives its object keeps the common controls' procedure alone.
    if (m_hWnd && m_lpOldProc && IsWindow(m_hWnd))
        EndSubclass(m_hWnd, m_lpOldProc, {kSheetProperty});
    delete[] m_phPages;
    if (!m_lpWndManager || !m_lpWndManager->RemoveSheet(m_lpRegistered))
        ErrorBox("ウインドウの破棄に失敗！");
}

bool cPropSheet::Create()
{
    m_bModeless = 1;
    for (DLG_CLASS* page : m_vPages) {
        page->m_bModeless = 1;
        page->m_lpPropSheet = this;
        page->m_lpParentClass = m_lpOwner;
    }
    HINSTANCE instance = m_hOwner ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(m_hOwner, GWLP_HINSTANCE))
                                  : GetModuleHandleA(nullptr);
    delete[] m_phPages;
    m_phPages = new (std::nothrow) HPROPSHEETPAGE[m_vPages.size()];
    if (!m_phPages) {
        OutOfMemory();
        return false;
    }
    for (std::size_t i = 0; i < m_vPages.size(); ++i) {
        PROPSHEETPAGEA page = {};
        page.dwSize = PROPSHEETPAGEA_V1_SIZE;
        page.hInstance = instance;
        page.pszTemplate = MAKEINTRESOURCEA(m_vPages.At(int(i))->m_wResId);
        page.pfnDlgProc = m_vPages.At(int(i))->m_lpDlgProc;
        m_phPages[i] = CreatePropertySheetPageA(&page);
    }
    PROPSHEETHEADERA header = {};
    header.dwSize = PROPSHEETHEADERA_V1_SIZE;
    header.dwFlags = PSH_MODELESS | PSH_USECALLBACK;
    header.hwndParent = m_hOwner;
    header.hInstance = instance;
    header.nPages = UINT(m_vPages.size());
    header.nStartPage = 0;
    header.phpage = m_phPages;
    header.pfnCallback = PropSheetCallback;
    INT_PTR result = PropertySheetA(&header);
    if (result == 0 || result == -1) {
        // Reported only: the program goes on without the sheet.
        m_hWnd = nullptr;
        ErrorBox("ウインドウの生成に失敗！");
        return false;
    }
    m_hWnd = reinterpret_cast<HWND>(result);
    for (DLG_CLASS* page : m_vPages)
        page->m_hPropSheet = m_hWnd;
    FitLargestPage(instance);
    SubclassApplyButton(m_hWnd);
    // ANSI, as PropertySheetA made it, like the subclass of 適用: set with the A functions, the
    // subclass keeps it so, and no message is converted on its way through.
    SetPropA(m_hWnd, kSheetProperty, this);
    m_lpOldProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SheetSubclassProc)));
    return true;
}

void cPropSheet::FitLargestPage(HINSTANCE instance)
{
    HWND tabs = reinterpret_cast<HWND>(SendMessageA(m_hWnd, PSM_GETTABCONTROL, 0, 0));
    if (!tabs)
        return;
    SIZE largest = {0, 0};
    for (DLG_CLASS* page : m_vPages) {
        const SIZE size = PageLayoutSize(m_hWnd, instance, page->m_wResId);
        largest.cx = std::max(largest.cx, size.cx);
        largest.cy = std::max(largest.cy, size.cy);
    }
    const RECT area = PageArea(m_hWnd, tabs);
    const int dx = std::max(0, int(largest.cx - (area.right - area.left)));
    const int dy = std::max(0, int(largest.cy - (area.bottom - area.top)));
    if (!dx && !dy)
        return;
    // The buttons below the tab strip keep their places against the sheet's lower right corner.
    for (HWND child = GetWindow(m_hWnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (child == tabs || IsPage(child))
            continue;
        const RECT rect = RectInParent(child);
        SetWindowPos(child, nullptr, rect.left + dx, rect.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ResizeBy(tabs, RectInParent(tabs), dx, dy);
    GrowSheet(m_hWnd, dx, dy);
    for (int i = 0; i < int(m_vPages.size()); ++i)
        FitPage(reinterpret_cast<HWND>(SendMessageA(m_hWnd, PSM_INDEXTOHWND, WPARAM(i), 0)));
}

bool cPropSheet::IsPage(HWND window)
{
    for (int i = 0; i < int(m_vPages.size()); ++i)
        if (reinterpret_cast<HWND>(SendMessageA(m_hWnd, PSM_INDEXTOHWND, WPARAM(i), 0)) == window)
            return true;
    return false;
}

void cPropSheet::FitPage(HWND page)
{
    HWND tabs = reinterpret_cast<HWND>(SendMessageA(m_hWnd, PSM_GETTABCONTROL, 0, 0));
    if (!page || !tabs)
        return;
    const RECT area = PageArea(m_hWnd, tabs);
    const RECT rect = RectInParent(page);
    if (EqualRect(&rect, &area))
        return;
    SetWindowPos(page, nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void cPropSheet::DrawCurPage()
{
    int current = GetCurPage();
    if (current >= 0)
        m_vPages.At(current)->Draw();
}

int CALLBACK cPropSheet::PropSheetCallback(HWND window, UINT message, LPARAM)
{
    if (message == PSCB_INITIALIZED)
        SetWindowLongA(window, GWL_EXSTYLE, GetWindowLongA(window, GWL_EXSTYLE) & ~WS_EX_CONTEXTHELP);
    return 0;
}

void cPropSheet::Destroy()
{
    if (!m_bModeless || !m_hWnd)
        return;
    DestroyReturningActivation(m_hWnd, m_hOpener);
    m_hWnd = nullptr;
}

bool cPropSheet::ChangesPage(UINT msg, LPARAM lParam)
{
    switch (msg) {
    case PSM_ISDIALOGMESSAGE:  // Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PageDown, Ctrl+PageUp
    case PSM_SETCURSEL:
    case PSM_SETCURSELID:
        return true;
    case WM_NOTIFY:
        return reinterpret_cast<const NMHDR*>(lParam)->code == UINT(TCN_SELCHANGE);
    default:
        return false;
    }
}

// The common controls change the page without moving the focus: it would stay on a control of
// the page they hid. A page that refuses to be left (PSN_KILLACTIVE) keeps it where it was.
LRESULT CALLBACK cPropSheet::SheetSubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* self = static_cast<cPropSheet*>(GetPropA(hwnd, kSheetProperty));
    if (!self)
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    WNDPROC old = self->m_lpOldProc;
    if (msg == WM_NCDESTROY) {
        EndSubclass(hwnd, old, {kSheetProperty});
        self->m_lpOldProc = nullptr;
        return CallWindowProcA(old, hwnd, msg, wParam, lParam);
    }
    const LRESULT result = CallWindowProcA(old, hwnd, msg, wParam, lParam);
    if (!ChangesPage(msg, lParam))
        return result;
    // A page's command may have closed and deleted the sheet meanwhile.
    self = IsWindow(hwnd) ? static_cast<cPropSheet*>(GetPropA(hwnd, kSheetProperty)) : nullptr;
    if (!self)
        return result;
    // A page is made when first shown: the common controls may lay it out in the page area they
    // measured themselves, before the sheet grew.
    self->FitPage(reinterpret_cast<HWND>(SendMessageA(hwnd, PSM_GETCURRENTPAGEHWND, 0, 0)));
    self->KeepFocusShown();
    return result;
}

void cPropSheet::KeepFocusShown()
{
    if (!m_hWnd)
        return;
    HWND focus = GetFocus();
    if (!focus || (focus != m_hWnd && (!IsChild(m_hWnd, focus) || ShownWithinSheet(m_hWnd, focus))))
        return;
    HWND page = reinterpret_cast<HWND>(SendMessageA(m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0));
    HWND target = page ? GetNextDlgTabItem(page, nullptr, FALSE) : nullptr;
    if (!target)
        target = reinterpret_cast<HWND>(SendMessageA(m_hWnd, PSM_GETTABCONTROL, 0, 0));
    if (target)
        SendMessageA(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(target), TRUE);
}

bool cPropSheet::KeepKeyShown(MSG* message)
{
    if (!m_hWnd || message->message < WM_KEYFIRST || message->message > WM_KEYLAST)
        return true;
    if (!IsChild(m_hWnd, message->hwnd) || ShownWithinSheet(m_hWnd, message->hwnd))
        return true;
    KeepFocusShown();
    HWND focus = GetFocus();
    if (!ShownWithinSheet(m_hWnd, focus) || focus == m_hWnd || !MovesOnly(*message))
        return false;
    message->hwnd = focus;
    return true;
}

void cPropSheet::SetCurPage(int index)
{
    if (m_hWnd)
        SendMessageA(m_hWnd, PSM_SETCURSEL, WPARAM(index), LPARAM(-1));
}

int cPropSheet::GetCurPage()
{
    if (!m_hWnd)
        return -1;
    HWND tabs = reinterpret_cast<HWND>(SendMessageA(m_hWnd, PSM_GETTABCONTROL, 0, 0));
    return int(SendMessageA(tabs, TCM_GETCURSEL, 0, 0));
}

void cPropSheet::AddStyle(DWORD bits)
{
    if (m_hWnd)
        SetWindowLongA(m_hWnd, GWL_STYLE, LONG(DWORD(GetWindowLongA(m_hWnd, GWL_STYLE)) | bits));
}

void cPropSheet::RemoveStyle(DWORD bits)
{
    if (m_hWnd)
        SetWindowLongA(m_hWnd, GWL_STYLE, LONG(DWORD(GetWindowLongA(m_hWnd, GWL_STYLE)) & ~bits));
}
