// How the three entry editors (block, character, item) open their sheet, and what a sheet that
// did not open leaves behind: nothing, as if it had been closed at once.
#pragma once

#include "common/MessageBoxes.h"
#include "common/PropSheet.h"
#include "common/WndClass.h"
#include "editor/app/EditorGlobals.h"
#include "records/EdPrjOption.h"

#include <windows.h>

#include <new>

// A sheet of `kind` (KIND_BLOCK, KIND_CHARA or KIND_ITEM) that was not made or whose window was
// not made: the sheet in the slot is deleted and the slot cleared, the record to edit released,
// the windows disabled or hidden for it enabled and shown again as when it closes, and `opener`
// made active again.
void EndUnopenedEntrySheet(int kind, cPropSheet** slot, HWND opener);

// What every opener of an entry editor does, once EntryEditSource and the record to edit are set:
// disables the registered windows, deletes the sheet in the slot and opens a new one there. The
// window active now (a palette, the stage edit window, the project options) is the one the sheet
// gives the activation back to when it closes, or at once when it does not open (told).
template <class Sheet>
void OpenEntrySheet(int kind, WND_CLASS* owner, cPropSheet** slot)
{
    HWND opener = GetActiveWindow();
    g_WndManager.EnableAll(0);
    delete *slot;
    *slot = nullptr;
    Sheet* sheet = new (std::nothrow) Sheet(1, owner, &g_WndManager, slot);
    if (!sheet) {
        OutOfMemory();
        EndUnopenedEntrySheet(kind, slot, opener ? opener : owner ? owner->m_hWnd : nullptr);
        return;
    }
    *slot = sheet;
    if (opener)
        sheet->m_hOpener = opener;
    if (!sheet->Open())
        EndUnopenedEntrySheet(kind, slot, sheet->m_hOpener);
}
