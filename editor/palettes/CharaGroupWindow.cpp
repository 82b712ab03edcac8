// cCharaGroupWindow: the tool window that shows which of the 60 character groups the
// characters placed in the stage use; it edits nothing.
#include "editor/palettes/CharaGroupWindow.h"

#include "base/ReportLog.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/StageEditWindow.h"
#include "records/ProjectPaths.h"

#include <string>

// Shows group usage as sixty check buttons, recomputed from the stage's character layer on every
// paint, so no change notice is needed beyond a repaint. The window opens at its saved place or
// near the stage edit window, and saves its place when destroyed. Shared commands and the space
// key are passed to the stage edit window, so they work while this window has the focus.
cCharaGroupWindow* cCharaGroupWindow::s_lpInstance = nullptr;

namespace {

// OnCommand passes on these ids only; clicks on the group buttons are not among them.
constexpr WORD kForwardedCommands[] = {40003, 40004, 40005, 40006, 40010, 40011, 40133};
constexpr int kDefaultOffsetX = 8;
constexpr int kDefaultOffsetY = -80;

// Returns a reference, so Set in DlgProc changes the configuration that is then saved.
cEdWindowPos& Placement() { return g_EditConfig.m_WindowPos[WINDOW_CHARA_GROUP]; }

} // namespace

cCharaGroupWindow::cCharaGroupWindow(cStageEditWindow& owner, cWndManager* manager)
    : DLG_CLASS(kCharaGroupDialogId, &owner, 1, manager), m_lpStageWindow(&owner)
{
    s_lpInstance = this;
    m_lpDlgProc = StaticDlgProc;
    m_vButtons.Resize(kCharaGroupCount, CtrlBinding<CTRL_CHECK_CLASS<int32_t>>());
    for (int group = 0; group < kCharaGroupCount; ++group)
        m_vButtons.At(group).m_Param.Set(CharaGroupButtonIds[size_t(group)], &m_nGroups[group]);
    const cEdWindowPos& saved = Placement();
    RECT owned = {0, 0, 0, 0};
    // The stage window's corner is needed only without a saved place. A corner at (100, 200) gives
    // (108, 120); if there is no window yet, the zero rectangle gives (8, -80).
    if (!saved.m_bStored && owner.m_hWnd)
        GetWindowRect(owner.m_hWnd, &owned);
    m_nPosX = saved.m_bStored ? saved.m_nX : owned.left + kDefaultOffsetX;
    m_nPosY = saved.m_bStored ? saved.m_nY : owned.top + kDefaultOffsetY;
}

cCharaGroupWindow::~cCharaGroupWindow()
{
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cCharaGroupWindow::StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RouteDlgProc(s_lpInstance, hwnd, msg, wParam, lParam);
}

void cCharaGroupWindow::OnCreate(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnCreate(wParam, lParam);
    AddCtrls(m_vButtons);
    AddAccelerator(m_hWnd, kStageEditAcceleratorId);
    for (int group = 0; group < kCharaGroupCount; ++group)
        m_vButtons.At(group).m_Ctrl.SetText(std::to_string(group).c_str());
    DataToCtrlAll();
    // Draw does nothing until this is set, so it comes after the buttons are attached and
    // captioned.
    m_bInitialized = 1;
}

void cCharaGroupWindow::OnCommand(WPARAM wParam, LPARAM)
{
    const WORD id = LOWORD(wParam);
    // The owner may exist without a window, hence both tests. SendMessageA returns only when the
    // stage window has handled the command.
    for (WORD forwarded : kForwardedCommands)
        if (id == forwarded && m_lpStageWindow && m_lpStageWindow->m_hWnd)
            SendMessageA(m_lpStageWindow->m_hWnd, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

void cCharaGroupWindow::Draw()
{
    if (!m_bInitialized || !m_hWnd)
        return;
    const std::array<bool, kCharaGroupCount> used = UsedCharaGroups(g_Stage.m_vCharaLayer);
    // Every button is set, not just the used ones, so a click or a group no longer in use leaves
    // no stale check.
    for (int group = 0; group < kCharaGroupCount; ++group)
        m_vButtons.At(group).m_Ctrl.SetCheck(used[size_t(group)] ? BST_CHECKED : BST_UNCHECKED);
}

int cCharaGroupWindow::DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The base handling runs for every message; the cases below add to it and may replace its
    // result.
    const int handled = WndProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_DESTROY: {
        RECT window, client;
        // A minimised window does not report its normal position, so the place saved earlier is
        // kept.
        if (::GetWindowRect(hwnd, &window) && ::GetClientRect(hwnd, &client) && !IsIconic(hwnd)) {
            Placement().Set(window.left, window.top, client.right - client.left + 1, client.bottom - client.top + 1);
            if (!g_EditConfig.Save(ProjectPaths[kPathEditConfig]))
                ReportLogPrintf("%s の保存に失敗", ProjectPaths[kPathEditConfig]);
        }
        return 1;
    }
    case WM_CLOSE:
        return 1;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE && m_lpStageWindow && m_lpStageWindow->m_hWnd)
            SendMessageA(m_lpStageWindow->m_hWnd, WM_KEYDOWN, VK_SPACE, 0);
        return 1;
    case WM_PAINT:
        Draw();
        return handled;
    default:
        return handled;
    }
}
