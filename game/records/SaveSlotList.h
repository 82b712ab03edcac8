// The list of story save slots that the continue and save menus show.
#pragma once

#include "base/CheckedVector.h"

struct DDSURFACEDATA;
class cSaveSlotInfo;

// A window box of font 1 at (x, y), 320 dots wide and 16 × rows high; per row r (y + 16 × r): a
// separating line in palette colour 240 under every row but the last, then, while first + r is a
// slot of the list, its number (first + r + 1) at x + 16 and its date (FormatSlotDate) at x + 64.
void DrawSaveSlotList(DDSURFACEDATA* target, int x, int y, cCheckedVector<cSaveSlotInfo>& slots, int first,
                      int rows);
// The date line of a slot that exists, drawn with font 1 at (x, y); nothing for an empty slot.
void FormatSlotDate(const cSaveSlotInfo& info, DDSURFACEDATA* target, int x, int y);
