// Doubles of cCharaBase::Draw, until the unit that builds it replaces this file.
#pragma once

#include <vector>

// The characters cCharaBase::Draw was asked to draw, in order; tests clear it.
class cCharaBase;
extern std::vector<const cCharaBase*> g_DoubleDrawnCharas;
