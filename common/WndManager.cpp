// Message pre-translation, showing and enabling of the editor's modeless windows and sheets.
#include "common/WndManager.h"

#include "common/PropSheet.h"
#include "common/WndClass.h"

#include <algorithm>

namespace {

HWND g_hAcceleratorControl = nullptr;

// The command of a control's table is sent with that control named as its source, so that the
// window can tell it from a menu's or its own keys'. The window may be gone when it returns.
bool TranslateAccelerator(const WND_CLASS& window, const WND_CLASS::AccelEntry& entry, MSG* message)
{
    const HWND before = g_hAcceleratorControl;
    g_hAcceleratorControl = entry.m_hTarget != window.m_hWnd ? entry.m_hTarget : nullptr;
    const bool translated = TranslateAcceleratorA(window.m_hWnd, entry.m_hAccel, message) != 0;
    g_hAcceleratorControl = before;
    return translated;
}

} // namespace

HWND cWndManager::AcceleratorControl() { return g_hAcceleratorControl; }

void cWndManager::AddWindow(WND_CLASS* window) { m_vWindows.push_back(window); }

bool cWndManager::RemoveWindow(WND_CLASS* window)
{
    auto found = std::find(m_vWindows.begin(), m_vWindows.end(), window);
    if (found == m_vWindows.end())
        return false;
    m_vWindows.erase(found);
    return true;
}

void cWndManager::AddSheet(cPropSheet* sheet, cPropSheet** owner) { m_vSheets.push_back({sheet, owner}); }

bool cWndManager::RemoveSheet(cPropSheet* sheet)
{
    auto found = std::find_if(m_vSheets.begin(), m_vSheets.end(),
                              [sheet](const SheetEntry& e) { return e.m_lpSheet == sheet; });
    if (found == m_vSheets.end())
        return false;
    m_vSheets.erase(found);
    return true;
}

bool cWndManager::TranslateAccelerators(MSG* message)
{
    HWND active = GetActiveWindow();
    for (WND_CLASS* window : m_vWindows) {
        bool current;
        if (window->m_nWndKind == kWndKindSheetPage)
            current = window->m_hPropSheet && window->m_hPropSheet == active &&
                      reinterpret_cast<HWND>(SendMessageA(active, PSM_GETCURRENTPAGEHWND, 0, 0)) == window->m_hWnd;
        else
            current = window->m_hWnd && window->m_hWnd == active;
        if (!current)
            continue;
        for (const WND_CLASS::AccelEntry& entry : window->m_vAccel) {
            if (!entry.m_hAccel)
                continue;
            if (entry.m_hTarget != window->m_hWnd && entry.m_hTarget != GetFocus())
                continue;
            if (TranslateAccelerator(*window, entry, message))
                return true;
        }
    }
    return false;
}

bool cWndManager::CloseFinishedSheet()
{
    for (const SheetEntry& entry : m_vSheets) {
        cPropSheet* sheet = entry.m_lpSheet;
        if (!sheet->m_hWnd || SendMessageA(sheet->m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0))
            continue;
        // The user closed the sheet: its owner's destruction unregisters it (invalidating the entry).
        sheet->Destroy();
        cPropSheet** owner = entry.m_lppOwner;
        delete *owner;
        *owner = nullptr;
        return true;
    }
    return false;
}

bool cWndManager::PreTranslate(MSG* message)
{
    // A key for a control that a sheet no longer shows goes to the one it shows with the focus.
    for (const SheetEntry& entry : m_vSheets)
        if (!entry.m_lpSheet->KeepKeyShown(message))
            return true;
    if (TranslateAccelerators(message))
        return true;
    if (CloseFinishedSheet())
        return true;
    // A sheet sees the keys of its pages before their own dialog navigation does: Ctrl+Tab,
    // Ctrl+Shift+Tab, Ctrl+PageDown and Ctrl+PageUp change its page, where a page would take the
    // first two as Tab and hand the others to its focused control.
    for (const SheetEntry& entry : m_vSheets)
        if (entry.m_lpSheet->m_hWnd &&
            SendMessageA(entry.m_lpSheet->m_hWnd, PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(message)))
            return true;
    for (WND_CLASS* window : m_vWindows)
        if (window->m_hWnd && IsDialogMessageA(window->m_hWnd, message))
            return true;
    return false;
}

void cWndManager::ShowAll(int flag)
{
    for (WND_CLASS* window : m_vWindows)
        if (window->m_hWnd)
            ShowWindow(window->m_hWnd, flag ? SW_SHOW : SW_HIDE);
    for (const SheetEntry& entry : m_vSheets)
        if (entry.m_lpSheet->m_hWnd)
            ShowWindow(entry.m_lpSheet->m_hWnd, flag ? SW_SHOW : SW_HIDE);
}

void cWndManager::EnableAll(int flag)
{
    for (WND_CLASS* window : m_vWindows) {
        if (flag)
            window->RemoveStyle(WS_DISABLED);
        else
            window->AddStyle(WS_DISABLED);
    }
    for (const SheetEntry& entry : m_vSheets) {
        if (!entry.m_lpSheet->m_hWnd)
            continue;
        if (flag)
            entry.m_lpSheet->RemoveStyle(WS_DISABLED);
        else
            entry.m_lpSheet->AddStyle(WS_DISABLED);
    }
}
