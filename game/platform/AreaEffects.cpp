// Blur and mosaic under every back end: on locked pixels, or under Direct3D at 32 bits computed in
// memory and drawn as fills.
#include "game/platform/AreaEffects.h"

#include "base/ReportLog.h"
#include "game/platform/Blit.h"
#include "game/platform/Display.h"
#include "game/platform/SurfaceBackEnd.h"
#include "game/platform/SurfaceLock.h"

#include <algorithm>
#include <vector>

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

// Direct3D at 32 bits, where an effect is computed in memory and drawn as fills, so that the
// destination is never locked (its lock waits for every draw the device has queued). A loaded
// source is read from its memory copy. Written dots are opaque; the rest stay 0.
struct cFilledEffect {
    PixelLayout layout;
    int w = 0, h = 0;
    std::vector<uint32_t> source, dots;

    bool Start(DDSURFACEDATA* lpDst, int nWidth, int nHeight)
    {
        layout = SurfaceBackEnd().Layout(lpDst);
        w = std::max(nWidth, 0);
        h = std::max(nHeight, 0);
        return layout.bD3D && layout.nBpp == 32;
    }
    bool Read(DDSURFACEDATA* lpSrc, int sx, int sy)
    {
        dots.assign(static_cast<size_t>(w) * h, 0);
        return CopySource(source, w, h, lpSrc, sx, sy);
    }
    LockedPixels From() { return {reinterpret_cast<uint8_t*>(source.data()), w, w, h, 4}; }
    LockedPixels To() { return {reinterpret_cast<uint8_t*>(dots.data()), w, w, h, 4}; }
    uint32_t At(int c, int r) const { return dots[static_cast<size_t>(r) * w + c]; }
};

bool MosaicByFills(DDSURFACEDATA* lpDst, int x, int y, int w, int h, int nCell, DDSURFACEDATA* lpSrc, int sx, int sy,
                   bool bSkip, BYTE& result)
{
    cFilledEffect e;
    if (!e.Start(lpDst, w, h))
        return false;
    result = e.Read(lpSrc, sx, sy) ? 1 : 0;
    if (!result)
        return true;
    MosaicPixels(e.To(), 0, 0, e.w, e.h, nCell, e.From(), 0, 0, bSkip, e.layout);
    for (int cy = 0; cy < e.h; cy += nCell) {
        for (int cx = 0; cx < e.w; cx += nCell) {
            const uint32_t value = e.At(cx, cy);
            if (value >> 24)
                DDFillRectRGB(lpDst, x + cx, y + cy, std::min(nCell, e.w - cx), std::min(nCell, e.h - cy), value);
        }
    }
    return true;
}

// The blur's dots drawn as fills, one per run of equal dots in a row.
bool BlurByFills(DDSURFACEDATA* lpDst, int x, int y, int w, int h, int rx, int ry, DDSURFACEDATA* lpSrc, int sx, int sy,
                 bool bSkip, BYTE& result)
{
    cFilledEffect e;
    if (!e.Start(lpDst, w, h))
        return false;
    result = e.Read(lpSrc, sx, sy) ? 1 : 0;
    if (!result)
        return true;
    BlurPixels(e.To(), 0, 0, e.w, e.h, rx, ry, e.From(), 0, 0, bSkip, e.layout);
    for (int r = 0; r < e.h; ++r) {
        for (int c = 0; c < e.w;) {
            const uint32_t value = e.At(c, r);
            int end = c + 1;
            while (end < e.w && e.At(end, r) == value)
                ++end;
            if (value >> 24)
                DDFillRectRGB(lpDst, x + c, y + r, end - c, 1, value);
            c = end;
        }
    }
    return true;
}

} // namespace

BYTE DDBlur(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, int nRadiusX, int nRadiusY,
            DDSURFACEDATA* lpSrcSD, int nSrcX, int nSrcY, int bSkipTransparent)
{
    if (nRadiusX == 0 || nRadiusY == 0)
        return 1;
    if (!lpDstSD || !lpSrcSD)
        return 0;
    BYTE result = 1;
    if (BlurByFills(lpDstSD, x, y, nWidth, nHeight, nRadiusX, nRadiusY, lpSrcSD, nSrcX, nSrcY, bSkipTransparent == 1,
                    result))
        return result;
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
