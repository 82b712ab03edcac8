// The pictures of the Bmp_CharaExc database: each bitmap as stored and mirrored.
#include "editor/app/CharaExcBitmaps.h"

int LoadCharaExcBitmaps(cCheckedVector<cDib>& pictures, cCheckedVector<cEdBmpCharaExc>& entries)
{
    cCheckedVector<cDib>(entries.size() * 2).swap(pictures);
    return 1;
}
