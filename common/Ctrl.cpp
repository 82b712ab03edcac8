// Control base and the simple controls.
#include "common/Ctrl.h"

#include "base/ReportLog.h"
#include "common/Dlg.h"
#include "common/EditBox.h"
#include "common/MessageBoxes.h"
#include "common/WndSubclass.h"

#include <cstdarg>

namespace {
// Wraps the child windows of a dialog, found by control id. Attach binds an object to its window,
// and the methods that use m_hWnd do nothing, or give an empty result, when the id was not found.
// The picture control also holds a device context and a 32-bit surface from Attach until
// ReleaseSurfaces. The scroll control routes its window's messages through SubclassProc, which
// finds the object by a window property, so the object must stay at its address while the window
// is subclassed.
const char kScrollProperty[] = "CTRL_SCROLL_CLASS";
}

void CTRL_CLASS::Enable(int flag)
{
    if (m_hWnd)
        EnableWindow(m_hWnd, flag ? TRUE : FALSE);
}

void CTRL_CLASS::Attach(DLG_CLASS* dialog, WORD id)
{
    m_lpDlg = dialog;
    m_hDlg = dialog ? dialog->m_hWnd : nullptr;
    m_wId = id;
    m_hWnd = m_hDlg ? GetDlgItem(m_hDlg, id) : nullptr;
    UpdateRect();
}

void CTRL_CLASS::UpdateRect()
{
    if (!m_hWnd)
        return;
    RECT rect;
    GetWindowRect(m_hWnd, &rect);
    m_ptOrigin = {rect.left, rect.top};
    if (!m_hDlg)
        return;
    RECT dialog;
    GetWindowRect(m_hDlg, &dialog);
    // Turns screen coordinates into the dialog's client coordinates, which SetWindowPos expects
    // for a child: a control at 130 in a dialog at 100 with a left frame of 8 gets 130 - 8 - 100 =
    // 22.
    m_nX = rect.left - m_lpDlg->m_Frame.left - dialog.left;
    m_nY = rect.top - m_lpDlg->m_Frame.top - dialog.top;
}

void CTRL_CLASS::SetSize(int cx, int cy)
{
    if (!m_hWnd)
        return;
    // The call below also passes a position, so a stale m_nX or m_nY would move the control while
    // resizing it.
    UpdateRect();
    SetWindowPos(m_hWnd, nullptr, m_nX, m_nY, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CTRL_CLASS::MoveTo(int x, int y)
{
    if (!m_hWnd)
        return;
    SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    UpdateRect();
}

bool CTRL_CLASS::HitTest(POINT screenPoint)
{
    if (!m_hWnd)
        return false;
    RECT rect;
    GetWindowRect(m_hWnd, &rect);
    return screenPoint.x >= rect.left && screenPoint.x <= rect.right && screenPoint.y >= rect.top &&
           screenPoint.y <= rect.bottom;
}

void CTRL_CLASS::Show(int flag)
{
    if (m_hWnd)
        ShowWindow(m_hWnd, flag ? SW_SHOW : SW_HIDE);
}

void CTRL_CLASS::RemoveStyle(DWORD bits)
{
    if (m_hWnd)
        SetWindowLongA(m_hWnd, GWL_STYLE, LONG(DWORD(GetWindowLongA(m_hWnd, GWL_STYLE)) & ~bits));
}

bool CTRL_CLASS::HasStyle(DWORD bits)
{
    // All the bits must be set: WS_CAPTION is not reported for a window that has only WS_BORDER,
    // one of its two bits.
    return m_hWnd && (DWORD(GetWindowLongA(m_hWnd, GWL_STYLE)) & bits) == bits;
}

bool CTRL_CLASS::IsEnabled() { return m_hWnd && !HasStyle(WS_DISABLED); }

void CTRL_CLASS::SetText(const char* text)
{
    if (m_hWnd)
        SetWindowTextA(m_hWnd, text ? text : "");
}

void CTRL_CLASS::SetTextF(const char* format, ...)
{
    char text[kMessageBufferSize];
    va_list args;
    va_start(args, format);
    FormatBounded(text, sizeof text, format, args);
    va_end(args);
    SetText(text);
}

void CTRL_CLASS::GetText(std::string& text)
{
    // Starts empty, so an unattached control gives an empty string; longer window text is cut to
    // fit.
    char buffer[kMessageBufferSize] = "";
    if (m_hWnd)
        GetWindowTextA(m_hWnd, buffer, sizeof buffer);
    text = buffer;
}

void CTRL_CLASS::SetString(const std::string& text) { SetDlgItemString(m_hDlg, m_wId, text); }

CTRL_PICTURE_CLASS::~CTRL_PICTURE_CLASS() { ReleaseSurfaces(); }

void CTRL_PICTURE_CLASS::ReleaseSurfaces()
{
    m_Dib.Release();
    // The context must go back to the window it came from, so Attach calls this before it replaces
    // m_hWnd.
    if (m_hCtrlDC && m_hWnd)
        ReleaseDC(m_hWnd, m_hCtrlDC);
    m_hCtrlDC = nullptr;
}

bool CTRL_PICTURE_CLASS::Attach(DLG_CLASS* dialog, const Param& param)
{
    ReleaseSurfaces();
    CTRL_CLASS::Attach(dialog, param.m_wId);
    m_Param = param;
    if (!m_hWnd)
        return false;
    m_hCtrlDC = GetDC(m_hWnd);
    if (param.m_nWidth > 0 && param.m_nHeight > 0) {
        SetSize(param.m_nWidth, param.m_nHeight);
        return m_Dib.Create(param.m_nWidth, param.m_nHeight, 32, false);
    }
    RECT client;
    GetClientRect(m_hWnd, &client);
    // A client rectangle starts at 0, 0, so right and bottom are its width and height.
    return m_Dib.Create(client.right, client.bottom, 32, false);
}

// The owner's handle is read through the pointer on each call, so the pointer must stay valid.
// BarKind makes the same test, because SB_CTL goes with a control's own handle and m_nBar with a
// window's built-in bar.
HWND CTRL_SCROLL_CLASS::BarWindow() const { return m_Param.m_phOwner ? *m_Param.m_phOwner : m_hWnd; }

int CTRL_SCROLL_CLASS::BarKind() const { return m_Param.m_phOwner ? m_Param.m_nBar : SB_CTL; }

void CTRL_SCROLL_CLASS::Attach(DLG_CLASS* dialog, const Param& param)
{
    CTRL_CLASS::Attach(dialog, param.m_wId);
    m_Param = param;
    // SIF_POS is left out of the mask, so the zero in the position field is ignored.
    SCROLLINFO info = {sizeof info, SIF_RANGE | SIF_PAGE, param.m_nMin, param.m_nMax, UINT(param.m_nPage), 0, 0};
    SetScrollInfo(BarWindow(), BarKind(), &info, param.m_bRedraw);
    if (!m_hWnd)
        return;
    // Set before the procedure is swapped, because SubclassProc needs the property to find this
    // object and its old procedure.
    SetPropA(m_hWnd, kScrollProperty, this);
    m_lpOldProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc)));
}

