// Washed (tinted) and translucent blits, and the 8-bit blend table.
#include "game/platform/BlendedBlits.h"

#include "game/platform/Blit.h"
#include "game/platform/SurfaceBackEnd.h"

// Draws tinted and translucent copies of a source rectangle. Each blit is first offered to the
// live back end's device, and if that declines, the dots are computed on the locked pair of
// surfaces. The tint computes with g_BlendTable, while the translucent blits use the table their
// caller passes.
BYTE g_BlendTable[65536];

BYTE DDLoadBlendTable(BYTE* lpTable, const char* szPath) { return SurfaceBackEnd().LoadBlendTable(lpTable, szPath); }

BYTE DDBltTint(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrcSD, int nSrcX,
               int nSrcY, int bSkipTransparent, const PALENTRY* lpPalette, const BYTE*, int nColor, int nLevel)
{
    cSurfaceBackEnd& backEnd = SurfaceBackEnd();
    // This comes before the null checks, so a level the back end skips counts as success even
    // without surfaces or a palette.
    if (backEnd.SkipsTintLevel(nLevel))
        return 1;
    if (!lpDstSD || !lpSrcSD || !lpPalette)
        return 0;
    // The mask keeps the index within 256 entries, so 0x105 picks entry 5; lpPalette must hold all
    // 256.
    const PALENTRY& colour = lpPalette[nColor & 0xFF];
    if (backEnd.TintOnDevice(lpDstSD, x, y, nWidth, nHeight, lpSrcSD, nSrcX, nSrcY, colour, nLevel))
        return 1;
    // A failed lock is a failure under every back end.
    const DrawRect writes = {x, y, nWidth, nHeight};
    return DDDrawLockedPair(
        lpDstSD, lpSrcSD,
        [&](const auto& dst, const auto& src, const auto& l) {
            // Only the exact value 1 skips transparent dots; any other nonzero value draws them.
            TintPixels(dst, x, y, nWidth, nHeight, src, nSrcX, nSrcY, bSkipTransparent == 1, colour.cbRed,
                       colour.cbGreen, colour.cbBlue, nColor & 0xFF, nLevel, g_BlendTable, l);
        },
        &writes);
}

BYTE DDBltBlend(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrcSD, int nSrcX,
                int nSrcY, int bSkipTransparent, const BYTE* lpBlendTable, int nAlpha)
{
    if (!lpDstSD || !lpSrcSD)
        return 0;
    if (SurfaceBackEnd().BlendOnDevice(lpDstSD, x, y, nWidth, nHeight, lpSrcSD, nSrcX, nSrcY, nAlpha))
        return 1;
    const DrawRect writes = {x, y, nWidth, nHeight};
    return DDDrawLockedPair(
        lpDstSD, lpSrcSD,
        [&](const auto& dst, const auto& src, const auto& l) {
            // nAlpha is not passed on here: on locked pixels the strength of the blend does not
            // follow it, only the device path receives it.
            BlendPixels(dst, x, y, nWidth, nHeight, src, nSrcX, nSrcY, bSkipTransparent == 1, lpBlendTable, l);
        },
        &writes);
}

BYTE DDBltHalfBlend(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrcSD, int nSrcX,
                    int nSrcY, int bSkipTransparent, const BYTE* lpBlendTable)
{
    // The fixed alpha of 128 therefore matters to the device path alone; otherwise lpBlendTable
    // has to hold the wanted mix.
    return DDBltBlend(lpDstSD, x, y, nWidth, nHeight, lpSrcSD, nSrcX, nSrcY, bSkipTransparent, lpBlendTable, 128);
}
