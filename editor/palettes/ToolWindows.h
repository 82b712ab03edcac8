// The tool windows the stage edit window makes: installed into its maker seam by the program.
#pragma once

#include "editor/app/StageEditWindow.h"

// The window of one tool (ToolWindow) for the stage edit window: the six palette windows and the
// character group window; null for another value.
DLG_CLASS* MakeToolWindow(int tool, cStageEditWindow& owner);

// Installs MakeToolWindow as the stage edit window's maker, and the palettes' button setter.
void InstallToolWindows();
