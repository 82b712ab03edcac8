// cStageEditState: the editing state of the open stage that outlives the stage edit window.
#pragma once

#include <cstdint>
#include <string>

class cStageEditState {
public:
    cStageEditState();
    void Reset();
    void InitUndo(int undoCount, int pitch, int height);

    std::string m_strStagePath;  // "" when the stage has no file
    int32_t g_bStageOpen = 0;    // the stage has a file
};
