// The condition palette (dialog 170) and the seven dialogs of the condition kinds, which edit one
// condition of a condition list in place.
#pragma once

#include "common/CheckCtrl.h"
#include "common/CtrlBinding.h"
#include "common/Dlg.h"
#include "common/ValueEdit.h"
#include "editor/controls/ComboCtrl.h"
#include "editor/controls/PaletteButtons.h"
#include "editor/flow/KindDialogFrame.h"
#include "records/CondNames.h"
#include "records/EdCond.h"

#include <string>

enum : WORD {
    kCondPaletteDialog = 170,
    kCondCommonVarDialog = 196,
    kCondStageVarDialog = 197,
    kCondCharaVarDialog = 218,
    kCondStatusDialog = 269,
    kCondStatus2Dialog = 274,
    kCondStatus3Dialog = 275,
    kCondDistanceDialog = 219,
    kCondFirstKindButton = 1267,  // kind k has button 1266 + k
};

// What a condition list hands to the palette and the palette to a kind dialog.
struct CondEditBlock {
    cEdCond* m_pCond = nullptr;    // the record in the list, edited in place; not owned
    int m_bNew = 0;                // inserted just now: the palette is shown
    int m_bDistanceAllowed = 0;    // a flow's basic conditions allow the distance condition always
};

// The palette: one button per kind. An existing condition skips it and opens its kind's dialog at
// once. A kind button sets the kind, runs the kind's dialog and ends the palette with its result;
// closing ends it with 0. Modal; built and deleted by its condition list.
class cCondPaletteDlg : public cSingletonDlg<cCondPaletteDlg> {
public:
    cCondPaletteDlg(CTRL_CLASS* anchor, int center, WND_CLASS* owner, const CondEditBlock& block,
                    cWndManager* manager);
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCreate(WPARAM wParam, LPARAM lParam) override;
    // Every message the palette handles ends with Draw.
    int DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    // The list the palette opened over repaints its rows with the edited condition; without one
    // the debug error box says so (silent while the error-capture log is off).
    void Draw() override;

    CondEditBlock m_Block;
    CondPaletteButton m_Buttons[8];  // kinds 1..7; entry 0 unused
    DLG_CLASS* m_lpKindDlg[8] = {};  // the kind dialog while it runs
    cCheckedVector<CtrlBinding<CTRL_BUTTON_CLASS>> m_vButtons;

private:
    int RunKind(int kind);
};

// Runs the dialog of a kind over the palette's condition, opened over the condition list of the
// current entry editor, with the slot holding it while it runs. With no entry editor current no
// dialog opens and the result is 0 (the palette leaves no condition of a kind never confirmed).
int OpenCondKindDialog(int kind, cCondPaletteDlg& palette);

// Base of the kind dialogs: OK (1000) stores every control into the condition and ends with 1;
// cancel (1001) and closing end with 0. After each change of a bound control, Refresh runs. The
// controls are bound to the condition itself and write it only on OK; a new condition gets its
// kind's defaults from the constructor.
class cCondKindDlg : public cKindDlgFrame<cCondKindDlg, CondEditBlock> {
public:
    cCondKindDlg(WORD dialogId, CTRL_CLASS* anchor, WND_CLASS* owner, const CondEditBlock& block,
                 cWndManager* manager);
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCreate(WPARAM wParam, LPARAM lParam) override;
    // After creation (id 0) and after a change of the control id.
    virtual void Refresh(WORD id) { (void)id; }
    // A push button other than OK and cancel.
    virtual void OnButton(WORD id) { (void)id; }

