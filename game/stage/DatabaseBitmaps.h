// The surface tables of the database bitmaps: character-exclusive bitmaps, sword bitmaps and
// effect bitmaps, each entry of its database loaded as a fixed group of surfaces.
#pragma once

// Each rebuilds its table pair (surfaces and descriptors) from the current g_Database:
// - g_CharaExcSurfaces: Bmp_CharaExc entries 1.., entry n at 4 (n − 1): +0 the bitmap, +1 its
//   mirrored copy, +2 and +3 their system-memory copies;
// - g_SwordSurfaces: SwordType entries 0.., entry n at 4 n: +0 facing left, +1 facing right, +2
//   and +3 their system-memory copies;
// - g_EffectSurfaces: Effect entries 1.., entry n at 2 (n − 1): +0 the bitmap, +1 its system-
//   memory copy.
// A bitmap that cannot be loaded leaves its surface empty and one line in the error-capture log;
// the load goes on. A load stopped by the game's close (LOADSTOPPED_ERR) is no failure: it writes
// nothing, and that bitmap's place and every later one stay empty. Under Direct3D the system-memory and mirrored places hold sizes only and are
// drawn through the base surface linked to them. Stage thread, while no other thread draws.
void LoadCharaExcBitmaps();
void LoadSwordBitmaps();
void LoadEffectBitmaps();
