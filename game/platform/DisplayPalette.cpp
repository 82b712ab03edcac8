// The palette of an 8-bit DirectDraw display.
#include "game/platform/DisplayPalette.h"

#include "game/platform/SurfaceTypes.h"

void DDSetDisplayPaletteEntries(int nFirst, int nCount, const PALENTRY* lpPalette)
{
    if (!g_DD.lpDDPalette || nFirst < 0 || nCount <= 0 || nFirst + nCount > 256)
        return;
    PALETTEENTRY* entries = reinterpret_cast<PALETTEENTRY*>(const_cast<PALENTRY*>(lpPalette + nFirst));
    g_DD.lpDDPalette->SetEntries(0, nFirst, nCount, entries);
}
