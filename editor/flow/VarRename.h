// Renaming a variable from the combo that shows it, and refilling a combo with new rows while
// it keeps its value: shared by the condition and command dialogs.
#pragma once

#include "common/Dlg.h"
#include "editor/controls/ComboCtrl.h"
#include "editor/flow/CondEditorNames.h"
#include "records/StageRecords.h"

#include <string>

// The common (scope 0) or stage (other scopes 1) variable names of the editor.
cCheckedVector<cEdValInfo>& VarNames(int scope);

// Refills a combo with new rows whose first row has the value `first`, keeping the value shown
// (moved onto the nearest end when the rows no longer hold it). The bound field is not touched.
template <typename T>
void RefillKeeping(CTRL_COMBO_CLASS<T>& combo, cCheckedVector<std::string>& rows, int first)
{
    int value = combo.GetCurData();
    combo.m_nMin = first;
    combo.SetItems(&rows);
    int last = first + int(rows.size()) - 1;
    combo.SetCurData(static_cast<T>(value < first ? first : value > last ? last : value));
}

// Renames variable `number` of the scope, asking for the name in the string input dialog
// ("変数名の入力", 12 characters) at the button. A common name is written at once when
// saveCommon is set. Variable 0, or one beyond the list: a beep only. 1 when renamed.
int RenameVariable(DLG_CLASS& dialog, int number, CTRL_CLASS* button, int scope, int saveCommon);

// Renames the variable that the combo shows; the rows are rebuilt into `rows` and the combo
// keeps its value.
template <typename T>
int RenameVariableInCombo(DLG_CLASS& dialog, CTRL_COMBO_CLASS<T>& combo, CTRL_CLASS* button, int scope,
                          cCheckedVector<std::string>& rows, int saveCommon)
{
    if (!RenameVariable(dialog, combo.GetCurData(), button, scope, saveCommon))
        return 0;
    BuildVarNameRows(rows, VarNames(scope));
    RefillKeeping(combo, rows, 1);
    return 1;
}
