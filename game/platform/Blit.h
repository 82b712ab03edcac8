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

// Vertex colour (A8R8G8B8) and colour operation (D3DTEXTUREOP) of a tinted blit.
struct DDCOLORBLOCK {
    DWORD dwColor;
    int nColorOp;
};
// Under Direct3D the blit is drawn with the block's colour and operation; DirectDraw ignores it.
void DDBltColored(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy,
                  int flags, const DDCOLORBLOCK& block);
void D3DBltColored(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy,
                   int sw, int sh, int flags, const DDCOLORBLOCK& block);

// Debug text from a character sheet of 16 cells per row (flags 1: keyed).
void DDDrawBitmapText(DDSURFACEDATA* lpDst, int x, int y, int nCellWidth, int nCellHeight, DDSURFACEDATA* lpSheet,
                      const char* text);
// Formats into at most 255 characters first (printf rules).
void DDDrawBitmapTextF(DDSURFACEDATA* lpDst, int x, int y, int nCellWidth, int nCellHeight, DDSURFACEDATA* lpSheet,
                       const char* format, ...) __attribute__((format(printf, 7, 8)));

// 1 when lpSD is BackBuffer and the display is full screen (R5G6B5 in 16 bits).
int DDIsFullScreenBackBuffer(DDSURFACEDATA* lpSD);

// Palette colour number as an A8R8G8B8 colour (0 for number 0 and for numbers above 255).
DWORD PalNumToRGB(DWORD dwPalNum);
