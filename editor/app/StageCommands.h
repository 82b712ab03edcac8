// The commands of the stage edit window's menu, toolbar and keys: one table row per command
// with its ids, whether it needs an open stage, and the handler that carries it out. A row
// without a handler belongs to a window that is not built yet: its items are greyed.
#pragma once

#include <cstdint>
#include <vector>

class cStageEditWindow;

// id is the command id that arrived (a row may have several).
using StageCommandFn = void (*)(cStageEditWindow& window, int id);

struct StageCommand {
    const char* m_szName;      // the command as the menu names it
    uint16_t m_wIds[4];        // menu item, toolbar button and accelerator ids; 0 ends the list
    bool m_bNeedsStage;        // does nothing (and is greyed) while no stage is open
    StageCommandFn m_pfnRun;   // null: not connected yet
};

// The row that holds id; null for an id that is no command of the window.
const StageCommand* FindStageCommand(int id);
// Gives the row of id its handler (a later window connects its command so). False for an
// unknown id.
bool ConnectStageCommand(int id, StageCommandFn run);
// Whether the command can run now: connected, and a stage is open when it needs one. False for
// an unknown id.
bool IsStageCommandAvailable(int id, bool stageOpen);
// Runs the command of id when it is available; false when nothing ran.
bool RunStageCommand(cStageEditWindow& window, int id, bool stageOpen);
// The rows whose handler is still missing.
std::vector<const StageCommand*> UnconnectedStageCommands();
