// The pictures of the Bmp_CharaExc database: each bitmap as stored and mirrored.
#include "editor/app/CharaExcBitmaps.h"

#include "common/MessageBoxes.h"

#include <cstdint>

namespace {

// A damaged giant size must not overflow: a cell wider than any picture mirrors nothing.
int MirrorWidthOf(const cEdBmpCharaExc& entry)
{
    if (!entry.m_bGiant)
        return kCharaCellWidth;
    const int64_t width = int64_t(kCharaCellWidth) * entry.m_nGiantScale;
    return width > INT32_MAX ? INT32_MAX : int(width);
}

bool LoadEntry(cDib& stored, cDib& mirrored, const cEdBmpCharaExc& entry)
{
    const char* path = entry.m_strPath.c_str();
    return stored.LoadBmp(path, true, 0, 0, 8, 0, 0) && mirrored.LoadBmp(path, true, MirrorWidthOf(entry), 0, 8, 0, 0);
}

} // namespace

int LoadCharaExcBitmaps(cCheckedVector<cDib>& pictures, cCheckedVector<cEdBmpCharaExc>& entries)
{
    for (cDib& picture : pictures)
        picture.Release();
    // cDib cannot be copied or moved, so the vector is replaced rather than resized.
    cCheckedVector<cDib>(entries.size() * 2).swap(pictures);
    for (size_t i = 1; i < entries.size(); ++i) {
        const cEdBmpCharaExc& entry = entries.At(int(i));
        if (entry.m_strPath.empty())
            continue;
        if (!LoadEntry(pictures.At(int(2 * i)), pictures.At(int(2 * i + 1)), entry)) {
            ErrorBoxF("%s の読み込みに失敗！", entry.m_strPath.c_str());
            return 0;
        }
    }
    return 1;
}
