// The DirectDraw 7 back end: colour fills and blits through Blt and BltFast.
#include "game/platform/DD7BackEnd.h"

#include "game/platform/Blit.h"
#include "game/platform/BlitClip.h"

namespace {

// DirectDraw fill rectangle: the left and top are kept inside, the right and bottom cut.
RECT ClampFillRect(DDSURFACEDATA* lpSD, int x, int y, int w, int h)
{
    RECT rc = {x, y, x + w, y + h};
    if (rc.left < 0) rc.left = 0;
    if (rc.right > lpSD->nWidth) rc.right = lpSD->nWidth;
    if (rc.top < 0) rc.top = 0;
    if (rc.bottom > lpSD->nHeight) rc.bottom = lpSD->nHeight;
    return rc;
}

bool HaveSurfaces(DDSURFACEDATA* lpDst, DDSURFACEDATA* lpSrc)
{
    return lpDst->lpDD && lpSrc->lpDD && lpDst->lpDD->lpSurface && lpSrc->lpDD->lpSurface;
}

} // namespace

void cDD7BackEnd::FillRect(DDSURFACEDATA* lpSD, int x, int y, int w, int h, DWORD colour)
{
    if (!lpSD->lpDD || !lpSD->lpDD->lpSurface)
        return;
    RECT rc = ClampFillRect(lpSD, x, y, w, h);
    if (rc.right <= rc.left || rc.bottom <= rc.top || DD7ComposeFill(lpSD, rc, colour))
        return;
    DD7BeforeDeviceWrite(lpSD);
    DDBLTFX fx = {};
    fx.dwSize = sizeof fx;
    fx.dwFillColor = colour;
    lpSD->lpDD->lpSurface->Blt(&rc, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
}

void cDD7BackEnd::Blt(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy,
                      int flags)
{
    int sw = w, sh = h;
    if (!HaveSurfaces(lpDst, lpSrc) || !DDClipBlt(lpDst, x, y, w, h, lpSrc, sx, sy, sw, sh) ||
        DD7ComposeBlt(lpDst, x, y, w, h, lpSrc, sx, sy, sw, sh, flags))
        return;
    DD7BeforeDeviceRead(lpSrc);
    DD7BeforeDeviceWrite(lpDst);
    RECT rc = {sx, sy, sx + sw, sy + sh};
    DWORD dwFlags = (flags == 1 ? DDBLTFAST_SRCCOLORKEY : DDBLTFAST_NOCOLORKEY) | DDBLTFAST_WAIT;
    lpDst->lpDD->lpSurface->BltFast(x, y, lpSrc->lpDD->lpSurface, &rc, dwFlags);
}

void cDD7BackEnd::BltEx(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy,
                        int sw, int sh, int flags)
{
    if (!HaveSurfaces(lpDst, lpSrc))
        return;
    // Composed in memory, a scaled blit over the destination's edges is not cut to them, so that it
    // shows the dots the whole blit shows there, as the memory display draws it. DirectDraw's own
    // Blt takes the rectangles cut to the destination, on which its steps start anew.
    BlitRect whole = {x, y, w, h, sx, sy, sw, sh};
    if (!ClipBlitRect(whole, lpDst->nWidth, lpDst->nHeight, lpSrc->nWidth, lpSrc->nHeight, true))
        return;
    // Blt refuses a keyed copy from a source without a colour key: DirectDraw says so.
    DDCOLORKEY key = {};
    const bool bRefused = flags == 1 && FAILED(lpSrc->lpDD->lpSurface->GetColorKey(DDCKEY_SRCBLT, &key));
    if (!bRefused && DD7ComposeBlt(lpDst, whole.x, whole.y, whole.w, whole.h, lpSrc, whole.sx, whole.sy, whole.sw,
                                   whole.sh, flags))
        return;
    if (!DDClipBlt(lpDst, x, y, w, h, lpSrc, sx, sy, sw, sh))
        return;
    DD7BeforeDeviceRead(lpSrc);
    DD7BeforeDeviceWrite(lpDst);
    RECT rcDst = {x, y, x + w, y + h};
    RECT rcSrc = {sx, sy, sx + sw, sy + sh};
    lpDst->lpDD->lpSurface->Blt(&rcDst, lpSrc->lpDD->lpSurface, &rcSrc,
                                flags == 1 ? DDBLT_KEYSRC | DDBLT_WAIT : DDBLT_WAIT, nullptr);
}
