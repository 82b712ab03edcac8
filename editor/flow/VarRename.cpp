// Renaming a variable from its combo.
#include "editor/flow/VarRename.h"

#include "common/InputDialogs.h"
#include "editor/app/EditorGlobals.h"

// Finds the variable name list of a scope and renames one entry in it. The number must lie inside
// the list, so five names allow 1 to 4.
cCheckedVector<cEdValInfo>& VarNames(int scope) { return scope == 1 ? g_Stage.m_vValInfos : g_GValInfo; }

int RenameVariable(DLG_CLASS& dialog, int number, CTRL_CLASS* button, int scope, int saveCommon)
{
    cCheckedVector<cEdValInfo>& names = VarNames(scope);
    if (number <= 0 || number >= int(names.size())) {
        MessageBeep(0);
        return 0;
    }
    // The input dialog works on a copy, so cancelling leaves the list as it was.
    std::string name = names.At(number).m_strName;
    if (!InputString(&dialog, dialog.m_lpWndManager, &name, 12, 1, "変数名の入力", button, 0))
        return 0;
    names.At(number).m_strName = name;
    if (saveCommon && scope == 0)
        SaveCommonVarNames();
    return 1;
}
