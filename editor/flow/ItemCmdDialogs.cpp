// The item command palette and the flow-change dialog.
#include "editor/flow/ItemCmdDialogs.h"

#include "editor/app/EntryEditState.h"
#include "editor/flow/FlowPage.h"
#include "records/CommandNames.h"
#include "records/EdFlow.h"

#include <new>

namespace {
// Lets the user choose the kind of an item command and edit it through modal dialogs run one
// inside another. A click on a palette button writes the family and kind into the command, opens
// that kind's dialog over the same command and ends the palette with its result. Kind 1 has its
// own dialog here; the other kinds borrow the character command dialogs, shifted by
// kItemKindOffset. The flow-change dialog keeps a copy of the command's flows and passes it to the
// behaviour page through the global g_ItemFlowEdit.
enum : WORD { kOperationCombo = 1178, kFlowIdCombo = 1096, kFlowsButton = 1179 };
constexpr int kOperationParam = 0;
constexpr int kFlowIdParam = 1;
} // namespace

WORD ItemCmdKindDialogId(int kind)
{
    if (kind == ITEMCMD_FLOW_CHANGE)
        return kItemFlowChangeDialog;
    // Kind 2 gives the dialog of character kind 17; kinds 0 and 22 give 0, which
    // OpenItemCommandKindDialog takes as nothing to open.
    return kind > ITEMCMD_FLOW_CHANGE && kind <= kItemCmdKinds ? CmdKindDialogId(kind + kItemKindOffset) : 0;
}

// ---- palette ----

cItemCmdPaletteDlg::cItemCmdPaletteDlg(CTRL_CLASS* anchor, int center, WND_CLASS* owner,
                                       const CommandEditBlock& block, cWndManager* manager)
    : cSingletonDlg(anchor, center, kItemCmdPaletteDialog, owner, manager), m_Block(block)
{
    for (int entry = 1; entry < kCmdPaletteEntries; ++entry) {
        // The test also guards the index: m_lpKindDlg has slots 0..21 only, while the entries run
        // on to the end of the palette.
        const bool kind = entry <= kItemCmdKinds;
        m_Buttons[entry].Set(CmdPaletteButtonId(entry), ItemCmdKindDialogId(entry), kind ? &m_lpKindDlg[entry] : nullptr,
                             entry, kind ? 1 : 0);
        m_vButtons.push_back(CtrlBinding<CTRL_BUTTON_CLASS>());
        m_vButtons.back().m_Param.Set(m_Buttons[entry].m_wButtonId);
    }
}

void cItemCmdPaletteDlg::OnCreate(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnCreate(wParam, lParam);
    AddCtrls(m_vButtons);
    for (int entry = 1; entry < kCmdPaletteEntries; ++entry) {
        HWND button = GetDlgItem(m_hWnd, m_Buttons[entry].m_wButtonId);
        if (m_Buttons[entry].m_bShown)
            SetWindowTextA(button, ItemCommandKindNames[entry].name);
        else
            ShowWindow(button, SW_HIDE);
    }
    DataToCtrlAll();
    m_bInitialized = 1;
    const int kind = m_Block.m_pCommand->m_cKind;
    // SendMessageA is synchronous, so the kind dialog runs to its end and End is called before
    // OnCreate returns.
    if (!m_Block.m_bNew && kind >= 1 && kind <= kItemCmdKinds)
        SendMessageA(m_hWnd, WM_COMMAND, MAKEWPARAM(m_Buttons[kind].m_wButtonId, BN_CLICKED), 0);
}

void cItemCmdPaletteDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnCommand(wParam, lParam);
    if (HIWORD(wParam) != BN_CLICKED)
        return;
    for (int entry = 1; entry <= kItemCmdKinds; ++entry) {
        if (LOWORD(wParam) != m_Buttons[entry].m_wButtonId)
            continue;
        m_Block.m_pCommand->m_cFamily = 1;
        m_Block.m_pCommand->m_cKind = uint8_t(entry);
        End(OpenItemCommandKindDialog(entry, *this));
        return;
    }
}

int OpenItemCommandKindDialog(int kind, cItemCmdPaletteDlg& palette)
{
    // Tested before the launch, because LaunchKindDialog reports a null dialog as out of memory.
    if (!g_lpCurItemSheet || !ItemCmdKindDialogId(kind))
        return 0;
    CTRL_CLASS* anchor = palette.m_lpAnchorCtrl;
    return LaunchKindDialog(palette.m_lpKindDlg[kind], [&]() -> DLG_CLASS* {
        if (kind == ITEMCMD_FLOW_CHANGE)
            return new (std::nothrow) cItemFlowChangeDlg(anchor, &palette, palette.m_Block, palette.m_lpWndManager);
        return MakeCommandKindDialog(kind + kItemKindOffset, anchor, &palette, palette.m_Block, palette.m_lpWndManager);
    });
}

// ---- flow change ----

cItemFlowChangeDlg::cItemFlowChangeDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block,
                                       cWndManager* manager)
    : cCmdDlg(kItemFlowChangeDialog, anchor, owner, block, manager), m_vFlows(Command().m_vFlows)
{
    AddNameCombo(kOperationCombo, Param(kOperationParam), FlowChangeOpNames);
    AddNameCombo(kFlowIdCombo, Param(kFlowIdParam), FlowChangeIdNames);
    AddButton(kFlowsButton);
}

void cItemFlowChangeDlg::OnCreate(WPARAM wParam, LPARAM lParam)
{
    cCmdDlg::OnCreate(wParam, lParam);
    SetWindowTextA(m_hWnd, ItemCommandKindNames[ITEMCMD_FLOW_CHANGE].name);
}

void cItemFlowChangeDlg::OnCtrlChanged(WORD)
{
    // Adding needs no ID and deleting needs no flow contents; a change needs both, so both
    // controls stay enabled.
    const int operation = Row(kOperationCombo);
    EnableId(kFlowIdCombo, operation != kAdd);
    EnableId(kFlowsButton, operation != kDelete);
}

void cItemFlowChangeDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    cCmdDlg::OnCommand(wParam, lParam);
    if (LOWORD(wParam) == kFlowsButton && HIWORD(wParam) == BN_CLICKED && m_bInitialized)
        EditFlows();
}

// The flows belong to no control of this dialog, so they are copied into the command by hand.
void cItemFlowChangeDlg::OnStored() { Command().m_vFlows = m_vFlows; }

void cItemFlowChangeDlg::EditFlows()
{
    if (m_vFlows.empty())
        m_vFlows.push_back(cEdFlow());
    // The page finds its flows through this global, so it is filled before the page is built. Both
    // ways out reset it, and only after the page is deleted, so that it never keeps pointing into
    // a closed dialog.
    g_ItemFlowEdit.m_pFlows = &m_vFlows;
    g_ItemFlowEdit.m_nOperation = Row(kOperationCombo);
    g_ItemFlowEdit.m_nFlowId = Row(kFlowIdCombo);
    cFlowPage* page = new (std::nothrow) cFlowPage(this, 1, m_lpWndManager, kFlowPageItem);
    if (!page) {
        g_ItemFlowEdit = ItemFlowEditContext();
        OutOfMemory();
        return;
    }
    EnableWindow(m_hWnd, FALSE);
    page->DoModal(0);
    delete page;
    g_ItemFlowEdit = ItemFlowEditContext();
    EnableWindow(m_hWnd, TRUE);
}
