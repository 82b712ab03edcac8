// Doubles of the sound requests and of cCharaBase::Draw, until the units that build them replace
// this file.
#pragma once

#include <vector>

// The numbers asked for, in order; tests clear them.
extern std::vector<int> g_DoubleSystemSounds;
extern std::vector<int> g_DoubleUserSounds;
// The characters cCharaBase::Draw was asked to draw, in order; tests clear it.
class cCharaBase;
extern std::vector<const cCharaBase*> g_DoubleDrawnCharas;
