// Rotated, lens and circle blits.
#include "game/platform/GeometricBlits.h"

#include "game/platform/AreaEffects.h"
#include "game/platform/Blit.h"
#include "game/platform/DrawBatch.h"
#include "game/platform/StripEffects.h"
#include "game/platform/SurfaceBackEnd.h"

BYTE DDBltRotate(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, int nCenterX, int nCenterY,
                 int nAngle, DDSURFACEDATA* lpSrcSD, int nSrcX, int nSrcY, int bSkipTransparent)
{
    if (SurfaceBackEnd().RotateOnDevice(lpDstSD, x, y, nWidth, nHeight, nCenterX, nCenterY, nAngle, lpSrcSD, nSrcX,
                                        nSrcY))
        return 1;
    return DDDrawLockedPair(lpDstSD, lpSrcSD, [&](const auto& dst, const auto& src, const auto& l) {
        RotatePixels(dst, x, y, nWidth, nHeight, nCenterX, nCenterY, nAngle, src, nSrcX, nSrcY, bSkipTransparent == 1,
                     l.dwColorKey);
    });
}

BYTE DDBltLens(DDSURFACEDATA* lpDstSD, int x, int y, int nRadius, int nDepth, DDSURFACEDATA* lpSrcSD, int nSrcX,
               int nSrcY, int bSkipTransparent, int bClearOutside)
{
    if (!LensWouldDraw(nRadius, nDepth))
        return 0;
    // Computed in memory the lens is drawn without a lock of the destination; only a lens that
    // clears around its disc must write there. Its rectangle is the disc's square; it reads the
    // source up to its reach around the centre, which may lie far beyond the square.
    const int R = nRadius, side = 2 * R + 1;
    // A source the device draws into (the screen copy) is gathered on the device: reading it back
    // would wait for every draw queued before.
    if (bClearOutside != 1 && SurfaceBackEnd().LensOnDevice(lpDstSD, x, y, nRadius, nDepth, lpSrcSD, nSrcX, nSrcY))
        return 1;
    BYTE result = 1;
    if (bClearOutside != 1 &&
        DDDrawComputedDots(lpDstSD, x - R, y - R, side, side, lpSrcSD, nSrcX - R, nSrcY - R,
                           LensSourceReach(nRadius, nDepth) - R, result,
                           {COMPUTED_LENS, {nRadius, nDepth, bSkipTransparent == 1, 0}},
                           [&](const LockedPixels& to, int tx, int ty, const LockedPixels& from, int fx, int fy,
                               const PixelLayout& l) {
                               LensPixels(to, tx + R, ty + R, nRadius, nDepth, from, fx + R, fy + R,
                                          bSkipTransparent == 1, false, l);
                           }))
        return result;
    return DDDrawLockedPair(lpDstSD, lpSrcSD, [&](const auto& dst, const auto& src, const auto& l) {
        LensPixels(dst, x, y, nRadius, nDepth, src, nSrcX, nSrcY, bSkipTransparent == 1, bClearOutside == 1, l);
    });
}

void DDBltCircle(DDSURFACEDATA* lpDstSD, int x, int y, int nHalfWidth, int nHalfHeight, int nRadius, int nStep,
                 DDSURFACEDATA* lpSrcSD, int nSrcX, int nSrcY, int nFlags)
{
    if (nRadius <= 0 || nStep <= 0 || !lpDstSD || !lpSrcSD)
        return;
    DDResolveMirror(&lpDstSD);
    DDResolveMirror(&lpSrcSD);
    const bool bOwn = DDBeginCallBatch();
    for (const StripBlit& s :
         JoinedStrips(CircleStrips(x, y, nHalfWidth, nHalfHeight, nRadius, nStep, nSrcX, nSrcY, lpSrcSD->nWidth)))
        DDBltEx(lpDstSD, s.x, s.y, s.w, s.h, lpSrcSD, s.sx, s.sy, s.w, s.h, nFlags);
    DDEndCallBatch(bOwn);
}
