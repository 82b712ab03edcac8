// The item entry that a block or a shot carries, by palette kind and number.
#pragma once

#include <cstdint>

class cEdItem;

// Kind 1: entry `number` of g_CommonPalette's item list; kind 2: of the running stage's item
// palette (g_StageLoadBuffer). Null for any other kind and for a number, taken as unsigned, not
// below the list's length (so a negative number too). The pointer stays valid while the palette
// is unchanged.
cEdItem* GetItemEntry(uint8_t kind, int16_t number);
