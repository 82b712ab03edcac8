// The names the condition texts and dialogs take from the open editor: the subjects by the entry
// editor that is current, the variable rows, the condition row renderer of every condition list
// and the writing of the common variable names.
#pragma once

#include "base/CheckedVector.h"
#include "records/EdCond.h"
#include "records/StageRecords.h"

#include <string>

// The subject names of the entry editor created last: "主人公", "ターゲット" for a block editor and
// for an item sheet (but "自分" while its effect page runs the item command palette, whose flows
// act for the item's owner), "自分", "ターゲット" for a character sheet; withSystem adds
// "システム". No sheet: no names.
void FillStatusNameList(cCheckedVector<std::string>& out, int withSystem);

// The variable rows of a list of names: "001 name" from variable 1 on; none for fewer than two
// entries.
void BuildVarNameRows(cCheckedVector<std::string>& out, const cCheckedVector<cEdValInfo>& names);

// Row text of every condition list: the condition's text with the names of the current sheet,
// the common variables (g_GValInfo) and the current stage's variables.
void RenderCondRow(std::string& out, int index, cEdCond* cond);

// Writes the common variable names to data\GValInfo.dat at once; a failure is shown in an
// "エラー" box (the names stay in memory and are written again at shutdown). 1 when written.
int SaveCommonVarNames();
