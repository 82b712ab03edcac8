// The item command palette (dialog 216), which the effect list of an item sheet opens to choose
// the kind of a new item command or to reach the dialog of an existing one, and the flow-change
// dialog (217) of item command 1, which runs the behaviour page over the command's flows.
#pragma once

#include "editor/flow/CmdDialogs.h"

enum : WORD {
    kItemCmdPaletteDialog = 216,
    kItemFlowChangeDialog = 217,
    kItemCmdKinds = 21,  // entries 22..45 are buttons of the resource without a kind
};

// Kind dialog id of item command kind k (0 outside 1..21): 217 for the flow change, else the
// dialog of character kind k + 15.
WORD ItemCmdKindDialogId(int kind);

// The palette: one button per item command kind, the others hidden. An existing command skips it
// and opens its kind's dialog at once. A kind button makes the command an item command of that
// kind, runs the kind's dialog and ends the palette with its result; closing ends it with 0.
// Modal; built and deleted by the item effect list, which anchors it.
class cItemCmdPaletteDlg : public cSingletonDlg<cItemCmdPaletteDlg> {
public:
    cItemCmdPaletteDlg(CTRL_CLASS* anchor, int center, WND_CLASS* owner, const CommandEditBlock& block,
                       cWndManager* manager);
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCreate(WPARAM wParam, LPARAM lParam) override;

    CommandEditBlock m_Block;
    CmdPaletteButton m_Buttons[kCmdPaletteEntries];
    DLG_CLASS* m_lpKindDlg[kItemCmdKinds + 1] = {};  // the kind dialog while it runs
    cCheckedVector<CtrlBinding<CTRL_BUTTON_CLASS>> m_vButtons;  // binding i for entry i + 1
};

// Runs the dialog of item command kind 1..21 over the palette's command, anchored at the
// palette's anchor (the effect list). 1 after OK; 0 after cancel, closing, for a kind without a
// dialog, or while no item sheet is open (the command is then not confirmed).
int OpenItemCommandKindDialog(int kind, cItemCmdPaletteDlg& palette);

// Item command 1: add flows to the taker, change its flows of one ID, or delete flows by ID.
// "フローの設定" runs the behaviour page modally over a copy of the command's flows (one default
// flow when it has none); the copy becomes the command's only with this dialog's OK.
class cItemFlowChangeDlg : public cCmdDlg {
public:
    enum Operation { kAdd = 0, kChange = 1, kDelete = 2 };

    cItemFlowChangeDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block, cWndManager* manager);
    void OnCreate(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCtrlChanged(WORD id) override;
    void OnStored() override;

    cCheckedVector<cEdFlow> m_vFlows;  // the flows being edited

private:
    void EditFlows();
};
