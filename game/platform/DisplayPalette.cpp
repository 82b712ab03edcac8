// The palette of an 8-bit DirectDraw display.
#include "game/platform/DisplayPalette.h"

#include "game/platform/SurfaceBackEnd.h"

void DDSetDisplayPaletteEntries(int nFirst, int nCount, const PALENTRY* lpPalette)
{
    if (nFirst < 0 || nCount <= 0 || nFirst + nCount > 256)
        return;
    SurfaceBackEnd().SetDevicePalette(nFirst, nCount, lpPalette + nFirst);
}
