// The background list's rows and binding.
#include "editor/controls/BackgroundList.h"

#include <cstdio>

void BackgroundRowText(std::string& out, int, cEdStageBack* record)
{
    // Appends, so whatever the caller already put in `out` stays in front.
    out += record->m_bShowFromStart ? "○" : "‐";
    // A colour hides the picture path even when the record still holds one: colour 5, shown from
    // the start, gives "○ 色番号5".
    if (record->m_bUseColor) {
        char number[32];
        std::snprintf(number, sizeof number, " 色番号%d", int(record->m_nColor));
        out += number;
        return;
    }
    out += " " + record->m_strFile;
}

void BindBackgroundList(CtrlBinding<CTRL_LIST_CLASS<cEdStageBack>>& list, cCheckedVector<cEdStageBack>& backs,
                        cCheckedVector<cEdStageBack>& working)
{
    list.m_Param.Set(kBackgroundListId, &backs, &working, nullptr, 1, &BackgroundRowText, 1, 0, kMaxBackgrounds, 0,
                     1, 0);
}
