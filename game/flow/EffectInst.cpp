// Effect instances: the reset to "no effect".
#include "game/flow/EffectInst.h"

void cCharaEffectInst::Reset()
{
    m_nEffect = 0;
    m_pEntry = nullptr;
    m_bLoop = 0;
    m_bReversed = 0;
}

void cScrEffectInst::Reset()
{
    m_nEffect = 0;
    m_pEntry = nullptr;
    m_bLoop = 0;
    m_bReversed = 0;
}
