// The behaviour page's record lists and the editing of key conditions and commands.
#include "editor/flow/FlowLists.h"

#include "editor/app/EditorGlobals.h"
#include "editor/flow/CmdDialogs.h"
#include "editor/flow/CommandTexts.h"
#include "editor/flow/CondRowTexts.h"
#include "editor/flow/KeyCondDlg.h"
#include "records/FlowNames.h"

#include <new>

// Supplies the row texts, bindings, menus and edit calls that the behaviour page uses for its
// flow, key condition and command lists. The row texts come from callbacks handed over when a list
// is bound. Editing and inserting share one runner per record type, which wraps the record in an
// edit block and lets EditListRecord open the dialog over it. An insertion passes that same runner
// to InsertListRecord as its callback.
FlowClipboard g_FlowClipboard;

namespace {
// Valid indexes are 0 to 26, so a table passed here needs 27 entries. A value of 27 or a negative
// one gives the question mark instead of reading outside the table.
const char* Letter(const char* const* letters, int value)
{
    return value >= 0 && value <= 26 ? letters[value] : "？";
}
}

void RenderFlowRow(std::string& out, int, cEdFlow* flow)
{
    out = "×" + std::to_string(flow->m_vCommands.size()) + " " + Letter(FlowGroupLetters, flow->m_cGroup) + " " +
          Letter(FlowIdLetters, flow->m_cId);
}

void KeyCondRowText(std::string& out, int, cEdKeyCond* keyCond)
{
    RenderKeyCondRow(out, *keyCond);
}

void RenderCommandRow(std::string& out, int, cEdCommand* command)
{
    // The name sources are gathered anew for each row, so the text follows the stage, palettes and
    // variables loaded at that moment.
    CommandTextNames names;
    names.m_pDatabase = &g_Database;
    names.m_commonPalette = g_CommonPalette.PaletteListsOf();
    names.m_stagePalette = g_Stage.PaletteListsOf();
    names.m_pCommonVars = &g_GValInfo;
    names.m_pStageVars = &g_Stage.m_vValInfos;
    out.clear();
    RenderCommandText(out, *command, names);
}

void BindFlowList(CtrlBinding<FlowList>& list, cCheckedVector<cEdFlow>& bound, cCheckedVector<cEdFlow>& working,
                  cEdFlow& current)
{
    list.m_Param.Set(kFlowListId, &bound, &working, &current, 1, &RenderFlowRow, 1, 1, 999, 0, 1, 0);
}

void BindKeyCondList(CtrlBinding<KeyCondList>& list, cCheckedVector<cEdKeyCond>& keyConds)
{
    // With no bound vector and no edit buffer the list works on keyConds itself, which must
    // therefore outlive the binding.
    list.m_Param.Set(kKeyCondListId, nullptr, &keyConds, nullptr, 1, &KeyCondRowText, 0, 0, 99, 0, 1, 0);
}

void BindCommandList(CtrlBinding<CommandList>& list, cCheckedVector<cEdCommand>& commands)
{
    list.m_Param.Set(kCommandListId, nullptr, &commands, nullptr, 1, &RenderCommandRow, 0, 0, 999, 0, 1, 0);
}

void SetFlowPageMenus(FlowList& flows, ConditionList& conds, KeyCondList& keyConds, CommandList& commands)
{
    flows.SetMenus(kItemListMenus);
    SetCondListMenus(conds, kCondListBehaviour);
    // Ctrl+I (40036, 40101) is the page's insert, which opens the editor on the new record; a
    // modal page hears it only through the lists' own keys.
    keyConds.SetAccelerators(109, 40029, 40022, 40027, 0, 40036, 0, 40037);
    // The popup insert ids, 40111 here and 40119 for commands, are not handed to the lists;
    // cFlowPage::OnCommand catches them and opens the editor.
    keyConds.SetPopupMenu(117, 40108, 40109, 40110, 0, 0, 0, 40112);
    commands.SetAccelerators(112, 40098, 40091, 40096, 0, 40101, 0, 40102);
    commands.SetPopupMenu(177, 40115, 40116, 40117, 0, 0, 0, 40120);
}

namespace {
int RunKeyCondDialog(KeyCondList& list, DLG_CLASS*& slot, cWndManager* manager, int isNew, int anchored)
{
    return EditListRecord(list, slot, manager, CTRL_LISTBASE_CLASS::kHideNone, [&](cEdKeyCond& record) -> DLG_CLASS* {
        KeyCondEditBlock block;
        block.m_pKeyCond = &record;
        block.m_bNew = isNew;
        return new (std::nothrow) cKeyCondDlg(anchored ? &list : nullptr, anchored, list.m_lpDlg, block, manager);
    });
}

int RunCommandPalette(CommandList& list, DLG_CLASS*& slot, cWndManager* manager, int isNew)
{
    return EditListRecord(list, slot, manager, CTRL_LISTBASE_CLASS::kHideNone, [&](cEdCommand& record) -> DLG_CLASS* {
        CommandEditBlock block;
        block.m_pCommand = &record;
        block.m_bNew = isNew;
        return new (std::nothrow) cCmdPaletteDlg(&list, isNew ? 0 : 1, list.m_lpDlg, block, manager);
    });
}
} // namespace

int EditKeyCond(KeyCondList& list, DLG_CLASS*& slot, cWndManager* manager, int anchored)
{
    return RunKeyCondDialog(list, slot, manager, 0, anchored);
}

int InsertKeyCond(KeyCondList& list, DLG_CLASS*& slot, cWndManager* manager)
{
    return InsertListRecord(list, [&] { return RunKeyCondDialog(list, slot, manager, 1, 1); });
}

int EditCommand(CommandList& list, DLG_CLASS*& slot, cWndManager* manager)
{
    return RunCommandPalette(list, slot, manager, 0);
}

int InsertCommand(CommandList& list, DLG_CLASS*& slot, cWndManager* manager)
{
    // Without a selected row no palette opens and nothing is inserted; the caller gets 0.
    if (list.GetCurSel() == -1)
        return 0;
    return InsertListRecord(list, [&] { return RunCommandPalette(list, slot, manager, 1); });
}
