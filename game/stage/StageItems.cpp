// Building the placed and summoned items of a stage.
#include "game/stage/StageItems.h"

#include "game/flow/ItemObject.h"

namespace {

// Turns an item record into a live stage item, shifted by the record's offset, and admits it to
// the list; a refused item leaves list and serial counter unchanged.
constexpr int kStageMode = 2;   // clamps into the whole grid

}  // namespace

int CreatePlacedItem(cCheckedList<cItemObject>& list, int column, int row, int& serial, cEdItem& record)
{
    cItemObject item;
    item.Setup(serial, &record, 0);
    item.PlaceAtCell(column, row);
    item.m_dX += record.m_sOffsetX;
    item.m_dY += record.m_sOffsetY;
    // Edges are inclusive: left 100 and width 32 give right 131.
    item.m_dRight = item.m_dX + item.m_nWidth - 1;
    item.m_dBottom = item.m_dY + item.m_nHeight - 1;
    return AdmitItem(list, item, 0, serial);
}

int AdmitItem(cCheckedList<cItemObject>& list, cItemObject& item, int padded, int& serial)
{
    if (!item.IsInsideStage(padded))
        return 0;
    item.ClampX(kStageMode);
    item.ClampY(kStageMode);
    list.push_back(item);
    list.back().UpdateScreenRect();
    ++serial;
    return 1;
}