    cCheckedVector<CtrlBinding<CTRL_COMBO_CLASS<char>>> m_vCombos;
    cCheckedVector<CtrlBinding<CTRL_COMBO_CLASS<short>>> m_vShortCombos;
    cCheckedVector<CtrlBinding<CTRL_EDITVAL_CLASS<int>>> m_vValues;
    cCheckedVector<CtrlBinding<CTRL_CHECK_CLASS<unsigned char>>> m_vChecks;
    cCheckedVector<CtrlBinding<CTRL_BUTTON_CLASS>> m_vButtons;

protected:
    cEdCond& Cond() { return *m_Block.m_pCond; }
    CTRL_COMBO_CLASS<char>& Combo(WORD id) { return *FindCtrl(m_vCombos, id); }
    CTRL_COMBO_CLASS<short>& ShortCombo(WORD id) { return *FindCtrl(m_vShortCombos, id); }
    CTRL_EDITVAL_CLASS<int>& Value(WORD id) { return *FindCtrl(m_vValues, id); }
    // Binding helpers: each appends one binding of its class.
    void AddCombo(WORD id, uint8_t* value, const char* const* names, int first);
    void AddComboList(WORD id, uint8_t* value, cCheckedVector<std::string>* rows, int first);
    void AddShortCombo(WORD id, int16_t* value, cCheckedVector<std::string>* rows, const char* const* names, int first);
    void AddValue(WORD id, int32_t* value, int minimum, int maximum, WORD spinId);
    void AddButton(WORD id);
    // Renames the common (scope 0) or stage (scope 1) variable shown in the combo, next to the
    // button; the rows are rebuilt into `rows` and the combo keeps its value. A common name is
    // written at once when saveCommon is set. Variable 0: a beep only. 1 when renamed.
    int RenameVariable(WORD comboId, WORD buttonId, int scope, cCheckedVector<std::string>& rows, int saveCommon);
    // Every control is enabled (1) or disabled (0).
    void EnableIds(std::initializer_list<WORD> ids, int enable);
};

// Kinds 1 and 2: a common or stage variable compared with a number.
class cCondVarDlg : public cCondKindDlg {
public:
    cCondVarDlg(int scope, CTRL_CLASS* anchor, WND_CLASS* owner, const CondEditBlock& block, cWndManager* manager);
    void OnButton(WORD id) override;

    int m_nScope;  // 0 common (dialog 196, combo 1045), 1 stage (dialog 197, combo 1049)
    WORD m_wVarCombo;
    cCheckedVector<std::string> m_vVarRows;
};

// Kind 3: a character variable compared with a number.
class cCondCharaVarDlg : public cCondKindDlg {
public:
    cCondCharaVarDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CondEditBlock& block, cWndManager* manager);
};

// Kind 4: a status or variable compared with a constant, a random number, a status or a
// variable.
class cCondStatusDlg : public cCondKindDlg {
public:
    cCondStatusDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CondEditBlock& block, cWndManager* manager);
    void Refresh(WORD id) override;
    void OnButton(WORD id) override;
    void UpdateEnables();
    void UpdateLeftVarList();
    void UpdateRightVarList();
    void OnStatusChanged(WORD id);

    // The status chosen in 1401 the last time any status dialog looked; -1 none yet.
    static int s_nLastStatus;
    cCheckedVector<std::string> m_vSubjects;
    cCheckedVector<std::string> m_vLeftStatusRows;
    cCheckedVector<std::string> m_vRightStatusRows;
    cCheckedVector<std::string> m_vLeftVarRows;
    cCheckedVector<std::string> m_vRightVarRows;

private:
    void ShowVarRows(WORD comboId, int scope, cCheckedVector<std::string>& rows);
    const StatusEntry& LeftStatus();
};

// Kind 5: a state of a character or of the scrolling.
class cCondStatus2Dlg : public cCondKindDlg {
public:
    cCondStatus2Dlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CondEditBlock& block, cWndManager* manager);
    void Refresh(WORD id) override;
    void UpdateStateList();
    void UpdateValueList();

    cCheckedVector<std::string> m_vSubjects;
    cCheckedVector<std::string> m_vStateRows;
    cCheckedVector<std::string> m_vValueRows;

private:
    const StateFlagEntry& ChosenState();
};

// Kind 6: a facing or position state, true or not.
class cCondStatus3Dlg : public cCondKindDlg {
public:
    cCondStatus3Dlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CondEditBlock& block, cWndManager* manager);
    cCheckedVector<std::string> m_vSubjects;
};

// Kind 7: the distance to the hero or the target, in hbl.
class cCondDistanceDlg : public cCondKindDlg {
public:
    cCondDistanceDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CondEditBlock& block, cWndManager* manager);
};
