// The item entry of a block or shot: the common palette, the running stage's palette, and every
// number or kind that names no entry.
#include "game/records/ItemEntry.h"

#include "game/records/GameGlobals.h"

#include <doctest/doctest.h>

TEST_CASE("item entries by palette kind and number")
{
    g_CommonPalette.m_vItemPalette.resize(3);
    g_StageLoadBuffer.m_vItemPalette.resize(2);
    struct Case {
        const char* name;
        uint8_t kind;
        int16_t number;
        cEdItem* want;
    };
    const Case cases[] = {
        {"the first stage item", 2, 0, &g_StageLoadBuffer.m_vItemPalette[0]},
        {"the last stage item", 2, 1, &g_StageLoadBuffer.m_vItemPalette[1]},
        {"the stage palette's length", 2, 2, nullptr},
        {"a common item", 1, 2, &g_CommonPalette.m_vItemPalette[2]},
        {"the common palette's length", 1, 3, nullptr},
        {"a negative number", 1, -1, nullptr},
        {"the lowest number", 1, -32768, nullptr},
        {"kind 0", 0, 0, nullptr},
        {"kind 3", 3, 0, nullptr},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        CHECK(GetItemEntry(c.kind, c.number) == c.want);
    }
    g_CommonPalette.m_vItemPalette.resize(1);
    g_StageLoadBuffer.m_vItemPalette.resize(1);
}
