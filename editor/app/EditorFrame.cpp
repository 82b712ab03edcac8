// cEditorFrame: the editor's invisible top-level window, the game's notices and the rebuild of
// the stage edit window.
#include "editor/app/EditorFrame.h"

#include "base/ReportLog.h"
#include "base/ThreadStop.h"
#include "common/FileDialogs.h"
#include "common/MessageBoxes.h"
#include "common/Paths.h"
#include "common/ProcessEnd.h"
#include "editor/app/CursorState.h"
#include "editor/app/EditorFlags.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/StageEditState.h"
#include "editor/app/StageEditWindow.h"
#include "editor/app/StageFileSave.h"
#include "editor/app/TestPlay.h"

#include <cstring>
#include <new>

namespace {

constexpr DWORD kRebuildDelayMs = 100;

// Whether two paths name the same file (compared as full paths, letter case ignored).
bool SameFile(const std::string& a, const std::string& b)
{
    char fullA[kMaxPath], fullB[kMaxPath];
    std::snprintf(fullA, sizeof fullA, "%s", a.c_str());
    std::snprintf(fullB, sizeof fullB, "%s", b.c_str());
    ToAbsolutePath(fullA);
    ToAbsolutePath(fullB);
    return lstrcmpiA(fullA, fullB) == 0;
}

} // namespace

cEditorFrame::~cEditorFrame()
{
    DeleteDialog(m_lpEditWindow);
}

void cEditorFrame::Init()
{
    WND_CLASS::Init(0, nullptr, nullptr);
    m_bClosing = 0;
}

void cEditorFrame::CreateEditWindow()
{
    DeleteDialog(m_lpEditWindow);
    m_lpEditWindow = new (std::nothrow) cStageEditWindow(kStageEditDialogId, this, 1, &g_WndManager);
    if (m_lpEditWindow)
        m_lpEditWindow->Create(0, 1);
}

int cEditorFrame::DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const int handled = ProcStep(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_DESTROY:
        StopWatchingTestPlay();
        // A stage load that does not end may still write into what the release frees.
        if (!g_StageLoadThread.Exit())
            EndProcessWithoutRelease();
        PostQuitMessage(0);
        return 1;
    case WM_CLOSE:
        if (wParam == kForcedClose) {
            CloseAfterFault();
            return 1;
        }
        // The question to quit; then, as when the stage edit window closes, the one to save.
        if (!m_bClosing && ConfirmExit(hwnd) && (!m_lpEditWindow || m_lpEditWindow->ConfirmSave()))
            DestroyWindow(hwnd);
        return 1;
    case WM_ACTIVATEAPP:
        OnActivateApp(wParam, lParam);
        return 1;
    case WM_WINDOWPOSCHANGING:
        SendMessageA(hwnd, WM_ACTIVATEAPP, 1, 0);
        return 1;
    case WM_COPYDATA:
        OnGameNotice(wParam, reinterpret_cast<const COPYDATASTRUCT*>(lParam));
        return 1;
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE)
            PostMessageA(hwnd, WM_CLOSE, 0, 0);
        return 1;
    case WM_SYSCOMMAND:
        if (m_lpEditWindow && m_lpEditWindow->m_hWnd && (wParam & 0xFFF0) == SC_RESTORE)
            RestoreFromMinimize();
        return 1;
    case WM_USER:
        RebuildEditWindow(int(wParam));
        return 1;
    case UM_TESTPLAY_ENDED:
        OnGameProcessEnded(wParam);
        return 1;
    case UM_TESTPLAY_ABNORMAL:
        ReportAbnormalGameEnd();
        return 1;
    case WM_MOVE:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        return 1;
    default:
        return handled;
    }
}

// lParam 0 marks the activation the frame sends itself while it moves: it only sets the flag.
void cEditorFrame::OnActivateApp(WPARAM active, LPARAM threadId)
{
    g_bAppActive = int(active);
    if (!m_lpEditWindow || !m_lpEditWindow->m_hWnd || threadId == 0)
        return;
    if (active) {
        RestoreFromMinimize();
        return;
    }
    if (g_nFrontWindow == kFrontStageEdit && m_lpEditWindow->m_bInitialized && m_lpEditWindow->m_bHiddenByMinimize) {
        m_lpEditWindow->HideAll();
        m_lpEditWindow->m_bHiddenByMinimize = 1;
        ShowWindow(m_hWnd, SW_MINIMIZE);
    }
}

void cEditorFrame::RestoreFromMinimize()
{
    ShowWindow(m_hWnd, SW_RESTORE);
    g_bRestoreFocus = 1;
    if (g_nFrontWindow != kFrontStageEdit || !m_lpEditWindow)
        return;
    if (m_lpEditWindow->m_hWnd && m_lpEditWindow->m_bInitialized && m_lpEditWindow->m_bHiddenByMinimize) {
        m_lpEditWindow->ShowLayerPalettes();
        m_lpEditWindow->m_bHiddenByMinimize = 0;
    }
}

