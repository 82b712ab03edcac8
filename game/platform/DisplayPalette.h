// The palette of an 8-bit DirectDraw display: entries handed to the device.
#pragma once

#include "game/platform/ColorRules.h"

// Sets entries nFirst .. nFirst + nCount − 1 of the display palette from the same entries of
// lpPalette (256 entries). Nothing without a DirectDraw palette or for a range outside 0..255.
void DDSetDisplayPaletteEntries(int nFirst, int nCount, const PALENTRY* lpPalette);
