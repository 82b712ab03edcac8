// cDataMoveDlg: the modal dialog 138 "データの移動" of a palette window, which moves a range of its
// list before another entry, inserts copies of the range, or deletes it.
#pragma once

#include "common/CtrlBinding.h"
#include "common/Dlg.h"
#include "common/ValueEdit.h"
#include "editor/controls/ComboCtrl.h"
#include "editor/palettes/DataMove.h"
#include "records/EdBlock.h"
#include "records/EdChara.h"
#include "records/EdItem.h"

#include <string>

enum : WORD {
    kDataMoveDialogId = 138,
    kDataMoveFromEdit = 1038,
    kDataMoveFromSpin = 1039,
    kDataMoveToEdit = 1004,
    kDataMoveToSpin = 1012,
    kDataMoveDestEdit = 1005,
    kDataMoveDestSpin = 1013,
    kDataMoveOpCombo = 1040,
};

// Built by the palette window for one run and deleted after it. Exactly one list is given (the
// one of kind); it is not owned. OK checks the request (a range running backwards is refused
// with a message and changes nothing), asks before references would point elsewhere, applies
// it, keeps the selection inside the list, re-applies the inheritance of the kind, empties the
// palette clipboard, marks the list's owner as changed and ends with 1; Cancel and closing end
// with 0 and change nothing. With a single entry there is nothing to move and OK is disabled.
// UI thread only.
class cDataMoveDlg : public DLG_CLASS {
public:
    cDataMoveDlg(WND_CLASS* owner, cWndManager* manager, cCheckedVector<cEdBlock>* blocks,
                 cCheckedVector<cEdChara>* charas, cCheckedVector<cEdItem>* items, int scope, int kind, int x, int y);
    ~cDataMoveDlg() override;
    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    int DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnCreate(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The destination is offered for a move and a copy, not for a deletion.
    void UpdateControls();

    static cDataMoveDlg* s_lpInstance;

    cCheckedVector<cEdBlock>* m_lpBlocks;
    cCheckedVector<cEdChara>* m_lpCharas;
    cCheckedVector<cEdItem>* m_lpItems;
    int m_nScope;
    int m_nKind;
    int m_nCount;
    int m_nFrom = 1;
    int m_nTo = 1;
    int m_nDest = 1;
    int m_nOp = DATAMOVE_MOVE;
    cCheckedVector<std::string> m_vOpNames;
    cCheckedVector<CtrlBinding<CTRL_EDITVAL_CLASS<int>>> m_vValues;
    cCheckedVector<CtrlBinding<CTRL_COMBO_CLASS<int>>> m_vCombos;

private:
    void Accept();
    bool Confirmed(const DataMoveRequest& request);
    void Execute(const DataMoveRequest& request);
};
