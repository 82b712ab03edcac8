// Doubles of SelectGraphicFrame, cCharaBase::SetAnimeSet and cCharaEffectInst::Set.
#include "tests/support/G03Doubles.h"

#include "game/flow/CharaBase.h"
#include "game/flow/EffectInst.h"
#include "game/records/GameGlobals.h"
#include "game/flow/GraphicCells.h"

int g_nSetAnimeSetCalls = 0;

// A fixed cell per (kind, number, frame): the sheet of the kind, column frame, row number.
GraphicCell SelectGraphicFrame(int kind, int number, int frame)
{
    const int sheet = kind == 0 ? IMG_BLOCK : kind == 2 ? IMG_ITEM : kind == 3 ? IMG_SHOT : IMG_CHARACTER1;
    return {&g_Surfaces[sheet], frame * 32, number * 32};
}

void cCharaBase::SetAnimeSet(int16_t index, int)
{
    m_Rec.m_sAnimeSet = index;
    ++g_nSetAnimeSetCalls;
}

void cCharaEffectInst::Set(int16_t effect, int order, int loop)
{
    m_nEffect = effect;
    m_nOrder = order;
    m_bLoop = loop;
}
