// The window side of the record lists: the list box view, subclassing, menus, keys, the row
// under the mouse and the run of an item editor.
#include "editor/controls/ListCtrl.h"

#include "common/Dlg.h"
#include "common/MessageBoxes.h"
#include "common/WndManager.h"

#include <algorithm>

namespace {
const char kListProperty[] = "CTRL_LIST_CLASS";
}

LRESULT cListBoxWindow::Send(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return m_hWnd ? SendMessageA(m_hWnd, msg, wParam, lParam) : LB_ERR;
}

int cListBoxWindow::GetCount()
{
    LRESULT count = Send(LB_GETCOUNT, 0, 0);
    return count > 0 ? int(count) : 0;
}

void cListBoxWindow::ResetContent() { Send(LB_RESETCONTENT, 0, 0); }

void cListBoxWindow::AddString(const std::string& text)
{
    Send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

int cListBoxWindow::GetTopIndex() { return int(Send(LB_GETTOPINDEX, 0, 0)); }

void cListBoxWindow::SetTopIndex(int row) { Send(LB_SETTOPINDEX, WPARAM(row), 0); }

int cListBoxWindow::GetCurSel() { return int(Send(LB_GETCURSEL, 0, 0)); }

void cListBoxWindow::SetCurSel(int row) { Send(LB_SETCURSEL, WPARAM(row), 0); }

int cListBoxWindow::GetSel(int row) { return int(Send(LB_GETSEL, WPARAM(row), 0)); }

void cListBoxWindow::SetSel(int row, int select) { Send(LB_SETSEL, WPARAM(select ? TRUE : FALSE), LPARAM(row)); }

int cListBoxWindow::GetCaretIndex() { return int(Send(LB_GETCARETINDEX, 0, 0)); }

void cListBoxWindow::SetCaretIndex(int row) { Send(LB_SETCARETINDEX, WPARAM(row), FALSE); }

int cListBoxWindow::GetAnchorIndex() { return int(Send(LB_GETANCHORINDEX, 0, 0)); }

void cListBoxWindow::SetAnchorIndex(int row) { Send(LB_SETANCHORINDEX, WPARAM(row), 0); }

void cListBoxWindow::SetRedraw(int on)
{
    Send(WM_SETREDRAW, WPARAM(on ? TRUE : FALSE), 0);
    // Rows filled while drawing was off are shown only when the box is painted again.
    if (on && m_hWnd)
        InvalidateRect(m_hWnd, nullptr, TRUE);
}

void cListBoxWindow::Beep()
{
    if (m_fnBeep)
        m_fnBeep();
}

void cListBoxWindow::SystemBeep() { MessageBeep(MB_OK); }

int ReportListIdsMissing(const char* text)
{
    DebugErrorBoxF("%s", text);
    return 0;
}

// Its selection only picks the record shown: a record list holds no value of its own, and only
// its operations say when they changed records.
CTRL_LISTBASE_CLASS::CTRL_LISTBASE_CLASS()
{
    m_nType = kCtrlList;
    m_bHoldsValues = 0;
}

CTRL_LISTBASE_CLASS::~CTRL_LISTBASE_CLASS()
{
    Unsubclass();
    if (m_hMenu)
        DestroyMenu(m_hMenu);
}

void CTRL_LISTBASE_CLASS::AttachWindow(DLG_CLASS* dialog, WORD id)
{
    CTRL_CLASS::Attach(dialog, id);
    m_ListBox.m_hWnd = m_hWnd;
    RemoveStyle(LBS_SORT);
    Subclass();
}

void CTRL_LISTBASE_CLASS::Subclass()
{
    if (!m_hWnd || m_lpOldProc)
        return;
    SetPropA(m_hWnd, kListProperty, this);
    m_lpOldProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WndProc)));
}

// Also run when the window is destroyed, so that a later attach to a new window subclasses it.
void CTRL_LISTBASE_CLASS::Unsubclass()
{
    if (!m_lpOldProc)
        return;
    if (IsWindow(m_hWnd) && GetPropA(m_hWnd, kListProperty) == this) {
        SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_lpOldProc));
        RemovePropA(m_hWnd, kListProperty);
    }
    m_lpOldProc = nullptr;
}

