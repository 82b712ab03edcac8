// The tool windows the stage edit window makes: installed into its maker seam by the program.
#include "editor/palettes/ToolWindows.h"

#include "editor/app/EditorGlobals.h"
#include "editor/palettes/CharaGroupWindow.h"

DLG_CLASS* MakeToolWindow(int tool, cStageEditWindow& owner)
{
    if (tool == kToolCharaGroup)
        return new cCharaGroupWindow(owner, &g_WndManager);
    return nullptr;
}

void InstallToolWindows() { cStageEditWindow::SetToolWindowMaker(MakeToolWindow); }