void cEditorFrame::OnGameNotice(WPARAM sender, const COPYDATASTRUCT* data)
{
    // A notice the game gave up on is still delivered when the editor takes messages again: from an
    // earlier test play it would end the one now running.
    if (!data || data->dwData != EDITOR_NOTICE_ENDED || !IsWatchedGameWindow(reinterpret_cast<HWND>(sender)))
        return;
    EndTestPlay();
    int32_t result = 0;
    if (data->cbData != sizeof result || !data->lpData)
        return;
    std::memcpy(&result, data->lpData, sizeof result);
    if (result == GAME_END_ABNORMAL)
        PostMessageA(m_hWnd, UM_TESTPLAY_ABNORMAL, 0, 0);
}

void cEditorFrame::ReportAbnormalGameEnd()
{
    ReportLogPrintf("テストプレイのゲームが正常に終了しませんでした");
    MesBox(m_lpEditWindow ? m_lpEditWindow->m_hWnd : nullptr,
           "ゲームが正常に終了しませんでした。\n詳しくはゲームの Report_Game.txt を見て下さい。", "テストプレイ",
           MB_OK | MB_ICONWARNING);
}

void cEditorFrame::OnGameProcessEnded(WPARAM watch)
{
    if (!g_bTestPlayRunning || !IsCurrentTestPlayWatch(watch))
        return;
    // The abnormal end's notice was not taken while the game waited for it (an editor busy longer
    // than that); one taken ended the watch, so the box shows once.
    const bool abnormal = WatchedGameExitCode() == kExitThreadNotEnded;
    EndTestPlay();
    if (abnormal)
        ReportAbnormalGameEnd();
}

void cEditorFrame::EndTestPlay()
{
    StopWatchingTestPlay();
    if (!g_EditState.m_strStagePath.empty())
        g_EditState.InitUndo(g_Stage.m_nUndoCount, g_Stage.m_nPitch, g_Stage.m_nHeight);
    if (m_lpEditWindow && m_lpEditWindow->m_hWnd) {
        m_lpEditWindow->UpdateUndoButtons();
        m_lpEditWindow->UpdateUndoMenu();
        // The game may end without a window of its own ever having been in front (stopped at its
        // display dialog): nothing then hands the foreground back, and only this thread's active
        // window would change, drawn inactive. The stage edit window takes the foreground itself.
        SetForegroundWindow(m_lpEditWindow->m_hWnd);
        SetActiveWindow(m_lpEditWindow->m_hWnd);
    }
    g_bTestPlayRunning = 0;
}

void cEditorFrame::RebuildEditWindow(int)
{
    Sleep(kRebuildDelayMs);
    DeleteDialog(m_lpEditWindow);
    const std::string path = g_EditState.m_strStagePath;
    const int32_t open = g_EditState.g_bStageOpen;
    const int32_t stageModified = g_EditState.g_bStageModified;
    // The common palette is not part of the stage: its changes must still be offered for saving.
    const int32_t paletteModified = g_EditState.g_bCommonPaletteModified;
    g_EditState.Reset();
    g_EditState.m_strStagePath = path;
    g_EditState.g_bStageOpen = open;
    g_EditState.g_bStageModified = stageModified;
    g_EditState.g_bCommonPaletteModified = paletteModified;
    g_CursorState.Reset();
    CreateEditWindow();
    g_pStageEditWindow = m_lpEditWindow;
    if (!m_lpEditWindow)
        return;
    m_lpEditWindow->CreateToolWindows();
    SetFocus(m_lpEditWindow->m_hWnd);
}

bool cEditorFrame::SaveRescueCopy()
{
    const std::string own = g_EditState.m_strStagePath;
    std::string chosen;
    while (ChooseStageFile(m_lpEditWindow ? m_lpEditWindow->m_hWnd : nullptr, std::string(), chosen)) {
        if (!own.empty() && SameFile(chosen, own)) {
            MesBox(nullptr, "編集前のステージファイルには上書きできません。\n別の名前を指定して下さい。", "警告", MB_OK);
            continue;
        }
        if (WriteStageFile(chosen))
            return true;
    }
    return false;
}

void cEditorFrame::CloseAfterFault()
{
    if (m_bClosing)
        return;
    m_bClosing = 1;
    ReportLogPrintf("エラーのため終了");
    ErrorBox("エラーが発生したため、エディターを終了します。\n詳しくは Report_Editor.txt を見て下さい。");
    if (g_EditState.g_bStageModified &&
        MesBox(nullptr, "編集中のステージは保存されていません。\n別の名前を付けて保存しますか？", "保存確認", MB_YESNO) ==
            IDYES)
        SaveRescueCopy();
    if (m_hWnd)
        DestroyWindow(m_hWnd);
}
