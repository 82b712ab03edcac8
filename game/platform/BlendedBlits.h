// Washed (tinted) and translucent blits, and the 8-bit blend table. Drawing thread only.
#pragma once

#include "game/platform/SurfaceTypes.h"

// 256 rows of 256 palette indices; used on 8-bit screens of the DirectDraw forms only.
extern BYTE g_BlendTable[65536];

// DirectDraw forms: reads at most 65536 bytes of the file into the table (a shorter file leaves the
// rest). 0 when the file cannot be opened. Direct3D: 1 at once.
BYTE DDLoadBlendTable(BYTE* lpTable, const char* szPath);

// Source washed toward palette colour nColor in nLevel halving steps. lpBlendTable is not read:
// the 8-bit path uses g_BlendTable. 0 when a lock fails, else 1.
BYTE DDBltTint(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrcSD, int nSrcX,
               int nSrcY, int bSkipTransparent, const PALENTRY* lpPalette, const BYTE* lpBlendTable, int nColor,
               int nLevel);
// Translucent blit; nAlpha (0 opaque .. 255 invisible) is used by the device path only, the pixel
// paths mix half and half. 0 when a lock fails, else 1.
BYTE DDBltBlend(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrcSD, int nSrcX,
                int nSrcY, int bSkipTransparent, const BYTE* lpBlendTable, int nAlpha);
BYTE DDBltHalfBlend(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrcSD, int nSrcX,
                    int nSrcY, int bSkipTransparent, const BYTE* lpBlendTable);