LRESULT CALLBACK CTRL_LISTBASE_CLASS::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* self = static_cast<CTRL_LISTBASE_CLASS*>(GetPropA(hwnd, kListProperty));
    if (!self)
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    WNDPROC old = self->m_lpOldProc;
    if (msg == WM_DESTROY)
        self->Unsubclass();
    LRESULT result = CallWindowProcA(old, hwnd, msg, wParam, lParam);
    // The top row where the user scrolled to, so that the next refill keeps it.
    if (msg == WM_VSCROLL || msg == WM_MOUSEWHEEL)
        self->OnScrolled(int(CallWindowProcA(old, hwnd, LB_GETTOPINDEX, 0, 0)));
    return result;
}

void CTRL_LISTBASE_CLASS::RegisterAccelerators(int table)
{
    if (m_lpDlg)
        m_lpDlg->AddAccelerator(m_hWnd, table);
}

bool CTRL_LISTBASE_CLASS::LoadPopup(int menu)
{
    if (m_hMenu)
        DestroyMenu(m_hMenu);
    m_hMenu = m_lpDlg ? LoadMenuA(m_lpDlg->m_hInst, MAKEINTRESOURCEA(menu)) : nullptr;
    m_hPopup = m_hMenu ? GetSubMenu(m_hMenu, 0) : nullptr;
    return m_hPopup != nullptr;
}

int CTRL_LISTBASE_CLASS::RowAtPoint(POINT screenPoint)
{
    if (!m_hWnd)
        return -1;
    RECT window;
    GetWindowRect(m_hWnd, &window);
    if (!PtInRect(&window, screenPoint))
        return -1;
    POINT point = screenPoint;
    ScreenToClient(m_hWnd, &point);
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    if (client.right <= 0 || client.bottom <= 0)
        return -1;
    point.x = std::clamp<LONG>(point.x, 0, client.right - 1);
    point.y = std::clamp<LONG>(point.y, 0, client.bottom - 1);
    LRESULT hit = SendMessageA(m_hWnd, LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y));
    int row = LOWORD(hit);
    if (row >= m_ListBox.GetCount())
        return -1;
    RECT item;
    if (SendMessageA(m_hWnd, LB_GETITEMRECT, WPARAM(row), reinterpret_cast<LPARAM>(&item)) == LB_ERR)
        return -1;
    // Below the last row the box names the nearest row: that is no hit.
    return point.y >= item.top && point.y < item.bottom ? row : -1;
}

void CTRL_LISTBASE_CLASS::SendKeyCommands(const ListIds& ids, WPARAM key, int ctrlHeld)
{
    // A modal dialog hands every key down to all its controls: only the list with the focus acts.
    if (!HasFocus())
        return;
    for (int op = 0; op < kListOpCount; ++op)
        if (ids.m_wIds[op] && ListKeyMatches(op, int(key), ctrlHeld))
            SendMessageA(m_hDlg, WM_COMMAND, MAKEWPARAM(ids.m_wIds[op], 0), 0);
}

void CTRL_LISTBASE_CLASS::ShowPopup(POINT screenPoint)
{
    if (!m_hPopup || !m_lpDlg)
        return;
    m_lpDlg->m_ptPopup = screenPoint;
    m_lpDlg->TrackPopupMenu(m_hPopup);
}

void CTRL_LISTBASE_CLASS::HideOthers(cWndManager* manager, int hideMode, int restore)
{
    if (!manager)
        return;
    if (hideMode == kHideWindows)
        manager->ShowAll(restore);
    else if (hideMode == kDisableWindows)
        manager->EnableAll(restore);
}

void CTRL_LISTBASE_CLASS::ChangedNothing()
{
    if (m_lpDlg)
        m_lpDlg->ChangedNothing();
}

void CTRL_LISTBASE_CLASS::ChangedData()
{
    if (m_lpDlg)
        m_lpDlg->ChangedData();
}

int CTRL_LISTBASE_CLASS::RunItemEditor(DLG_CLASS*& slot, ItemEditorFactory make, const ItemEditorArgs& args)
{
    slot = make ? make(args) : nullptr;
    if (!slot) {
        if (make)
            OutOfMemory();
        return 0;
    }
    int result = slot->DoModal(0);
    DeleteDialog(slot);
    return result;
}
