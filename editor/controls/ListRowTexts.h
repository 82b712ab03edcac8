// The row texts of the record lists of the database pages and the bitmap converter: a record's
// name, a sword position, a file path.
#pragma once

#include "editor/controls/RecordList.h"
#include "records/SoundRecords.h"
#include "records/SwordRecords.h"

#include <string>

// "%s" of the record's name.
template <typename T>
void NameRowText(std::string& out, int, T* record)
{
    out = record->m_strName;
}

inline constexpr RowTextFn<cEdSound> SoundRowText = &NameRowText<cEdSound>;
inline constexpr RowTextFn<cEdSwordType> SwordTypeRowText = &NameRowText<cEdSwordType>;

// "%s(%d,%d) 横%d 縦%d 時間%d": the direction's name, the X and Y offsets, the width, the height
// and the display time (1/10 s); a stored direction outside the names shows "？".
void SwordPosRowText(std::string& out, int index, cEdSwordPos* position);

// The path itself.
void PathRowText(std::string& out, int index, std::string* path);
