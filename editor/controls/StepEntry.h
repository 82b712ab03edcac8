// StepEntry: the "←" and "→" buttons of an entry editor, which store the shown entry and show
// the one before or after it, round the ends of the palette list. Showing another entry changes
// no value: the step is no edit of the dialog's command (ChangedNothing), nor are the commands
// that loading the other entry sends (ShowValues).
#pragma once

#include "base/CheckedVector.h"
#include "base/ValueHelpers.h"
#include "common/Dlg.h"

// D is the entry editor: a DLG_CLASS with `T m_Entry` (its copy of the shown entry, which its
// controls are bound to) and `void LoadEntry(T& entry)` (copies the entry into m_Entry and binds
// or re-attaches its controls to it). entries is the list the editor walks; entry 0 is never
// edited, so the index steps between 1 and the last entry. The current pointer and the index
// follow; the number label, when there is one, shows "No.%d" of the new index.
template <typename T, typename D>
void StepEntry(T*& current, int& index, int step, cCheckedVector<T>& entries, D& dialog, CTRL_CLASS* numberLabel)
{
    dialog.ChangedNothing();
    if (entries.size() < 2)
        return;
    dialog.CtrlToDataAll();
    entries.At(index) = dialog.m_Entry;
    index = StepValueWrap(index, step, 1, int(entries.size()) - 1);
    current = &entries.At(index);
    dialog.ShowValues([&] {
        dialog.LoadEntry(*current);
        dialog.DataToCtrlAll();
    });
    if (numberLabel)
        numberLabel->SetTextF("No.%d", index);
    dialog.Draw();
}
