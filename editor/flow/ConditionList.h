// The condition lists of the entry editors and the behaviour page: their binding, menus and the
// editing of one condition through the condition palette.
#pragma once

#include "common/CtrlBinding.h"
#include "editor/controls/ListCtrl.h"
#include "editor/flow/CondDialogs.h"
#include "records/EdCond.h"

// The owners of a condition list, which differ in list id and menus.
enum CondListOwner {
    kCondListBlock = 0,      // block editor (dialog 137)
    kCondListChara = 1,      // character page 1 (dialog 140)
    kCondListBehaviour = 2,  // behaviour page (dialog 201): a flow's basic conditions
    kCondListItem = 3,       // item page 1 (dialog 202)
};

using ConditionList = CTRL_LIST_CLASS<cEdCond>;

// Binds the list to the conditions, edited in place: multiple selection, rows by RenderCondRow,
// 0 to 99 conditions and the blank row.
void BindCondList(CtrlBinding<ConditionList>& list, int owner, cCheckedVector<cEdCond>& conditions);
// After AddCtrl: the owner's accelerator table and popup menu with cut, copy, paste and delete.
void SetCondListMenus(ConditionList& list, int owner);

// Edits the current condition: an existing one in its kind's dialog, a new one (block.m_bNew)
// through the palette first. The other windows of the manager are hidden or disabled meanwhile
// as hideMode says (CTRL_LISTBASE_CLASS); the palette lives in the slot while it runs. Gives the
// palette's result (non-zero: confirmed, the rows refilled); 0 with no current condition.
// block.m_pCond is set here to the current record.
int EditCondition(ConditionList& list, DLG_CLASS*& slot, CondEditBlock block, cWndManager* manager, int hideMode,
                  int anchored);
// Inserts a default condition at the current row and edits it through the palette; a result of 0
// removes it again. A full list beeps and gives 0.
int InsertCondition(ConditionList& list, DLG_CLASS*& slot, int distanceAllowed, cWndManager* manager, int hideMode,
                    int anchored);
