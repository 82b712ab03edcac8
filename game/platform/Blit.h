// Fills and blits under both back ends, and the scene and render-target handling of the
// Direct3D device. Drawing runs on the thread of the current frame loop only.
#pragma once

#include "game/platform/SurfaceTypes.h"

int D3DBeginScene();
void D3DEndScene();
int D3DSetRenderTarget(DDSURFACEDATA* lpSD);

void DDResolveMirror(DDSURFACEDATA** lplpSD);
void D3DMapMirrorSource(DDSURFACEDATA* lpSrc, int& sx, int& sy, int& sw, int& sh);

// nPal is a colour number of the source palette.
void DDFillRect(DDSURFACEDATA* lpSD, int x, int y, int w, int h, DWORD nPal);
void DDFillSurface(DDSURFACEDATA* lpSD, DWORD nPal);
// colour is A8R8G8B8 under Direct3D, a pixel value of the surface under DirectDraw.
void DDFillRectRGB(DDSURFACEDATA* lpSD, int x, int y, int w, int h, DWORD colour);
void DDFillSurfaceRGB(DDSURFACEDATA* lpSD, DWORD colour);

int DDClipBlt(DDSURFACEDATA* lpDst, int& x, int& y, int& w, int& h, DDSURFACEDATA* lpSrc, int& sx,
              int& sy, int& sw, int& sh);

// flags 1: transparent source pixels are skipped; 0: the rectangle is copied whole.
void DDBlt(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy,
           int flags);
void DDBltEx(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy,
             int sw, int sh, int flags);

int DDIsFullScreenBackBuffer(DDSURFACEDATA* lpSD);

// Palette colour number as an A8R8G8B8 colour (0 for number 0 and for numbers above 255).
DWORD PalNumToRGB(DWORD dwPalNum);
