// References into the palette lists and the ones an operation on a list would shift: entries and
// placed objects keep the index they name, so an entry that moves, is inserted before or is
// deleted leaves those indices naming another entry. No window system calls.
#pragma once

#include "records/EdCommand.h"

#include <cstdint>
#include <string>
#include <vector>

class cEdPalette;
class cEdStage;

// Who holds a reference.
enum PaletteRefHolder { REF_IN_COMMON = 0, REF_IN_STAGE_PALETTE = 1, REF_IN_PLACED = 2, kPaletteRefHolders = 3 };
// Roles beside the commands' (PaletteRefRole): an entry's inheritance source, a block's item.
enum { PALETTE_REF_INHERIT = 3, PALETTE_REF_BLOCK_ITEM = 4, kPaletteRefRoles = 5 };

// A list before and after an operation: its former count and, for each position afterwards, the
// index the entry there had before (-1 for a new entry).
struct ListChange {
    int oldCount = 0;
    std::vector<int> after;
};

// A list whose count entries all stay where they are; the operations then rearrange `after`
// exactly as they rearrange the entries.
ListChange UnchangedList(int count);
// Whether a reference to index names another entry (or none) after the change; an index that
// named no entry before is not counted.
bool PointsElsewhere(const ListChange& change, int32_t index);

// References counted by holder and role.
struct ShiftedRefs {
    int count[kPaletteRefHolders][kPaletteRefRoles] = {};
    int Total() const;
};

// The references held by the common palette, the stage palette and the stage's placed objects
// (empty cells left out) into the lists of one kind (EntryKind) that change: changes[0] for the
// common palette's list, changes[1] for the stage palette's; null for a list that stays.
ShiftedRefs CountShiftedRefs(const cEdPalette& common, const cEdStage& stage, int kind,
                             const ListChange* const changes[2]);

// The question asked before such an operation, naming what will point elsewhere.
std::string ShiftedRefsQuestion(const ShiftedRefs& refs);
