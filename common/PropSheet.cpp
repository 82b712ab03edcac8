// Modeless property sheets built from page dialogs.
#include "common/PropSheet.h"

#include "common/Dlg.h"
#include "common/MessageBoxes.h"
#include "common/WndClass.h"
#include "common/WndManager.h"

#include <commctrl.h>

#include <new>

cPropSheet::cPropSheet(int modeless, WND_CLASS* owner, cWndManager* manager)
    : m_bModeless(modeless), m_hOwner(owner ? owner->m_hWnd : nullptr), m_lpOwner(owner), m_lpWndManager(manager),
      m_hOpener(m_hOwner)
{
}

cPropSheet::~cPropSheet()
{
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
    return true;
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
