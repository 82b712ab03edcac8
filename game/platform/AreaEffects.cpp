// Blur and mosaic on locked pixels under both back ends.
#include "game/platform/AreaEffects.h"

#include "base/ReportLog.h"
#include "game/platform/Blit.h"
#include "game/platform/Display.h"

namespace {

void Resolve(DDSURFACEDATA*& lpDst, DDSURFACEDATA*& lpSrc)
{
    if (!g_DD.lpDTCon)
        return;
    DDResolveMirror(&lpDst);
    DDResolveMirror(&lpSrc);
    DDResolveBackBuffer(&lpDst);
    DDResolveBackBuffer(&lpSrc);
}

} // namespace

PixelView ViewOfLock(const cSurfaceLock& lock)
{
    return {lock.m_lpBits, lock.m_nPitch, lock.m_lpSD->nWidth, lock.m_lpSD->nHeight, lock.m_nBytes};
}

PixelLayout LayoutForDestination(DDSURFACEDATA* lpDst)
{
    PixelLayout layout = {};
    layout.bD3D = g_DD.lpDTCon != nullptr;
    layout.nBpp = g_DD.nBpp;
    layout.bFullScreenBack16 = g_DD.nBpp == 16 && DDIsFullScreenBackBuffer(lpDst);
    layout.chTexture = g_DD.chTexture;
    layout.chBackBuffer = g_DD.chBackBuffer;
    layout.dwColorKey = g_DD.dwColorKey;
    return layout;
}

BYTE DDBlur(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, int nRadiusX, int nRadiusY,
            DDSURFACEDATA* lpSrcSD, int nSrcX, int nSrcY, int bSkipTransparent)
{
    if (nRadiusX == 0 || nRadiusY == 0)
        return 1;
    if (!lpDstSD || !lpSrcSD)
        return 0;
    Resolve(lpDstSD, lpSrcSD);
    cSurfaceLock dst, src;
    if (!dst.Lock(lpDstSD, g_DD.nBpp) || !src.Lock(lpSrcSD, g_DD.nBpp))
        return 0;
    if (!BlurPixels(ViewOfLock(dst), x, y, nWidth, nHeight, nRadiusX, nRadiusY, ViewOfLock(src), nSrcX, nSrcY,
                    bSkipTransparent == 1, LayoutForDestination(lpDstSD)))
        ECLogWrite("8ビットぼかしは不可能！");
    return 1;
}

BYTE DDMosaic(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, int nCellSize, DDSURFACEDATA* lpSrcSD,
              int nSrcX, int nSrcY, int bSkipTransparent)
{
    if (nCellSize <= 0)
        return 1;
    if (!lpDstSD || !lpSrcSD)
        return 0;
    Resolve(lpDstSD, lpSrcSD);
    cSurfaceLock dst, src;
    if (!dst.Lock(lpDstSD, g_DD.nBpp) || !src.Lock(lpSrcSD, g_DD.nBpp))
        return 0;
    MosaicPixels(ViewOfLock(dst), x, y, nWidth, nHeight, nCellSize, ViewOfLock(src), nSrcX, nSrcY,
                 bSkipTransparent == 1, LayoutForDestination(lpDstSD));
    return 1;
}
