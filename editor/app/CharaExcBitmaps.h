// The pictures of the Bmp_CharaExc database: each bitmap as stored and mirrored.
#pragma once

#include "common/CheckedVector.h"
#include "common/Dib.h"
#include "records/BitmapRecords.h"

int LoadCharaExcBitmaps(cCheckedVector<cDib>& pictures, cCheckedVector<cEdBmpCharaExc>& entries);
