// Recovery after a lost Direct3D device (reset and re-create) or lost DirectDraw surfaces
// (restore and reload). Runs while the game draws nothing: on the window thread (Direct3D) or
// the frame thread (DirectDraw).
#pragma once

#include "game/platform/SurfaceTypes.h"

// 1 the device works again (or another back end is in use); 0 it cannot be reset yet, or Reset
// failed.
int DDRestoreSurface();
// Restores lost DirectDraw surfaces of the primary, the back buffer and the surface table. True.
bool DDRestore();

// The glyph-cache fonts take part in recovery through these hooks, installed by the font unit:
// onLost before the reset (device font objects let go of the device), restore afterwards.
struct FontRecoveryHooks {
    void (*onLost)();
    void (*restore)();
};
void SetFontRecoveryHooks(const FontRecoveryHooks& hooks);
// Called by the back ends' recoveries.
void NotifyFontsLost();
void NotifyFontsRestored();
