// Fills and blits under every back end, and the resolving of the surfaces a drawing entry point
// really works on. Drawing runs on the thread of the current frame loop only.
#pragma once

#include "game/platform/PixelEffects.h"
#include "game/platform/SurfaceTypes.h"

#include <functional>

// Direct3D: replaces a record by its mirror twin (lpMirror) when it has one; nothing elsewhere.
void DDResolveMirror(DDSURFACEDATA** lplpSD);
// The surfaces an effect works on: mirror twins first, then VirBackBuffer for BackBuffer while the
// virtual back buffer is on (both Direct3D only).
void DDResolveSurfaces(DDSURFACEDATA*& lpDst, DDSURFACEDATA*& lpSrc);

// The pixel path of an effect: resolves both surfaces, locks the destination and then the source
// (for reading only) in the display depth and hands both pixel views and the destination's pixel
// layout to draw. False, with nothing drawn, when a surface is missing or a lock fails (what was
// locked is released). lpWrites, when given, is the destination rectangle draw writes in
// ({x, y, w, h}); it may lie partly outside the surface.
using LockedPairDraw = std::function<void(const LockedPixels& dst, const LockedPixels& src, const PixelLayout&)>;
bool DDDrawLockedPair(DDSURFACEDATA* lpDst, DDSURFACEDATA* lpSrc, const LockedPairDraw& draw,
                      const DrawRect* lpWrites = nullptr);

// nPal is a colour number of the source palette.
void DDFillRect(DDSURFACEDATA* lpSD, int x, int y, int w, int h, DWORD nPal);
void DDFillSurface(DDSURFACEDATA* lpSD, DWORD nPal);
// colour is A8R8G8B8 under Direct3D, a pixel value of the surface under the other back ends.
void DDFillRectRGB(DDSURFACEDATA* lpSD, int x, int y, int w, int h, DWORD colour);
void DDFillSurfaceRGB(DDSURFACEDATA* lpSD, DWORD colour);

int DDClipBlt(DDSURFACEDATA* lpDst, int& x, int& y, int& w, int& h, DDSURFACEDATA* lpSrc, int& sx,
              int& sy, int& sw, int& sh);

// flags 1: transparent source pixels are skipped; 0: the rectangle is copied whole.
void DDBlt(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy,
           int flags);
void DDBltEx(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy,
             int sw, int sh, int flags);
// A surface the display keeps holding source rectangle (sx, sy, sw, sh) of lpSrc (a negative size
// runs that axis backwards) at w × h dots, at (0, 0) of a surface exactly that size, with the dots
// the scaled blit of that rectangle onto a w × h rectangle shows (a copy for equal sizes). Drawing
// or reading it instead of blitting the rectangle into a work surface first spares that blit and,
// under Direct3D, reading a render target back, which waits for every draw queued before it. Kept
// until the source is written; valid until the next draw. Null where the display keeps none (the
// DirectDraw forms and the memory display, or a source in a render target): blit into work then.
DDSURFACEDATA* DDKeptCopy(DDSURFACEDATA* lpSrc, int sx, int sy, int sw, int sh, int w, int h);

// Vertex colour (A8R8G8B8) and colour operation (D3DTEXTUREOP) of a tinted blit.
struct DDCOLORBLOCK {
    DWORD dwColor;
    int nColorOp;
};
// Under Direct3D the blit is drawn with the block's colour and operation; the others ignore it.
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
// The pixel layout of drawing into lpDst on the display: depth, channel tables and colour key, by
// the rules of the DirectDraw forms (the Direct3D back end turns its own rules on).
PixelLayout DDDisplayLayout(DDSURFACEDATA* lpDst);
