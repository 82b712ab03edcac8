// The key-condition dialog (204): the state of the 19 keys of one step of a key sequence, the
// press time and the judge type.
#pragma once

#include "common/CheckCtrl.h"
#include "common/CtrlBinding.h"
#include "common/Dlg.h"
#include "common/ValueEdit.h"
#include "editor/controls/ComboCtrl.h"
#include "records/EdKeyCond.h"

enum : WORD { kKeyCondDialog = 204 };

// The combo box of each key slot, in KeySlot order.
extern const WORD kKeyCondComboIds[19];

// What the key-condition list hands to the dialog; the dialog does not use the new flag.
struct KeyCondEditBlock {
    cEdKeyCond* m_pKeyCond = nullptr;  // the record in the list, edited in place; not owned
    int m_bNew = 0;
};

// OK (1000) stores every control into the key condition and ends with 1; cancel (1001) and
// closing end with 0 and change nothing. After creation and after each change the upper time
// (1109) cannot be below the number typed in the lower one (1038), and "1～∞" (1111) disables
// both times. Modal; built and deleted by the key-condition list's editor.
class cKeyCondDlg : public DLG_CLASS {
public:
    cKeyCondDlg(CTRL_CLASS* anchor, int center, WND_CLASS* owner, const KeyCondEditBlock& block, cWndManager* manager);
    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    int DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCreate(WPARAM wParam, LPARAM lParam) override;
    void Refresh();

    static cKeyCondDlg* s_lpInstance;
    KeyCondEditBlock m_Block;
    cCheckedVector<CtrlBinding<CTRL_EDITVAL_CLASS<short>>> m_vTimes;         // 1038, 1109
    cCheckedVector<CtrlBinding<CTRL_CHECK_CLASS<unsigned char>>> m_vChecks;  // 1108, 1111
    cCheckedVector<CtrlBinding<CTRL_COMBO_CLASS<char>>> m_vCombos;           // 19 keys, 1112
};
