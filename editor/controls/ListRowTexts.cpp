// Row texts of the sword positions and of file paths.
#include "editor/controls/ListRowTexts.h"

#include "records/NameLookup.h"

// Offsets 4 and -8, width 32, height 48 and time 5 give "(4,-8) 横32 縦48 時間5" after the direction's
// name. The pointer is read unchecked, so it must not be null.
void SwordPosRowText(std::string& out, int, cEdSwordPos* position)
{
    out = NameAt(SwordDirectionNames, position->m_nDirection);
    out += "(" + std::to_string(position->m_nOffsetX) + "," + std::to_string(position->m_nOffsetY) + ")";
    out += " 横" + std::to_string(position->m_nWidth);
    out += " 縦" + std::to_string(position->m_nHeight);
    out += " 時間" + std::to_string(position->m_nTime);
}

void PathRowText(std::string& out, int, std::string* path) { out = *path; }
