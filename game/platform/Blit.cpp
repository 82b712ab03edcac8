// Fills and blits: what every back end shares, and the dispatch to the live one.
#include "game/platform/Blit.h"

#include "base/ReportLog.h"
#include "game/platform/BitmapText.h"
#include "game/platform/BlitClip.h"
#include "game/platform/Display.h"
#include "game/platform/DrawBatch.h"
#include "game/platform/SurfaceBackEnd.h"
#include "game/platform/SurfaceLock.h"

#include <cstdarg>

// Forwards fills, blits and surface lookups to the object SurfaceBackEnd() returns, adding the
// checks and conversions the back ends have in common. Palette fills become colour fills, and
// whole-surface fills become rectangle fills at the record's own size. Effects that touch pixels
// go through DDDrawLockedPair, which resolves both records, locks them and passes the views to a
// callback. The coloured blits and the text drawing set state or open a batch around ordinary
// DDBlt calls, so that state has to be closed again before they return.
void DDResolveMirror(DDSURFACEDATA** lplpSD) { SurfaceBackEnd().ResolveMirror(lplpSD); }

// Both parameters are references to pointers, so the caller's own variables change. The mirror
// step comes first, and its result is what the second step compares with BackBuffer.
void DDResolveSurfaces(DDSURFACEDATA*& lpDst, DDSURFACEDATA*& lpSrc)
{
    DDResolveMirror(&lpDst);
    DDResolveMirror(&lpSrc);
    DDResolveBackBuffer(&lpDst);
    DDResolveBackBuffer(&lpSrc);
}

// The two lock objects are locals, so both stay held for the whole run of draw and are let go when
// this function returns. The pixel views must not be kept by draw beyond that.
bool DDDrawLockedPair(DDSURFACEDATA* lpDst, DDSURFACEDATA* lpSrc, const LockedPairDraw& draw,
                      const DrawRect* lpWrites)
{
    if (!lpDst || !lpSrc)
        return false;
    DDResolveSurfaces(lpDst, lpSrc);
    cSurfaceLock dst, src;
    // The destination goes first and the test stops at the first failure, so the source is not
    // locked when the destination could not be.
    if (!dst.Lock(lpDst, g_DD.nBpp) || !src.Lock(lpSrc, g_DD.nBpp, true))
        return false;
    // Must follow the lock and precede draw: the limit is set on the lock object and describes
    // what draw is about to write.
    if (lpWrites)
        dst.LimitWrites(lpWrites->x, lpWrites->y, lpWrites->w, lpWrites->h);
    // The layout is asked for the surface the lock holds, not for the pointer passed in, so that
    // pixels and layout describe the same record.
    draw(dst.View(), src.View(), SurfaceBackEnd().Layout(dst.m_lpSD));
    return true;
}

void DDFillRect(DDSURFACEDATA* lpSD, int x, int y, int w, int h, DWORD nPal)
{
    // ColourOfNumber turns the colour number into the colour form of the live back end, which is
    // the form DDFillRectRGB expects.
    if (lpSD)
        DDFillRectRGB(lpSD, x, y, w, h, SurfaceBackEnd().ColourOfNumber(nPal));
}

void DDFillSurface(DDSURFACEDATA* lpSD, DWORD nPal)
{
    if (lpSD)
        DDFillRect(lpSD, 0, 0, lpSD->nWidth, lpSD->nHeight, nPal);
}

void DDFillRectRGB(DDSURFACEDATA* lpSD, int x, int y, int w, int h, DWORD colour)
{
    if (lpSD)
        SurfaceBackEnd().FillRect(lpSD, x, y, w, h, colour);
}

void DDFillSurfaceRGB(DDSURFACEDATA* lpSD, DWORD colour)
{
    if (lpSD)
        DDFillRectRGB(lpSD, 0, 0, lpSD->nWidth, lpSD->nHeight, colour);
}

// The eight references are written back whatever the result, so a caller must test the return
// value before using them. Neither surface may be null here, as both sizes are read without a
// check. For example, an unscaled 64-dot span at x = -10 from sx = 0, well inside both widths,
// comes back as x = 0, w = 54, sx = 10, sw = 54.
int DDClipBlt(DDSURFACEDATA* lpDst, int& x, int& y, int& w, int& h, DDSURFACEDATA* lpSrc, int& sx,
              int& sy, int& sw, int& sh)
{
    BlitRect r = {x, y, w, h, sx, sy, sw, sh};
    // Whether the destination is cut here as well depends on the back end: one that clips while
    // drawing gets scaled rectangles that may still hang over the edge.
    int result = ClipBlitRect(r, lpDst->nWidth, lpDst->nHeight, lpSrc->nWidth, lpSrc->nHeight,
                              SurfaceBackEnd().ClipsOnDevice());
    x = r.x; y = r.y; w = r.w; h = r.h;
    sx = r.sx; sy = r.sy; sw = r.sw; sh = r.sh;
    return result;
}

