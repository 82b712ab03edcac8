// The dialogs of command kinds 22 (status operation), 23 (state switch) and 24 (item gift).
// They do not look at the command's family: item commands of these kinds open them alike.
#pragma once

#include "editor/flow/FlowControlCmdDialogs.h"

#include <string>

enum : WORD {
    kCmdStatusOpDialog = 215,
    kCmdStatusOp2Dialog = 266,
    kCmdGetItemDialog = 268,
};

// The int parameter slots of kinds 22 to 24.
enum StatusOpParam {
    STATUSOP_LEFT_TYPE = 0,          // 0 a status, 1 a variable
    STATUSOP_LEFT_VAR_KIND = 1,      // VarScope
    STATUSOP_LEFT_VAR = 2,           // from 1: a common or stage variable, or character variable 1..8
    STATUSOP_LEFT_SUBJECT = 3,       // 0 self, 1 target, 2 system
    STATUSOP_LEFT_STATUS = 4,        // CharaStatus (subjects 0, 1) or SystemStatus (2)
    STATUSOP_OPERATOR = 5,           // CalcOp
    STATUSOP_OPERAND_TYPE = 6,       // 0 constant, 1 random, 2 status, 3 variable
    STATUSOP_CONSTANT = 7,
    STATUSOP_RANDOM_MIN = 8,
    STATUSOP_RANDOM_MAX = 9,
    STATUSOP_OPERAND_VAR_KIND = 10,
    STATUSOP_OPERAND_VAR = 11,
    STATUSOP_OPERAND_SUBJECT = 12,
    STATUSOP_OPERAND_STATUS = 13,
    STATUSOP_PERCENT = 14,
    STATUSOP_CALC_MODE = 15,         // CalcMode
    STATUSOP_SHOW_BAR = 16,
    STATUSOP_SKIP_IF_INVINCIBLE = 17,
};
enum StatusOp2Param { STATUSOP2_SUBJECT = 0, STATUSOP2_FLAG = 1, STATUSOP2_VALUE = 2 };
enum GetItemParam { GETITEM_PALETTE = 0, GETITEM_ITEM = 1 };

// Kind 22: a status of a subject or a variable, an operator and a constant, a random number, a
// status or a variable. The operand edits take the operand range of the left status; HP and SP
// have a calculation mode and a bar instead of "％で指定".
class cCmdStatusOpDlg : public cCmdSlotDlg {
public:
    cCmdStatusOpDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block, cWndManager* manager);
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCtrlChanged(WORD id) override;
    void OnStatusChanged(WORD id);
    void UpdateLeftVarCombo();
    void UpdateOperandVarCombo();

    // The left status the operand ranges were last fitted to, by any status dialog; -1 none yet.
    static int16_t s_sLastLeftStatus;
    cCheckedVector<std::string> m_vLeftStatusRows;
    cCheckedVector<std::string> m_vOperandStatusRows;
    cCheckedVector<std::string> m_vLeftVarRows;
    cCheckedVector<std::string> m_vOperandVarRows;

private:
    struct VarSide {
        WORD kind;        // 11175 or 11177
        int statusKind;   // the row of `kind` that names a status
        int varKind;      // the row that names a variable
        WORD subject, status, scope, combo, button;
        cCheckedVector<std::string>* rows;
    };
    void UpdateVarCombo(const VarSide& side);
    VarSide LeftSide();
    VarSide OperandSide();
};

// Kind 23: a state of a subject ("消滅" … "オートスクロールとシンクロ", or the system's scrolling)
// set to one of its values.
class cCmdStatusOp2Dlg : public cCmdSlotDlg {
public:
    cCmdStatusOp2Dlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block, cWndManager* manager);
    void OnCtrlChanged(WORD id) override;
    void UpdateValueCombo();

    cCheckedVector<std::string> m_vStateRows;
    cCheckedVector<std::string> m_vValueRows;
};

// Kind 24: the user takes an item of the common or the stage palette (only the common one
// while a common-palette entry is edited). The note on flow changes shows only where the
// command belongs to a flow.
class cCmdGetItemDlg : public cCmdSlotDlg {
public:
    cCmdGetItemDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block, cWndManager* manager);
    void OnCreate(WPARAM wParam, LPARAM lParam) override;
    void OnCtrlChanged(WORD id) override;

    cCheckedVector<std::string> m_vPaletteRows;
    cCheckedVector<std::string> m_vItemRows;
};
