// Transparent colour, palettes, bitmap copying into DirectDraw surfaces and palette-index maps.
#pragma once

#include "game/platform/SurfaceTypes.h"

// One palette entry as a 16-bit pixel of the primary surface's format (DirectDraw).
WORD DDPalToRGB16(const PALENTRY& entry);

// The opaque transparent colour as the A8R8G8B8 value a 16-bit back buffer is cleared with.
DWORD DDKeyColorAsARGB16();

// DirectDraw: copies a bitmap file's pixels into the record's surface (true at once under
// Direct3D or for an empty path); false when nothing could be copied.
bool CopyBitmap(DDSURFACEDATA* lpSD, const char* path, int nBpp, int bPalIndex, int nMirrorWidth,
                int nMirrorHeight);

// Builds the per-pixel palette-index map of a surface into *lplpMap (replacing an old one).
int DDBuildPaletteIndexMap(BYTE** lplpMap, DDSURFACEDATA* lpSD);
