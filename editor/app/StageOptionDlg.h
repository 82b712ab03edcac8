// cStageOptionDlg (dialog 195): the stage's editing options: how many steps can be undone and
// which way the mouse wheel scrolls the stage view.
#pragma once

#include "common/Dlg.h"
#include "common/ValueEdit.h"
#include "editor/controls/ComboCtrl.h"

#include <cstdint>

enum {
    kStageOptionDialogId = 195,
    kUndoCountEdit = 1036,
    kUndoCountSpin = 1037,
    kWheelDirectionCombo = 1288,
};

// Whether raising the undo count from oldCount to newCount fits: two rings (undo and redo) of
// one more snapshot each per added step, counted in 64 bits against the available bytes.
// Lowering or keeping the count always fits.
bool UndoCountFits(uint64_t snapshotBytes, int oldCount, int newCount, uint64_t available);
// The memory a raised undo count may take: the available physical memory (the editing state's
// source) and no more than the process can still address.
uint64_t AddressableMemory();

// Modal, run by the stage edit window; the controls are bound to g_Stage itself. OK marks the
// stage modified and rebuilds the undo history for a new count (refusing a higher one that
// memory cannot hold, with its box). UI thread only.
class cStageOptionDlg : public DLG_CLASS {
public:
    cStageOptionDlg(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager);
    ~cStageOptionDlg() override;

    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    int DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnCreate(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;

    static cStageOptionDlg* s_lpInstance;

    cCheckedVector<CtrlBinding<CTRL_EDITVAL_CLASS<int>>> m_vValues;  // undo count
    cCheckedVector<CtrlBinding<CTRL_COMBO_CLASS<int>>> m_vCombos;    // wheel direction

private:
    void Accept();
};
