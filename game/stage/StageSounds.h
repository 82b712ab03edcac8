// Sound requests of the game threads: a system sound or one of the project's own sounds, played
// by the main window (UM_PLAYSOUND), and the stage music (UM_PLAYBGM). Each blocks the calling
// thread until the main window has served it.
#pragma once

#include <cstdint>

// The sound slots of the main window: the system sounds first, then the Sound database's entry n
// (n >= 1) at slot n + 16.
constexpr int kSystemSoundCount = 17;

// One of the 17 system sounds (0..16); any other number sends nothing.
void PlaySystemSound(int n);
// Entry n of the Sound database. 0 (no sound), a negative number and a number at or beyond the
// Sound list's count send nothing.
void PlayUserSound(int16_t n);

// Plays Bgm entry `index` as the stage music (0 stops it), looping when `loop` is set: the loop
// switch is kept in g_PlayState for the main window. Gives the main window's result.
intptr_t RequestStageBgm(int index, int loop);
