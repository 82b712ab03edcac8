// Effect instances: the reset to "no effect".
#include "game/flow/EffectInst.h"

namespace {

// The character and screen effect instances share the members that say which effect runs.
template <typename Inst>
void ResetEffect(Inst& inst)
{
    inst.m_nEffect = 0;
    inst.m_pEntry = nullptr;
    inst.m_bLoop = 0;
    inst.m_bReversed = 0;
}

} // namespace

void cCharaEffectInst::Reset()
{
    ResetEffect(*this);
}

void cScrEffectInst::Reset()
{
    ResetEffect(*this);
}
