// PauseSequence: storing a request and counting one frame of it.
#include "game/stage/PauseSequence.h"

void PauseSequence::Set(int mode, int waitKey, int frames, int chain)
{
    m_nMode = mode;
    m_bWaitKey = waitKey;
    m_nFrames = frames;
    m_nDelay = mode == PAUSE_MESSAGE && waitKey && !chain ? 10 : 0;
}

int PauseSequence::Advance(int advancePressed)
{
    if (m_nDelay > 0) {
        --m_nDelay;
        return 0;
    }
    if (m_bWaitKey)
        return advancePressed ? 1 : 0;
    --m_nFrames;
    return m_nFrames < 0 ? 1 : 0;
}
