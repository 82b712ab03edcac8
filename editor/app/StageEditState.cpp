// cStageEditState: the editing state of the open stage that outlives the stage edit window.
#include "editor/app/StageEditState.h"

cStageEditState::cStageEditState()
{
    Reset();
}

void cStageEditState::Reset()
{
    m_strStagePath.clear();
    g_bStageOpen = 0;
}

void cStageEditState::InitUndo(int, int, int) {}
