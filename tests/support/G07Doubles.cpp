// Doubles of PlaySystemSound, PlayUserSound and cCharaBase::Draw: they record what was asked for.
#include "tests/support/G07Doubles.h"

#include "game/flow/CharaBase.h"
#include "game/stage/StageSounds.h"

std::vector<int> g_DoubleSystemSounds;
std::vector<int> g_DoubleUserSounds;

void PlaySystemSound(int n)
{
    g_DoubleSystemSounds.push_back(n);
}

void PlayUserSound(int16_t n)
{
    if (n != 0)
        g_DoubleUserSounds.push_back(n);
}

std::vector<const cCharaBase*> g_DoubleDrawnCharas;

void cCharaBase::Draw(DDSURFACEDATA*, int)
{
    g_DoubleDrawnCharas.push_back(this);
}
