// The record lists of the behaviour page: the flows, their key conditions and their commands,
// bound with their limits, menus and row texts; the editing of one key condition or command
// through its dialog; and the editor-wide copy buffers of the four lists.
#pragma once

#include "common/CtrlBinding.h"
#include "editor/controls/ListCtrl.h"
#include "editor/flow/ConditionList.h"
#include "editor/flow/ListRecordEdit.h"
#include "records/EdFlow.h"

#include <string>

using FlowList = CTRL_LIST_CLASS<cEdFlow>;
using KeyCondList = CTRL_LIST_CLASS<cEdKeyCond>;
using CommandList = CTRL_LIST_CLASS<cEdCommand>;

enum : WORD {
    kFlowPageDialog = 201,
    kFlowListId = 1082,
    kFlowCondListId = 1086,
    kKeyCondListId = 1094,
    kCommandListId = 1095,
};

// "×%d %s %s": the number of commands, the group letter and the ID letter ("×3 - A").
void RenderFlowRow(std::string& out, int index, cEdFlow* flow);
void KeyCondRowText(std::string& out, int index, cEdKeyCond* keyCond);
// The command's one-line text with the names of the open project (the databases, both palettes
// and the variables).
void RenderCommandRow(std::string& out, int index, cEdCommand* command);

// What was cut or copied on a behaviour page, for the pages opened later while the editor runs:
// a page loads each buffer into its list when its window is created and stores the list's
// buffer back when it is destroyed. Never saved.
struct FlowClipboard {
    cCheckedVector<cEdFlow> m_vFlows;
    cCheckedVector<cEdCond> m_vConds;
    cCheckedVector<cEdKeyCond> m_vKeyConds;
    cCheckedVector<cEdCommand> m_vCommands;
};
extern FlowClipboard g_FlowClipboard;

// The flows: a copy of the bound flows with the current flow as the edit buffer; numbered rows,
// 1 to 999 flows, multiple selection, the blank row.
void BindFlowList(CtrlBinding<FlowList>& list, cCheckedVector<cEdFlow>& bound, cCheckedVector<cEdFlow>& working,
                  cEdFlow& current);
// The current flow's key conditions (0 to 99) and commands (0 to 999), edited in place.
void BindKeyCondList(CtrlBinding<KeyCondList>& list, cCheckedVector<cEdKeyCond>& keyConds);
void BindCommandList(CtrlBinding<CommandList>& list, cCheckedVector<cEdCommand>& commands);
// After AddCtrl: the flows' table 108 and menu 115 (insert and delete), and the seven explicit
// ids of the key-condition (109, 117), condition (110, 116) and command (112, 177) lists.
void SetFlowPageMenus(FlowList& flows, ConditionList& conds, KeyCondList& keyConds, CommandList& commands);

// The key-condition dialog (204) over the current key condition, centred over the list when
// anchored; inserting anchors it.
int EditKeyCond(KeyCondList& list, DLG_CLASS*& slot, cWndManager* manager, int anchored);
int InsertKeyCond(KeyCondList& list, DLG_CLASS*& slot, cWndManager* manager);
// The command palette (205) over the current command: an existing command opens centred over
// the list and goes straight to its kind's dialog; a new one opens the palette at the list's
// top-left corner.
int EditCommand(CommandList& list, DLG_CLASS*& slot, cWndManager* manager);
int InsertCommand(CommandList& list, DLG_CLASS*& slot, cWndManager* manager);