int CTRL_SCROLL_CLASS::GetPos()
{
    SCROLLINFO info = {sizeof info, SIF_POS, 0, 0, 0, 0, 0};
    GetScrollInfo(BarWindow(), BarKind(), &info);
    return info.nPos;
}

void CTRL_SCROLL_CLASS::SetPos(int pos)
{
    SCROLLINFO info = {sizeof info, SIF_POS, 0, 0, 0, pos, 0};
    SetScrollInfo(BarWindow(), BarKind(), &info, TRUE);
}

void CTRL_SCROLL_CLASS::SetRange(int minimum, int maximum)
{
    m_Param.m_nMin = minimum;
    m_Param.m_nMax = maximum;
    SCROLLINFO info = {sizeof info, SIF_RANGE, minimum, maximum, 0, 0, 0};
    SetScrollInfo(BarWindow(), BarKind(), &info, TRUE);
}

void CTRL_SCROLL_CLASS::SetPage(int page)
{
    m_Param.m_nPage = page;
    SCROLLINFO info = {sizeof info, SIF_PAGE, 0, 0, UINT(page), 0, 0};
    SetScrollInfo(BarWindow(), BarKind(), &info, TRUE);
}

int CTRL_SCROLL_CLASS::Step(int delta)
{
    SetPos(GetPos() + delta);
    // Read back because the system limits the position: with range 0 to 99 and page 10, stepping 5
    // from 88 asks for 93 but ends at 90.
    return GetPos();
}

LRESULT CALLBACK CTRL_SCROLL_CLASS::SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* self = static_cast<CTRL_SCROLL_CLASS*>(GetPropA(hwnd, kScrollProperty));
    if (!self)
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    // Kept in a local, since WM_DESTROY clears the member and the message must still reach the old
    // procedure.
    WNDPROC old = self->m_lpOldProc;
    if (msg == WM_DESTROY) {
        EndSubclass(hwnd, old, {kScrollProperty});
        self->m_lpOldProc = nullptr;
    }
    if (msg == WM_RBUTTONUP)
        return 0;  // no context menu on scroll bars
    return CallWindowProcA(old, hwnd, msg, wParam, lParam);
}
