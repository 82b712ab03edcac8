// The real tool windows in the in-process editor: installed before the editor starts (declare it
// before the RunningEditor, or as a base in front of it), removed after the editor is gone.
#pragma once

#include "editor/app/StageEditWindow.h"
#include "editor/palettes/ToolWindows.h"

struct ToolWindowsInstalled {
    ToolWindowsInstalled() { InstallToolWindows(); }
    ~ToolWindowsInstalled()
    {
        cStageEditWindow::SetToolWindowMaker(nullptr);
        cStageEditWindow::SetToolButtonsSetter(nullptr);
    }
    ToolWindowsInstalled(const ToolWindowsInstalled&) = delete;
    ToolWindowsInstalled& operator=(const ToolWindowsInstalled&) = delete;
};