void DDBlt(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy,
           int flags)
{
    if (lpDst && lpSrc)
        SurfaceBackEnd().Blt(lpDst, x, y, w, h, lpSrc, sx, sy, flags);
}

void DDBltEx(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy,
             int sw, int sh, int flags)
{
    if (lpDst && lpSrc)
        SurfaceBackEnd().BltEx(lpDst, x, y, w, h, lpSrc, sx, sy, sw, sh, flags);
}

DDSURFACEDATA* DDKeptCopy(DDSURFACEDATA* lpSrc, int sx, int sy, int sw, int sh, int w, int h)
{
    // A null source gives the same answer as a display that keeps no copy, so callers have one
    // fallback for both.
    return lpSrc ? SurfaceBackEnd().KeptCopy(lpSrc, sx, sy, sw, sh, w, h) : nullptr;
}

// The draw colour and operation are Direct3D state, which the other back ends do not have: there
// the colour block is ignored and the plain blit draws.
void DDBltColored(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy,
                  int flags, const DDCOLORBLOCK& block)
{
    // Colour and operation are state of the display, not arguments of the blit, so they are set
    // first and reset straight after. Without the reset, later blits would be tinted too.
    DDSetDrawColor(block.dwColor);
    DDSetColorOp(block.nColorOp);
    DDBlt(lpDst, x, y, w, h, lpSrc, sx, sy, flags);
    DDResetDrawColor();
    DDResetColorOp();
}

// The scaled form of DDBltColored: the source has its own size, and a negative sw or sh flips that
// axis. State is set and reset around the blit in the same way.
void D3DBltColored(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy,
                   int sw, int sh, int flags, const DDCOLORBLOCK& block)
{
    DDSetDrawColor(block.dwColor);
    DDSetColorOp(block.nColorOp);
    DDBltEx(lpDst, x, y, w, h, lpSrc, sx, sy, sw, sh, flags);
    DDResetDrawColor();
    DDResetColorOp();
}

void DDDrawBitmapText(DDSURFACEDATA* lpDst, int x, int y, int nCellWidth, int nCellHeight, DDSURFACEDATA* lpSheet,
                      const char* text)
{
    if (!lpDst || !lpSheet)
        return;
    // Opened after the null check, so the early return leaves no batch open. Drawing the cells in
    // one batch needs the matching flush after the loop.
    DDBeginBatch(0);
    for (const BitmapTextCell& cell : LayOutBitmapText(text, x, y, nCellWidth, nCellHeight, g_DD.nWidth)) {
        // The cell's column and row pick the glyph: with 8 x 16 cells, column 1 of row 4 is read
        // from (8, 64) of the sheet.
        DDBlt(lpDst, cell.x, cell.y, nCellWidth, nCellHeight, lpSheet, cell.nColumn * nCellWidth,
              cell.nRow * nCellHeight, 1);
    }
    DDFlushBatch();
}

void DDDrawBitmapTextF(DDSURFACEDATA* lpDst, int x, int y, int nCellWidth, int nCellHeight, DDSURFACEDATA* lpSheet,
                       const char* format, ...)
{
    char text[256];
    va_list args;
    va_start(args, format);
    // The size bounds the output to the local buffer, so longer text is cut. The result then goes
    // on as plain text, and a percent sign in it is not formatted a second time.
    FormatBounded(text, sizeof text, format, args);
    va_end(args);
    DDDrawBitmapText(lpDst, x, y, nCellWidth, nCellHeight, lpSheet, text);
}

int DDIsFullScreenBackBuffer(DDSURFACEDATA* lpSD)
{
    // Compares the record's address, so VirBackBuffer does not count even while it stands in for
    // BackBuffer.
    return lpSD == &BackBuffer && g_DD.nWindowMode == 0 ? 1 : 0;
}

PixelLayout DDDisplayLayout(DDSURFACEDATA* lpDst)
{
    // Cleared first, so a field not set below reads as zero. The destination decides just
    // bFullScreenBack16; the other values come from the display as a whole.
    PixelLayout layout = {};
    layout.nBpp = g_DD.nBpp;
    layout.bFullScreenBack16 = g_DD.nBpp == 16 && DDIsFullScreenBackBuffer(lpDst);
    layout.chTexture = g_DD.chTexture;
    layout.chBackBuffer = g_DD.chBackBuffer;
    layout.dwColorKey = g_DD.dwColorKey;
    return layout;
}
