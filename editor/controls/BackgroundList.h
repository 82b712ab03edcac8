// The background list of the stage settings' basic page (list 1222 of dialog 144): the rows of a
// stage's backgrounds and the list's fixed parameters.
#pragma once

#include "common/CtrlBinding.h"
#include "editor/controls/ListCtrl.h"
#include "records/StageRecords.h"

#include <string>

enum : WORD { kBackgroundListId = 1222 };
// The game draws at most this many backgrounds of a stage.
constexpr int kMaxBackgrounds = 8;

// "○" for a background shown from the start, else "‐"; then " 色番号%d" with the colour number
// of a colour background, or " %s" with the picture path.
void BackgroundRowText(std::string& out, int index, cEdStageBack* record);

// Multiple selection, numbered rows from record 0, 0 to kMaxBackgrounds records, the blank row,
// no edit buffer: the list edits `working`, the page's copy of `backs`, which gets it back on
// CtrlToData. Menus: kItemListMenus (insert and delete).
void BindBackgroundList(CtrlBinding<CTRL_LIST_CLASS<cEdStageBack>>& list, cCheckedVector<cEdStageBack>& backs,
                        cCheckedVector<cEdStageBack>& working);
