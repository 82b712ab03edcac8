// Blur and mosaic on locked pixels under every back end.
#include "game/platform/AreaEffects.h"

#include "base/ReportLog.h"
#include "game/platform/Blit.h"

BYTE DDBlur(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, int nRadiusX, int nRadiusY,
            DDSURFACEDATA* lpSrcSD, int nSrcX, int nSrcY, int bSkipTransparent)
{
    if (nRadiusX == 0 || nRadiusY == 0)
        return 1;
    return DDDrawLockedPair(lpDstSD, lpSrcSD, [&](const auto& dst, const auto& src, const auto& l) {
        if (!BlurPixels(dst, x, y, nWidth, nHeight, nRadiusX, nRadiusY, src, nSrcX, nSrcY, bSkipTransparent == 1, l))
            ECLogWrite("8ビットぼかしは不可能！");
    });
}

BYTE DDMosaic(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, int nCellSize, DDSURFACEDATA* lpSrcSD,
              int nSrcX, int nSrcY, int bSkipTransparent)
{
    if (nCellSize <= 0)
        return 1;
    const DrawRect writes = {x, y, nWidth, nHeight};
    return DDDrawLockedPair(
        lpDstSD, lpSrcSD,
        [&](const auto& dst, const auto& src, const auto& l) {
            MosaicPixels(dst, x, y, nWidth, nHeight, nCellSize, src, nSrcX, nSrcY, bSkipTransparent == 1, l);
        },
        &writes);
}
