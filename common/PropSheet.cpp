// Modeless property sheets built from page dialogs.
#include "common/PropSheet.h"

#include "common/MessageBoxes.h"
#include "common/WndClass.h"
#include "common/WndManager.h"

#include <commctrl.h>

cPropSheet::cPropSheet(int modeless, WND_CLASS* owner, cWndManager* manager)
    : m_bModeless(modeless), m_hOwner(owner ? owner->m_hWnd : nullptr), m_lpOwner(owner), m_lpWndManager(manager)
{
}

cPropSheet::~cPropSheet()
{
    delete[] m_phPages;
    if (!m_lpWndManager || !m_lpWndManager->RemoveSheet(m_lpRegistered))
        ErrorBox("ウインドウの破棄に失敗！");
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
    DestroyWindow(m_hWnd);
    m_hWnd = nullptr;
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
