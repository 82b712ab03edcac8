// Palette work on screens without a hardware palette: palettes from pixel swatches, fades
// toward a colour (DirectDraw forms) and a colour laid over a surface (Direct3D). Drawing thread only.
#pragma once

#include "game/platform/SurfaceTypes.h"

// Entry n takes the pixel at column n mod 16, row 8 + n / 16 of the picture. Always 1.
int DDSetPalette_UnPal(PALENTRY* lpPalette, DDSURFACEDATA* lpSD);

// DirectDraw forms: every destination pixel = source pixel faded toward the colour; nLevel 0 (all
// colour) to 256 (all picture). 1, or 0 when a lock fails. Direct3D: a trace line and 1.
int DDFade_UnPal(DDSURFACEDATA* lpDstSD, int nLevel, BYTE bRed, BYTE bGreen, BYTE bBlue, DDSURFACEDATA* lpSrcSD);

// Direct3D: lays the colour over the whole destination; nAlpha 255 invisible, 0 opaque.
// The rectangle arguments are accepted but not used. Always 1 (the others: a trace line).
int DDChangeColor(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, int nAlpha, BYTE bRed,
                  BYTE bGreen, BYTE bBlue);
int DDChangeColor(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrcSD,
                  int nAlpha, BYTE bRed, BYTE bGreen, BYTE bBlue);

// The pixel body of DDFade_UnPal, for the back ends that fade by pixels. 1, or 0 when a lock fails.
int FadeUnPalByPixels(DDSURFACEDATA* lpDstSD, int nLevel, BYTE bRed, BYTE bGreen, BYTE bBlue, DDSURFACEDATA* lpSrcSD);
