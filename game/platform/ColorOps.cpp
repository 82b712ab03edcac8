// Palette work on screens without a hardware palette.
#include "game/platform/ColorOps.h"

#include "game/platform/Blit.h"
#include "game/platform/SurfaceBackEnd.h"
#include "game/platform/SurfaceLock.h"

// Reads palettes out of pictures and fades or tints whole surfaces where no hardware palette can
// do it. Reading a swatch palette is done here under a surface lock, while the fade and the colour
// overlay are handed to the live back end. FadeUnPalByPixels is the way back for a back end that
// fades pixel by pixel: it locks both surfaces through DDDrawLockedPair.
int DDSetPalette_UnPal(PALENTRY* lpPalette, DDSURFACEDATA* lpSD)
{
    cSurfaceLock lock;
    if (!lock.Lock(lpSD, g_DD.nBpp)) {
        // The result is 1 here too, so callers cannot tell a failed lock from success; lpPalette
        // has not been written at that point.
        SurfaceBackEnd().SwatchLockFailed();
        return 1;
    }
    ReadSwatchPalette(lock.View(), SurfaceBackEnd().Layout(lock.m_lpSD), lpPalette);
    return 1;
}

int DDFade_UnPal(DDSURFACEDATA* lpDstSD, int nLevel, BYTE bRed, BYTE bGreen, BYTE bBlue, DDSURFACEDATA* lpSrcSD)
{
    return SurfaceBackEnd().FadeUnPal(lpDstSD, nLevel, bRed, bGreen, bBlue, lpSrcSD);
}

int FadeUnPalByPixels(DDSURFACEDATA* lpDstSD, int nLevel, BYTE bRed, BYTE bGreen, BYTE bBlue, DDSURFACEDATA* lpSrcSD)
{
    // No write rectangle is passed, so the destination's writes are not limited. The lock result
    // becomes the 1 or 0 returned.
    return DDDrawLockedPair(lpDstSD, lpSrcSD, [&](const auto& dst, const auto& src, const auto& l) {
        FadePixels(dst, src, nLevel, bRed, bGreen, bBlue, l);
    });
}

int DDChangeColor(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, int nAlpha, BYTE bRed,
                  BYTE bGreen, BYTE bBlue)
{
    // The surface serves as its own source, for callers that have no separate picture to give.
    return DDChangeColor(lpDstSD, x, y, nWidth, nHeight, lpDstSD, nAlpha, bRed, bGreen, bBlue);
}

int DDChangeColor(DDSURFACEDATA* lpDstSD, int, int, int, int, DDSURFACEDATA* lpSrcSD, int nAlpha, BYTE bRed,
                  BYTE bGreen, BYTE bBlue)
{
    return SurfaceBackEnd().ChangeColor(lpDstSD, lpSrcSD, nAlpha, bRed, bGreen, bBlue);
}
