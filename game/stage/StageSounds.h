// Sound requests of the game threads: a system sound or one of the project's own sounds, played
// by the main window (UM_PLAYSOUND). Both block the calling thread until the request is served.
#pragma once

#include <cstdint>

// One of the 17 system sounds (0..16).
void PlaySystemSound(int n);
// Entry n of the Sound database; 0 plays nothing.
void PlayUserSound(int16_t n);
