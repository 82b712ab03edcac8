// Blur and mosaic under every back end: on locked pixels, or under Direct3D at 32 bits computed in
// memory and drawn as one picture of dots (kept, and drawn again from a kept texture, while its
// source's dots stay as they were), an untinted mosaic of the screen's dots as its cells' rectangles.
#include "game/platform/AreaEffects.h"

#include "base/ReportLog.h"
#include "game/platform/BatchQueue.h"
#include "game/platform/Blit.h"
#include "game/platform/Display.h"
#include "game/platform/SurfaceBackEnd.h"
#include "game/platform/SurfaceLock.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace {

// The most cells a mosaic fills as rectangles in one device draw. A picture of dots goes through a
// texture lock, which waits until the device has done every draw queued before it: a few such
// locks in a frame stall the drawing behind them. More cells than this are one picture of dots,
// which takes less room than their rectangles.
constexpr size_t kMosaicCellRects = 16384;
// The room the pictures computed before take (their shown dots); past it they are all let go.
constexpr size_t kComputedBytes = 8u << 20;

// What a computed picture was computed from: the source's dots (their stamp), how the record read
// maps its columns, the source rectangle, the computation, and what of the destination's layout
// the computation reads.
struct ComputedKey {
    uint64_t nStamp;
    int nMirrorWidth, sx, sy, w, h;
    ComputedDotsKind kind;
    bool bKeyedTexels;

    bool operator==(const ComputedKey& o) const
    {
        return nStamp == o.nStamp && nMirrorWidth == o.nMirrorWidth && sx == o.sx && sy == o.sy && w == o.w &&
               h == o.h && kind.nKind == o.kind.nKind && std::equal(kind.nParams, kind.nParams + 4, o.kind.nParams) &&
               bKeyedTexels == o.bKeyedTexels;
    }
};

struct ComputedKeyHash {
    size_t operator()(const ComputedKey& k) const
    {
        size_t hash = std::hash<uint64_t>()(k.nStamp);
        for (int v : {k.nMirrorWidth, k.sx, k.sy, k.w, k.h, k.kind.nKind, k.kind.nParams[0], k.kind.nParams[1],
                      k.kind.nParams[2], k.kind.nParams[3], static_cast<int>(k.bKeyedTexels)})
            hash = hash * 1000003u ^ std::hash<int>()(v);
        return hash;
    }
};

// A computed picture: the rectangle of the w × h picture that holds its shown dots, and those dots.
struct ComputedPicture {
    DrawRect shown = {0, 0, 0, 0};
    std::vector<uint32_t> dots;
};

std::unordered_map<ComputedKey, ComputedPicture, ComputedKeyHash> g_Computed;
size_t g_nComputedBytes = 0;

// The key of a computation from lpSrc (the record read); false where the source's dots cannot be
// told unchanged (nothing is kept then).
bool KeyOf(ComputedKey& key, DDSURFACEDATA* lpSrc, int sx, int sy, int w, int h, const ComputedDotsKind& kind,
           const PixelLayout& layout)
{
    DDSURFACEDATA* resolved = lpSrc;
    DDResolveMirror(&resolved);
    DDResolveBackBuffer(&resolved);
    const uint64_t stamp = SurfaceBackEnd().DotsStamp(resolved);
    if (stamp == 0)
        return false;
    key = {stamp, lpSrc->lpMirror ? lpSrc->nMirrorWidth : 0, sx, sy, w, h, kind, layout.bKeyedTexels};
    return true;
}

void KeepComputed(const ComputedKey& key, const ComputedPicture& picture)
{
    const size_t bytes = sizeof(uint32_t) * picture.dots.size();
    if (bytes > kComputedBytes)
        return;
    if (g_nComputedBytes + bytes > kComputedBytes) {
        g_Computed.clear();
        g_nComputedBytes = 0;
    }
    if (g_Computed.emplace(key, picture).second)
        g_nComputedBytes += bytes;
}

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

    // The written dots as the rectangle that holds them (a lens reads far around its disc, and a
    // character's cell has empty margins: the device would still pass every dot of the whole
    // picture through its pixel test).
    ComputedPicture Picture() const
    {
        ComputedPicture picture;
        picture.shown = Shown();
        const DrawRect& shown = picture.shown;
        picture.dots.resize(static_cast<size_t>(shown.w) * shown.h);
        for (int r = 0; r < shown.h; ++r)
            std::copy_n(dots.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(shown.y + r) * w + shown.x),
                        shown.w, picture.dots.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(r) * shown.w));
        return picture;
    }
};

