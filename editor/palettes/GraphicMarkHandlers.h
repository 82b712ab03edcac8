// The graphic and mark handlers that the block page, the character display page and the item basic
// page share: the three pages give these controls the same ids and the same behaviour.
#pragma once

#include "common/CtrlBinding.h"
#include "common/ValueEdit.h"
#include "editor/controls/ComboCtrl.h"
#include "editor/palettes/GraphicPicker.h"

#include <cstdint>

// The ids: the sheet combo, the graphic number with its "一覧" button, the mark mode combo and the
// mark number with its button. Mark mode 0 hides the mark; marks are picked from sheet 4.
struct GraphicMarkIds {
    static constexpr WORD kSheetCombo = 1254;
    static constexpr WORD kGraphicEdit = 1036;
    static constexpr WORD kPickGraphicButton = 1446;
    static constexpr WORD kMarkMode = 1260;
    static constexpr WORD kMarkEdit = 11040;
    static constexpr WORD kPickMarkButton = 1445;
    static constexpr int kMarkSheet = 4;
    static constexpr int kMarkHidden = 0;
};

// Page holds the combos in m_vCombos (char), the numbers in m_vValues (short) and the buttons in
// m_vButtons, and redraws its previews with Draw. UI thread only.

// A number picked into its edit. A picker closed without a cell, or the cell of the number shown,
// changed nothing: the command is no edit of the page.
template <class Page>
void TakePickedNumber(Page& page, bool picked, int16_t number, WORD edit)
{
    CTRL_EDITVAL_CLASS<short>* value = FindCtrl(page.m_vValues, edit);
    if (!picked || value->ParseText() == number) {
        page.ChangedNothing();
        return;
    }
    value->SetValue(number);
    page.Draw();
}

// "一覧" of the graphic: the picker of the chosen sheet; a clicked cell becomes the number.
template <class Page>
void PickPageGraphic(Page& page)
{
    using Ids = GraphicMarkIds;
    int16_t number = 0;
    const int sheet = static_cast<unsigned char>(FindCtrl(page.m_vCombos, Ids::kSheetCombo)->GetCurData());
    const bool picked = PickGraphicByKind(&number, sheet, &page, FindCtrl(page.m_vButtons, Ids::kPickGraphicButton));
    TakePickedNumber(page, picked, number, Ids::kGraphicEdit);
}

// The mark number and its button are enabled unless the mode hides the mark; nothing while the
// mode itself is disabled (inherited).
template <class Page>
void FollowMarkMode(Page& page)
{
    using Ids = GraphicMarkIds;
    CTRL_COMBO_CLASS<char>* mode = FindCtrl(page.m_vCombos, Ids::kMarkMode);
    if (!mode->IsEnabled())
        return;
    const int shown = static_cast<unsigned char>(mode->GetCurData()) != Ids::kMarkHidden;
    EnableCtrl(page.m_vValues, Ids::kMarkEdit, shown);
    EnableCtrl(page.m_vButtons, Ids::kPickMarkButton, shown);
    page.Draw();
}

// The mark's button: the picker of the mark sheet; a clicked cell becomes the mark number.
template <class Page>
void PickPageMark(Page& page)
{
    using Ids = GraphicMarkIds;
    int16_t number = 0;
    const bool picked = PickGraphic(&number, Ids::kMarkSheet, &page, FindCtrl(page.m_vButtons, Ids::kPickMarkButton));
    TakePickedNumber(page, picked, number, Ids::kMarkEdit);
}
