// cStageOptionDlg: the stage options dialog and the memory check of a raised undo count.
#include "editor/app/StageOptionDlg.h"

#include "common/MessageBoxes.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/StageEditState.h"
#include "editor/app/StageEditWindow.h"
#include "records/StageNames.h"

#include <algorithm>
#include <limits>

// Runs the stage options dialog, whose two controls are bound directly to fields of g_Stage. The
// static dialog procedure finds its object through s_lpInstance, which the constructor sets and
// the destructor clears, so one dialog at a time receives messages. On OK the controls are stored
// first; a changed undo count is then checked against the available memory, and either the undo
// history is rebuilt or the old count is put back.
cStageOptionDlg* cStageOptionDlg::s_lpInstance = nullptr;

namespace {

constexpr int kMaxUndoCount = 9;

uint64_t AvailableAddressSpace()
{
    MEMORYSTATUSEX status;
    // GlobalMemoryStatusEx fails unless the structure's size is filled in beforehand. A failure is
    // reported as 0 bytes, which makes UndoCountFits refuse a raise.
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status))
        return 0;
    return status.ullAvailVirtual;
}

} // namespace

bool UndoCountFits(uint64_t snapshotBytes, int oldCount, int newCount, uint64_t available)
{
    if (newCount <= oldCount)
        return true;
    const uint64_t steps = uint64_t(newCount - oldCount);
    // Dividing the limit instead of multiplying the sizes keeps the test itself from wrapping
    // around. steps is at least 1 here, so the divisor is never 0.
    if (snapshotBytes > std::numeric_limits<uint64_t>::max() / (2 * steps))
        return false;
    // Going from 3 to 5 with snapshots of 10 MB gives 2 steps, so 10 * 2 * 2 = 40 MB must be
    // available.
    return available >= snapshotBytes * steps * 2;
}

uint64_t AddressableMemory()
{
    // A 32-bit process can run out of addresses while physical memory is still free, so the
    // smaller of the two figures counts.
    return std::min(cStageEditState::AvailMemory(), AvailableAddressSpace());
}

cStageOptionDlg::cStageOptionDlg(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager)
    : DLG_CLASS(resourceId, owner, kind, manager)
{
    s_lpInstance = this;
    m_lpDlgProc = StaticDlgProc;
    m_vValues.Resize(1, CtrlBinding<CTRL_EDITVAL_CLASS<int>>());
    m_vValues.At(0).m_Param.Set(kUndoCountEdit, &g_Stage.m_nUndoCount, 0, kMaxUndoCount, kUndoCountSpin, 1);
    m_vCombos.Resize(1, CtrlBinding<CTRL_COMBO_CLASS<int>>());
    m_vCombos.At(0).m_Param.Set(kWheelDirectionCombo, &g_Stage.m_nWheelDirection, WheelDirectionNames, 0);
}

cStageOptionDlg::~cStageOptionDlg()
{
    Destroy();
    // Cleared only while it still points here, so that a dialog constructed later keeps its
    // registration.
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cStageOptionDlg::StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RouteDlgProc(s_lpInstance, hwnd, msg, wParam, lParam);
}

int cStageOptionDlg::DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DlgProcEndOnClose(hwnd, msg, wParam, lParam);
}

void cStageOptionDlg::OnCreate(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnCreate(wParam, lParam);
    if (HWND picture = GetDlgItem(m_hWnd, 1006))
        ShowWindow(picture, SW_HIDE);
    AddCtrls(m_vValues);
    AddCtrls(m_vCombos);
    DataToCtrlAll();
    m_bInitialized = 1;
}

void cStageOptionDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (!CanCommand())
        return;
    DLG_CLASS::OnCommand(wParam, lParam);
    const WORD id = LOWORD(wParam);
    if (id == 1000)
        Accept();
    else if (id == 1001)
        End(0);
}

// The wheel direction is stored whatever becomes of the undo count.
void cStageOptionDlg::Accept()
{
    // Must be read before CtrlToDataAll, which writes the edit field straight into
    // g_Stage.m_nUndoCount.
    const int old = g_Stage.m_nUndoCount;
    CtrlToDataAll();
    // Set even when the undo count is unchanged, since the wheel direction was stored as well.
    g_EditState.g_bStageModified = 1;
    const int count = g_Stage.m_nUndoCount;
    if (count == old) {
        End(IDOK);
        return;
    }
    const uint64_t snapshot = cStageEditState::SnapshotBytes(g_Stage, g_Stage.m_nPitch, g_Stage.m_nHeight);
    if (!UndoCountFits(snapshot, old, count, AddressableMemory())) {
        // The undo history has not been rebuilt, so the stage has to go back to the count that
        // history was made for.
        g_Stage.m_nUndoCount = old;
        ErrorBoxF("メモリ不足により、「元に戻せる回数」が変更できませんでした！");
    } else {
        g_EditState.InitUndo(count, g_Stage.m_nPitch, g_Stage.m_nHeight);
        if (g_pStageEditWindow) {
            g_pStageEditWindow->UpdateUndoButtons();
            g_pStageEditWindow->UpdateUndoMenu();
        }
    }
    End(IDOK);
}
