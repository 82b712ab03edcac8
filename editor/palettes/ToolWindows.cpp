// The tool windows the stage edit window makes: installed into its maker seam by the program.
#include "editor/palettes/ToolWindows.h"

#include "editor/app/EditorGlobals.h"
#include "editor/app/StageEditState.h"
#include "editor/palettes/CharaGroupWindow.h"
#include "editor/palettes/PaletteWindow.h"

namespace {

// Palette windows are made for the tools below the group window: tool = 2 × kind + scope.
DLG_CLASS* MakePaletteWindow(int tool, cStageEditWindow& owner)
{
    const int kind = tool / 2, scope = tool % 2;
    const PaletteLists lists = scope == kPaletteStage ? g_Stage.PaletteListsOf() : g_CommonPalette.PaletteListsOf();
    return new cPaletteWindow(owner, &g_WndManager, lists.pBlocks, lists.pCharas, lists.pItems, scope, kind);
}

void ShowToolButtons(DLG_CLASS& palette)
{
    auto& window = static_cast<cPaletteWindow&>(palette);
    window.SetPenToolButtons(g_EditState.m_nPenTool);
    window.SetRightClickButtons(g_EditState.m_nRightClickMode);
}

} // namespace

DLG_CLASS* MakeToolWindow(int tool, cStageEditWindow& owner)
{
    if (tool == kToolCharaGroup)
        return new cCharaGroupWindow(owner, &g_WndManager);
    if (tool >= kToolCommonBlocks && tool <= kToolStageItems)
        return MakePaletteWindow(tool, owner);
    return nullptr;
}

void InstallToolWindows()
{
    cStageEditWindow::SetToolWindowMaker(MakeToolWindow);
    cStageEditWindow::SetToolButtonsSetter(ShowToolButtons);
}
