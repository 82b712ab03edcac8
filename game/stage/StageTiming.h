// The timing values of the running stage, derived from its collision level: update passes per
// frame and the per-pass gravity and speed limit.
#pragma once

#include "game/records/GameGlobals.h"

// The running stage's settings live in the stage load buffer during play (set by the stage
// set-up); these read them. Stage thread only.

// N: update passes per frame.
inline int PassCount() { return g_StageLoadBuffer.m_nHitDivision; }
// D0: N as a double; speeds per pass are divided by it.
inline double PassFactor() { return g_StageLoadBuffer.m_dHitDivision; }
// D1: N × N.
inline double PassFactor2() { return g_StageLoadBuffer.m_dHitDivision2; }
// G: the stage's gravity setting ("重力").
inline double StageGravity() { return g_StageLoadBuffer.m_dGravity; }
// g = G ÷ N²: gravity per update pass.
inline double PassGravity() { return g_StageLoadBuffer.m_dGravityStep; }
// The speed limit per update pass.
inline double PassSpeedCap() { return g_StageLoadBuffer.m_dSpeedStep; }
// K = 8 × N: passes without ground after which a character counts as falling.
inline int FallPasses() { return g_StageLoadBuffer.m_nHitDivision8; }
// P = 6 × N: passes in a tenth of a second, the wrap of per-command pass counters.
inline int TenthPasses() { return g_StageLoadBuffer.m_nHitDivision6; }
