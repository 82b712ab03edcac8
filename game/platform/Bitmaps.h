// Transparent colour, palettes, bitmap copying into surfaces of the DirectDraw forms and
// palette-index maps.
#pragma once

#include "game/platform/SurfaceTypes.h"

// Sets the transparent colour in every form the live back end needs.
void DDSetTransmit(BYTE cbRed, BYTE cbGreen, BYTE cbBlue);
// Takes the transparent colour from the top-left pixel of a bitmap file. 1 success, 0 failure.
int DDSetTransmitFromFile(const char* path);

// Reads a palette from a bitmap: its colour table, or (16/24/32 bits) its 16x16 swatch block.
bool DDLoadPaletteFromFile(PALENTRY* lpPalette, const char* path);

// One palette entry as a 16-bit pixel of the surface format (DirectDraw forms; Direct3D: 0).
WORD DDPalToRGB16(const PALENTRY& entry);

// DirectDraw forms: copies a bitmap file's pixels into the record's surface (true at once under
// Direct3D or for an empty path); false when nothing could be copied.
bool CopyBitmap(DDSURFACEDATA* lpSD, const char* path, int nBpp, int bPalIndex, int nMirrorWidth,
                int nMirrorHeight);
// DirectDraw forms: copies the record's own file into it again (true at once under Direct3D).
bool DDReloadSurface(DDSURFACEDATA* lpSD, int nBpp);

// Builds the per-pixel palette-index map of a surface into *lplpMap (replacing an old one).
int DDBuildPaletteIndexMap(BYTE** lplpMap, DDSURFACEDATA* lpSD);
