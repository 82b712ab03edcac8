// The stage's builder of its placed items.
#pragma once

#include "base/CheckedVector.h"

class cEdItem;
class cItemObject;

// Builds the item of one placed item record at stage cell (column, row) with the next serial id,
// shifted by the record's "初期位置のズレX/Y" (dots). An item inside the stage is appended to
// the list with its screen rectangle and the serial counter grows (1); one shifted out of the
// stage is discarded (0). A 巨大化 of 0 in the record is set to 1 there. Stage thread only.
int CreatePlacedItem(cCheckedList<cItemObject>& list, int column, int row, int& serial, cEdItem& record);
// Files a built item whose position is set: refused (0) unless it lies inside the stage (padded:
// the padded grid); else clamped into the padded grid, appended with its screen rectangle, and
// the serial counter grows (1).
int AdmitItem(cCheckedList<cItemObject>& list, cItemObject& item, int padded, int& serial);
