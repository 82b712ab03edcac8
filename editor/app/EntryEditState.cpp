// The shared entry-editing state.
#include "editor/app/EntryEditState.h"

// Keeps the editing state shared between dialogs; SetCurSheet leaves at most one of the three
// sheet pointers set.
cEntrySheet* g_lpCurBlockSheet = nullptr;
cEntrySheet* g_lpCurCharaSheet = nullptr;
cEntrySheet* g_lpCurItemSheet = nullptr;
cCheckedVector<cEdCond> g_CondClipboard;
ItemFlowEditContext g_ItemFlowEdit;

void SetCurSheet(int kind, cEntrySheet* sheet)
{
    g_lpCurBlockSheet = kind == kSheetBlock ? sheet : nullptr;
    g_lpCurCharaSheet = kind == kSheetChara ? sheet : nullptr;
    g_lpCurItemSheet = kind == kSheetItem ? sheet : nullptr;
}

void ClearCurSheet(cEntrySheet* sheet)
{
    // Compares first, so a sheet destroyed after a newer one registered leaves the newer pointer
    // alone.
    for (cEntrySheet** slot : {&g_lpCurBlockSheet, &g_lpCurCharaSheet, &g_lpCurItemSheet})
        if (*slot == sheet)
            *slot = nullptr;
}
