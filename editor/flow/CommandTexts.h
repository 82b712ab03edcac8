// The one-line texts of commands in the behaviour page's and the item effect page's lists: time
// part, kind name and main parameters of every command kind, made from the record and the names
// the open project offers; no window calls.
#pragma once

#include "base/CheckedVector.h"
#include "records/EdCommand.h"
#include "records/PaletteEntry.h"
#include "records/StageRecords.h"

#include <string>

class cEdDatabase;

// What a command's text names besides its own tables; the lists are the caller's. A database
// entry or variable that its list does not hold (or a list not given) shows "？"; a palette
// entry beyond its list shows an empty name.
struct CommandTextNames {
    const cEdDatabase* m_pDatabase = nullptr;
    PaletteLists m_commonPalette;
    PaletteLists m_stagePalette;
    const cCheckedVector<cEdValInfo>* m_pCommonVars = nullptr;
    const cCheckedVector<cEdValInfo>* m_pStageVars = nullptr;
};

// Appends the command's line: the time part, " ◆", " " and the kind's name, " ◆", then the
// parameter part, e.g. "P-10 ◆ ウエイト ◆". Times are in 1/10 s; an estimated time ends in "?"
// and a time the list cannot know is "?" alone. Item kind k ≥ 2 reads like command kind k + 15
// under the item kind's name. A kind outside its family's table appends nothing. A movement or
// shot command without its sub-record reads as one with a default sub-record.
void RenderCommandText(std::string& text, const cEdCommand& command, const CommandTextNames& names);

// Estimated times in 1/10 s. A straight move at speed (1/10 dot per frame) over the distance
// (dots when unit is 1, else hbl of 16 dots); a circle from the start to the end angle at speed
// degrees per frame. 0 for speed 0.
double StraightMoveTime(int speed, int distance, int unit);
double CircleMoveTime(int startAngle, int endAngle, int speed);
