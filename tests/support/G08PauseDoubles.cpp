// Double of the pause loop: records the request and counts the sequence down without drawing.
#include "tests/support/PauseLoopDouble.h"

#include "game/stage/StageScene.h"

std::vector<PauseSequence> g_DoublePauseRuns;

unsigned __stdcall PauseLoopProc(void* scene)
{
    StageScene& stage = *static_cast<StageScene*>(scene);
    if (stage.m_bQuit)
        return 0;
    g_DoublePauseRuns.push_back(stage.m_PauseSeq);
    constexpr int kFrameLimit = 100000;
    for (int frame = 0; frame < kFrameLimit && !stage.m_PauseSeq.Advance(1); ++frame) {
    }
    return 1;
}
