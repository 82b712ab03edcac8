// Double of cCharaBase::Draw: it records what was asked for.
#include "tests/support/G07Doubles.h"

#include "game/flow/CharaBase.h"

std::vector<const cCharaBase*> g_DoubleDrawnCharas;

void cCharaBase::Draw(DDSURFACEDATA*, int)
{
    g_DoubleDrawnCharas.push_back(this);
}
