// Doubles of the graphic-cell, animation and character-effect operations, until the unit that
// builds them replaces this file.
#pragma once

// How often cCharaBase::SetAnimeSet was called since the last reset.
extern int g_nSetAnimeSetCalls;
