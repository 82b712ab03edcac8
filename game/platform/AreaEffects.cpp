// Blur and mosaic under every back end: on locked pixels, or under Direct3D at 32 bits computed in
// memory and drawn as one picture of dots, a mosaic of not too many cells as its cells' rectangles.
#include "game/platform/AreaEffects.h"

#include "base/ReportLog.h"
#include "game/platform/BatchQueue.h"
#include "game/platform/Blit.h"
#include "game/platform/Display.h"
#include "game/platform/SurfaceBackEnd.h"
#include "game/platform/SurfaceLock.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

// The most cells a mosaic fills as rectangles in one device draw. A picture of dots goes through a
// texture lock, which waits until the device has done every draw queued before it: a few such
// locks in a frame stall the drawing behind them. More cells than this are one picture of dots,
// which takes less room than their rectangles.
constexpr size_t kMosaicCellRects = 16384;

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

// Direct3D at 32 bits, where an effect is computed in memory and drawn as dots, so that the
// destination is never locked (its lock waits for every draw the device has queued). A loaded
// source is read from its memory copy. Written dots are opaque; the rest stay 0.
struct cComputedEffect {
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
    bool Read(DDSURFACEDATA* lpSrc, int sx, int sy) { return CopySource(source, w, h, lpSrc, sx, sy); }
    LockedPixels From() { return {reinterpret_cast<uint8_t*>(source.data()), w, w, h, 4}; }
    LockedPixels To()
    {
        dots.assign(static_cast<size_t>(w) * h, 0);
        return {reinterpret_cast<uint8_t*>(dots.data()), w, w, h, 4};
    }
    uint32_t At(int c, int r) const { return dots[static_cast<size_t>(r) * w + c]; }

    // The smallest rectangle holding every written dot; of no size when there is none.
    DrawRect Shown() const
    {
        int left = w, top = h, right = 0, bottom = 0;
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c)
                if (At(c, r) >> 24) {
                    left = std::min(left, c);
                    right = std::max(right, c + 1);
                    top = std::min(top, r);
                    bottom = std::max(bottom, r + 1);
                }
        return right > left ? DrawRect{left, top, right - left, bottom - top} : DrawRect{0, 0, 0, 0};
    }

    // The written dots at (x, y) of lpDst: drawn by the device in one go, only the rectangle that
    // holds them (a lens reads far around its disc, and a character's cell has empty margins: the
    // device would still pass every dot of the whole picture through its pixel test), or written
    // through a lock of a destination the device does not draw into.
    void Draw(DDSURFACEDATA* lpDst, int x, int y) const
    {
        const DrawRect shown = Shown();
        if (shown.w == 0)
            return;
        std::vector<uint32_t> part(static_cast<size_t>(shown.w) * shown.h);
        for (int r = 0; r < shown.h; ++r)
            std::copy_n(dots.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(shown.y + r) * w + shown.x),
                        shown.w, part.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(r) * shown.w));
        if (SurfaceBackEnd().DrawDots(lpDst, x + shown.x, y + shown.y, shown.w, shown.h, part.data()))
            return;
        cSurfaceLock dst;
        if (!dst.Lock(lpDst, 32))
            return;
        dst.LimitWrites(x, y, w, h);
        const LockedPixels view = dst.View();
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c)
                if ((At(c, r) >> 24) && view.Inside(x + c, y + r))
                    *reinterpret_cast<uint32_t*>(view.At(x + c, y + r)) = At(c, r);
    }
};

// The cells at (x, y) of lpDst filled as opaque rectangles by the device, all in one draw; false
// when they are too many for that, a tint is on (a fill shows no tint), or the device does not
// draw into lpDst (nothing drawn).
bool FillCellsOnDevice(DDSURFACEDATA* lpDst, int x, int y, const std::vector<MosaicCell>& cells)
{
    if (cells.size() > kMosaicCellRects || SurfaceBackEnd().DrawsTinted())
        return false;
    if (cells.empty())
        return true;
    DDResolveBackBuffer(&lpDst);
    std::vector<BATCHRECT> rects;
    rects.reserve(cells.size());
    for (const MosaicCell& cell : cells)
        rects.push_back({lpDst, x + cell.x, y + cell.y, cell.w, cell.h, cell.value});
    return SurfaceBackEnd().DrawRectRun(rects, 0, static_cast<int>(rects.size()));
}

// Computes the effect on the source rectangle in memory and draws it: drawn(from, layout) draws it
// on the device straight from the source and says whether it did; else compute(to, from, layout)
// computes its dots, drawn as one picture. False when the effect is not computed in memory here
// (result untouched).
template <typename Compute, typename Drawn>
bool ComputedInMemory(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy,
                      BYTE& result, Compute compute, Drawn drawn)
{
    cComputedEffect e;
    if (!e.Start(lpDst, w, h))
        return false;
    result = e.Read(lpSrc, sx, sy) ? 1 : 0;
    if (!result || drawn(e.From(), e.layout))
        return true;
    compute(e.To(), e.From(), e.layout);
    e.Draw(lpDst, x, y);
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
    if (ComputedInMemory(lpDstSD, x, y, nWidth, nHeight, lpSrcSD, nSrcX, nSrcY, result,
                         [&](const LockedPixels& to, const LockedPixels& from, const PixelLayout& l) {
                             BlurPixels(to, 0, 0, to.nWidth, to.nHeight, nRadiusX, nRadiusY, from, 0, 0,
                                        bSkipTransparent == 1, l);
                         },
                         [](const LockedPixels&, const PixelLayout&) { return false; }))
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
    if (ComputedInMemory(lpDstSD, x, y, nWidth, nHeight, lpSrcSD, nSrcX, nSrcY, result,
                         [&](const LockedPixels& to, const LockedPixels& from, const PixelLayout& l) {
                             MosaicPixels(to, 0, 0, to.nWidth, to.nHeight, nCellSize, from, 0, 0,
                                          bSkipTransparent == 1, l);
                         },
                         [&](const LockedPixels& from, const PixelLayout& l) {
                             return FillCellsOnDevice(lpDstSD, x, y,
                                                      MosaicCells(nWidth, nHeight, nCellSize, from, 0, 0,
                                                                  bSkipTransparent == 1, l));
                         }))
        return result;
    const DrawRect writes = {x, y, nWidth, nHeight};
    return DDDrawLockedPair(
        lpDstSD, lpSrcSD,
        [&](const auto& dst, const auto& src, const auto& l) {
            MosaicPixels(dst, x, y, nWidth, nHeight, nCellSize, src, nSrcX, nSrcY, bSkipTransparent == 1, l);
        },
        &writes);
}

bool DDDrawComputedDots(DDSURFACEDATA* lpDstSD, int x, int y, int w, int h, DDSURFACEDATA* lpSrcSD, int sx, int sy,
                        BYTE& result, const ComputedDots& compute)
{
    return lpDstSD && lpSrcSD &&
           ComputedInMemory(lpDstSD, x, y, w, h, lpSrcSD, sx, sy, result, compute,
                            [](const LockedPixels&, const PixelLayout&) { return false; });
}
