// Look-up of an item entry in the common or the running stage's palette.
#include "game/records/ItemEntry.h"

#include "game/records/GameGlobals.h"

cEdItem* GetItemEntry(uint8_t kind, int16_t number)
{
    cCheckedVector<cEdItem>* list = nullptr;
    if (kind == 1)
        list = &g_CommonPalette.m_vItemPalette;
    else if (kind == 2)
        list = &g_StageLoadBuffer.m_vItemPalette;
    if (!list)
        return nullptr;
    const size_t index = static_cast<uint16_t>(number);
    return index < list->size() ? &(*list)[index] : nullptr;
}