// A computed picture whose w × h dots start at (x, y) of lpDst: drawn by the device in one go, or
// written through a lock of a destination the device does not draw into.
void DrawPicture(DDSURFACEDATA* lpDst, int x, int y, const ComputedPicture& picture)
{
    const DrawRect& shown = picture.shown;
    if (shown.w == 0)
        return;
    const int left = x + shown.x, top = y + shown.y;
    if (SurfaceBackEnd().DrawDots(lpDst, left, top, shown.w, shown.h, picture.dots.data()))
        return;
    cSurfaceLock dst;
    if (!dst.Lock(lpDst, 32))
        return;
    dst.LimitWrites(left, top, shown.w, shown.h);
    const LockedPixels view = dst.View();
    for (int r = 0; r < shown.h; ++r)
        for (int c = 0; c < shown.w; ++c) {
            const uint32_t dot = picture.dots[static_cast<size_t>(r) * shown.w + c];
            if ((dot >> 24) && view.Inside(left + c, top + r))
                *reinterpret_cast<uint32_t*>(view.At(left + c, top + r)) = dot;
        }
}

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

// Computes the effect on the source rectangle in memory and draws it: compute(to, from, layout)
// computes its dots, drawn as one picture, kept by what it was computed from; a picture kept from
// the same computation over the same source dots is drawn again at once. Dots that cannot be kept
// (a source whose changes are not told) may instead be drawn by drawn(from, layout), on the device
// straight from the source, which says whether it did (bMayDrawDirect). False when the effect is
// not computed in memory here (result untouched).
template <typename Compute, typename Drawn>
bool ComputedInMemory(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy,
                      BYTE& result, const ComputedDotsKind& kind, bool bMayDrawDirect, Compute compute, Drawn drawn)
{
    cComputedEffect e;
    if (!e.Start(lpDst, w, h))
        return false;
    ComputedKey key;
    const bool bKeyed = KeyOf(key, lpSrc, sx, sy, e.w, e.h, kind, e.layout);
    if (bKeyed) {
        const auto kept = g_Computed.find(key);
        if (kept != g_Computed.end()) {
            result = 1;
            DrawPicture(lpDst, x, y, kept->second);
            return true;
        }
    }
    result = e.Read(lpSrc, sx, sy) ? 1 : 0;
    if (!result || (!bKeyed && bMayDrawDirect && drawn(e.From(), e.layout)))
        return true;
    compute(e.To(), e.From(), e.layout);
    const ComputedPicture picture = e.Picture();
    DrawPicture(lpDst, x, y, picture);
    if (bKeyed)
        KeepComputed(key, picture);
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
                         {COMPUTED_BLUR, {nRadiusX, nRadiusY, bSkipTransparent == 1, 0}}, false,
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
    // Untinted, a mosaic of dots that cannot be kept (the screen's) is drawn as its cells'
    // rectangles from the source's dots, read each time: no texture is written for it.
    if (ComputedInMemory(lpDstSD, x, y, nWidth, nHeight, lpSrcSD, nSrcX, nSrcY, result,
                         {COMPUTED_MOSAIC, {nCellSize, bSkipTransparent == 1, 0, 0}},
                         !SurfaceBackEnd().DrawsTinted(),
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
                        BYTE& result, const ComputedDotsKind& kind, const ComputedDots& compute)
{
    return lpDstSD && lpSrcSD &&
           ComputedInMemory(lpDstSD, x, y, w, h, lpSrcSD, sx, sy, result, kind, false, compute,
                            [](const LockedPixels&, const PixelLayout&) { return false; });
}
