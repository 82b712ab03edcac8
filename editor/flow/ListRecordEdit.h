// Editing one record of a record list in a modal dialog built over it, and inserting a record
// through that dialog: the steps the condition, key-condition and command lists share.
#pragma once

#include "common/MessageBoxes.h"
#include "editor/controls/ListCtrl.h"

// Edits the current record of a list in the dialog that `make` builds over it (null when it
// cannot be built: reported as out of memory). The other windows of the manager are hidden or
// disabled meanwhile as hideMode says; the dialog lives in the slot while it runs. Gives the
// dialog's result, non-zero when confirmed; 0 with no current record. A confirmed dialog refills
// the rows keeping the selection (a row may show more than the record: a variable renamed in the
// dialog); when it changed the record it tells the list's dialog that records changed
// (ChangedData). A dialog cancelled, or confirmed with the record left equal to what it was
// (Equals of the record type), changed no value: the list's dialog is told (ChangedNothing).
template <typename T, typename Make>
int EditListRecord(CTRL_LIST_CLASS<T>& list, DLG_CLASS*& slot, cWndManager* manager, int hideMode, Make make)
{
    int index = list.GetCurIndex();
    if (index == -1) {
        list.ChangedNothing();
        return 0;
    }
    list.m_nLastOp = kListEdit;
    CTRL_LISTBASE_CLASS::HideOthers(manager, hideMode, 0);
    T& record = list.m_pWork->At(index);
    T before = record;
    slot = make(record);
    int result = 0;
    if (!slot) {
        OutOfMemory();
    } else {
        result = slot->DoModal(0);
        DeleteDialog(slot);
    }
    if (result) {
        list.Refill();
        list.RestoreSel();
    }
    if (result && !Equals(before, record))
        list.ChangedData();
    else
        list.ChangedNothing();
    CTRL_LISTBASE_CLASS::HideOthers(manager, hideMode, 1);
    return result;
}

// Inserts a default record at the current row and runs `edit` (an EditListRecord over it): OK
// makes the row after it current, so that repeated inserts go on downward; 0 removes it again. A
// full list beeps and gives 0; either way the list's dialog is told whether records changed.
template <typename T, typename Edit>
int InsertListRecord(CTRL_LIST_CLASS<T>& list, Edit edit)
{
    if (!list.InsertNew()) {
        list.ChangedNothing();
        return 0;
    }
    int result = edit();
    if (result) {
        list.SelectNext(1);
        list.ChangedData();
    } else {
        list.Delete(list.m_nCurRow, 1);
        list.ChangedNothing();
    }
    list.m_nLastOp = kListInsert;
    return result ? 1 : 0;
}
