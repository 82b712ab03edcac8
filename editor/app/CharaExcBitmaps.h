// The pictures of the Bmp_CharaExc database: each bitmap as stored and mirrored.
#pragma once

#include "base/CheckedVector.h"
#include "common/Dib.h"
#include "records/BitmapRecords.h"

// Width in dots of one character cell; a giant character's cell is that times its giant size.
constexpr int kCharaCellWidth = 32;

// Releases every picture, then gives pictures two slots per entry: slot 2i holds entry i's
// bitmap (8 bits, with mask), slot 2i + 1 the same with each character cell mirrored
// left-right. Entry 0 (none) and entries without a file keep empty slots. The first file that
// does not load is reported in an error box and gives 0 (later slots stay empty); else 1.
int LoadCharaExcBitmaps(cCheckedVector<cDib>& pictures, cCheckedVector<cEdBmpCharaExc>& entries);
