// Subject names, variable rows and condition rows from the editor's state.
#include "editor/flow/CondEditorNames.h"

#include "common/MessageBoxes.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/EntryEditState.h"
#include "editor/controls/NumberedNames.h"
#include "editor/flow/CondRowTexts.h"
#include "records/CondNames.h"
#include "records/GValInfo.h"
#include "records/ProjectPaths.h"

namespace {
// The item sheet's effect page.
constexpr int kItemEffectPage = 1;

// Picks the subject wording by precedence: an open block sheet wins over a character sheet, and
// the item sheet is looked at last. The final return dereferences g_lpCurItemSheet without a test,
// so a caller must first make sure that at least one of the three sheets is current, as
// FillStatusNameList does.
bool ShowsSelfSubjects()
{
    if (g_lpCurBlockSheet)
        return false;
    if (g_lpCurCharaSheet)
        return true;
    return g_lpCurItemSheet->GetCurPage() == kItemEffectPage && g_lpCurItemSheet->IsItemCommandPaletteRunning();
}
}

void FillStatusNameList(cCheckedVector<std::string>& out, int withSystem)
{
    out.clear();
    if (!g_lpCurBlockSheet && !g_lpCurCharaSheet && !g_lpCurItemSheet)
        return;
    const char* const* table = ShowsSelfSubjects() ? (withSystem ? SubjectSystemNames : SubjectNames)
                                                   : (withSystem ? HeroSubjectSystemNames : HeroSubjectNames);
    // Each name table ends with an empty string. Rows are added in table order, so row i stands
    // for subject code i.
    for (int i = 0; table[i][0]; ++i)
        out.push_back(table[i]);
}

void BuildVarNameRows(cCheckedVector<std::string>& out, const cCheckedVector<cEdValInfo>& names)
{
    BuildNumberedNames(out, names);
}

void RenderCondRow(std::string& out, int, cEdCond* cond)
{
    // CondTextNames holds only pointers, so this local list must outlive the RenderCondText call.
    // It includes the system entry because a condition's subject may be 2.
    cCheckedVector<std::string> subjects;
    FillStatusNameList(subjects, 1);
    CondTextNames names;
    names.m_pSubjects = &subjects;
    names.m_pCommonVars = &g_GValInfo;
    names.m_pStageVars = &g_Stage.m_vValInfos;
    RenderCondText(out, *cond, names);
}

int SaveCommonVarNames()
{
    const char* path = ProjectPaths[kPathGValInfo];
    if (SaveGValInfo(g_GValInfo, path))
        return 1;
    ErrorBoxF("%s の保存に失敗しました！", path);
    return 0;
}
