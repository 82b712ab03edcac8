// Blur and mosaic on locked pixels under every back end.
#include "game/platform/AreaEffects.h"

#include "base/ReportLog.h"
#include "game/platform/Blit.h"
#include "game/platform/Display.h"
#include "game/platform/SurfaceBackEnd.h"
#include "game/platform/SurfaceLock.h"

#include <algorithm>
#include <vector>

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

namespace {

// Column j of a source rectangle at sx: a record that stands for its base mirrored per cell reads
// the base flipped within the cell, as the device draws it.
int SourceColumn(const DDSURFACEDATA* lpSrc, int sx, int j)
{
    const int mw = lpSrc->lpMirror ? lpSrc->nMirrorWidth : 0;
    if (mw <= 0)
        return sx + j;
    const int cell = sx / mw;
    return (cell + 1) * mw - (sx - cell * mw) - 1 - j;
}

// The source rectangle copied out of the locked source; pixels outside it read 0.
bool CopySource(std::vector<uint32_t>& pixels, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy)
{
    const DDSURFACEDATA* record = lpSrc;
    DDResolveMirror(&lpSrc);
    DDResolveBackBuffer(&lpSrc);
    cSurfaceLock src;
    if (!src.Lock(lpSrc, g_DD.nBpp, true))
        return false;
    const LockedPixels view = src.View();
    pixels.assign(static_cast<size_t>(w) * h, 0);
    for (int r = 0; r < h; ++r) {
        for (int j = 0; j < w; ++j) {
            const int c = SourceColumn(record, sx, j);
            if (view.Inside(c, sy + r))
                pixels[static_cast<size_t>(r) * w + j] = *reinterpret_cast<const uint32_t*>(view.At(c, sy + r));
        }
    }
    return true;
}

// Direct3D at 32 bits: the cells computed in memory and drawn as fills, so that the destination
// is never locked (its lock waits for every draw the device has queued). A loaded source is read
// from its memory copy.
bool MosaicByFills(DDSURFACEDATA* lpDst, int x, int y, int w, int h, int nCell, DDSURFACEDATA* lpSrc, int sx, int sy,
                   bool bSkip, BYTE& result)
{
    const PixelLayout layout = SurfaceBackEnd().Layout(lpDst);
    if (!layout.bD3D || layout.nBpp != 32)
        return false;
    result = 1;
    if (w <= 0 || h <= 0)
        return true;
    std::vector<uint32_t> source, cells(static_cast<size_t>(w) * h, 0);
    if (!CopySource(source, w, h, lpSrc, sx, sy)) {
        result = 0;
        return true;
    }
    const LockedPixels from = {reinterpret_cast<uint8_t*>(source.data()), w, w, h, 4};
    const LockedPixels to = {reinterpret_cast<uint8_t*>(cells.data()), w, w, h, 4};
    MosaicPixels(to, 0, 0, w, h, nCell, from, 0, 0, bSkip, layout);
    for (int cy = 0; cy < h; cy += nCell) {
        for (int cx = 0; cx < w; cx += nCell) {
            const uint32_t value = cells[static_cast<size_t>(cy) * w + cx];
            if (value >> 24)
                DDFillRectRGB(lpDst, x + cx, y + cy, std::min(nCell, w - cx), std::min(nCell, h - cy), value);
        }
    }
    return true;
}

} // namespace

BYTE DDMosaic(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, int nCellSize, DDSURFACEDATA* lpSrcSD,
              int nSrcX, int nSrcY, int bSkipTransparent)
{
    if (nCellSize <= 0)
        return 1;
    if (!lpDstSD || !lpSrcSD)
        return 0;
    BYTE result = 1;
    if (MosaicByFills(lpDstSD, x, y, nWidth, nHeight, nCellSize, lpSrcSD, nSrcX, nSrcY, bSkipTransparent == 1, result))
        return result;
    const DrawRect writes = {x, y, nWidth, nHeight};
    return DDDrawLockedPair(
        lpDstSD, lpSrcSD,
        [&](const auto& dst, const auto& src, const auto& l) {
            MosaicPixels(dst, x, y, nWidth, nHeight, nCellSize, src, nSrcX, nSrcY, bSkipTransparent == 1, l);
        },
        &writes);
}
