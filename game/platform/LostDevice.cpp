// Recovery after a lost device or lost surfaces: the dispatch and the fonts' hooks.
#include "game/platform/LostDevice.h"

#include "game/platform/SurfaceBackEnd.h"

namespace {

FontRecoveryHooks g_fontHooks = {nullptr, nullptr};

} // namespace

void SetFontRecoveryHooks(const FontRecoveryHooks& hooks) { g_fontHooks = hooks; }

void NotifyFontsLost()
{
    if (g_fontHooks.onLost)
        g_fontHooks.onLost();
}

void NotifyFontsRestored()
{
    if (g_fontHooks.restore)
        g_fontHooks.restore();
}

int DDRestoreSurface() { return SurfaceBackEnd().RestoreSurface(); }

bool DDRestore() { return SurfaceBackEnd().Restore(); }
