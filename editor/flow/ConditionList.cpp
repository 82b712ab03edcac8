// Condition lists and the editing of a condition.
#include "editor/flow/ConditionList.h"

#include "common/MessageBoxes.h"
#include "editor/flow/CondEditorNames.h"
#include "editor/flow/ListRecordEdit.h"

#include <new>

namespace {
// The resource ids in which the condition lists of the four owners differ. BindCondList takes the
// list id from here, and SetCondListMenus the accelerator table, the popup menu and their
// commands. The popup commands are cut, copy, paste and delete, in that order.
struct CondListSpec {
    WORD m_wListId;
    int m_nAccelTable;
    int m_nPopupMenu;
    WORD m_wCmd[5];    // cut, copy, paste, insert (0: none), delete
    WORD m_wPopup[4];
};

// SpecOf indexes this table by owner, so the entries must stay in the order of CondListOwner.
const CondListSpec kSpecs[4] = {
    {1044, 108, 115, {40009, 40001, 40007, 0, 40032}, {40038, 40039, 40040, 40043}},
    {1044, 108, 115, {40009, 40001, 40007, 0, 40032}, {40038, 40039, 40040, 40043}},
    // The behaviour page's Ctrl+I opens the palette on a new condition: the page's own command.
    {1086, 110, 116, {40019, 40012, 40017, 40034, 40035}, {40103, 40104, 40105, 40107}},
    {1044, 108, 115, {40009, 40001, 40007, 0, 40032}, {40038, 40039, 40040, 40043}},
};

// An owner outside 0 to 3 gets the block editor's entry instead of reading past the table.
const CondListSpec& SpecOf(int owner) { return kSpecs[owner >= 0 && owner < 4 ? owner : 0]; }
}

void BindCondList(CtrlBinding<ConditionList>& list, int owner, cCheckedVector<cEdCond>& conditions)
{
    list.m_Param.Set(SpecOf(owner).m_wListId, nullptr, &conditions, nullptr, 1, &RenderCondRow, 0, 0, 99, 0, 1, 0);
}

void SetCondListMenus(ConditionList& list, int owner)
{
    const CondListSpec& s = SpecOf(owner);
    // Only the behaviour page has a non-zero insert command; the other owners pass 0 in that
    // place.
    list.SetAccelerators(s.m_nAccelTable, s.m_wCmd[0], s.m_wCmd[1], s.m_wCmd[2], 0, s.m_wCmd[3], 0, s.m_wCmd[4]);
    list.SetPopupMenu(s.m_nPopupMenu, s.m_wPopup[0], s.m_wPopup[1], s.m_wPopup[2], 0, 0, 0, s.m_wPopup[3]);
}

int EditCondition(ConditionList& list, DLG_CLASS*& slot, CondEditBlock block, cWndManager* manager, int hideMode,
                  int anchored)
{
    // The record is known only once EditListRecord calls the lambda, so m_pCond is filled in
    // there, in this function's own copy of the block. The condition is edited inside the list's
    // vector, so the vector must not grow or shrink while the palette runs.
    return EditListRecord(list, slot, manager, hideMode, [&](cEdCond& record) -> DLG_CLASS* {
        block.m_pCond = &record;
        return new (std::nothrow)
            cCondPaletteDlg(anchored ? &list : nullptr, anchored ? 1 : 0, list.m_lpDlg, block, manager);
    });
}

int InsertCondition(ConditionList& list, DLG_CLASS*& slot, int distanceAllowed, cWndManager* manager, int hideMode,
                    int anchored)
{
    // m_pCond stays null here because EditCondition sets it. The palette's result passes through
    // the lambda to InsertListRecord, which uses it to keep or remove the new row.
    CondEditBlock block;
    block.m_bNew = 1;
    block.m_bDistanceAllowed = distanceAllowed;
    return InsertListRecord(list, [&] { return EditCondition(list, slot, block, manager, hideMode, anchored); });
}
