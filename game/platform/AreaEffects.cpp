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
#include <cstring>
#include <functional>
#include <unordered_map>
#include <vector>

namespace {

// The most cells a mosaic fills as rectangles in one device draw. A picture of dots goes through a
// texture lock, which waits until the device has done every draw queued before it: a few such
// locks in a frame stall the drawing behind them. More cells than this are one picture of dots,
// which takes less room than their rectangles.
constexpr size_t kMosaicCellRects = 16384;
// The room the pictures computed before take in all (their dots, keys and the map's own links and
// buckets); past it they are all let go.
constexpr size_t kComputedBytes = 8u << 20;
// What a kept picture takes besides its node's key and picture and its dots: the node's link and
// hash, and the allocator's header of the node and of the dots.
constexpr size_t kEntryLinks = 4 * sizeof(void*);

// What a computed picture was computed from: the source's dots (their stamp), how the record read
// maps its columns, the source rectangle, the part of the rectangle the destination shows (in the
// rectangle's coordinates), the computation, and what of the destination's layout the computation
// reads.
struct ComputedKey {
    uint64_t nStamp;
    int nMirrorWidth, sx, sy, w, h;
    DrawRect part;
    ComputedDotsKind kind;
    bool bKeyedTexels;

    bool operator==(const ComputedKey& o) const
    {
        return nStamp == o.nStamp && nMirrorWidth == o.nMirrorWidth && sx == o.sx && sy == o.sy && w == o.w &&
               h == o.h && part.x == o.part.x && part.y == o.part.y && part.w == o.part.w && part.h == o.part.h &&
               kind.nKind == o.kind.nKind && std::equal(kind.nParams, kind.nParams + 4, o.kind.nParams) &&
               bKeyedTexels == o.bKeyedTexels;
    }
};

struct ComputedKeyHash {
    size_t operator()(const ComputedKey& k) const
    {
        size_t hash = std::hash<uint64_t>()(k.nStamp);
        for (int v : {k.nMirrorWidth, k.sx, k.sy, k.w, k.h, k.part.x, k.part.y, k.part.w, k.part.h, k.kind.nKind,
                      k.kind.nParams[0], k.kind.nParams[1], k.kind.nParams[2], k.kind.nParams[3],
                      static_cast<int>(k.bKeyedTexels)})
            hash = hash * 1000003u ^ std::hash<int>()(v);
        return hash;
    }
};

// A computed picture: the rectangle of the picture that holds its shown dots, and those dots.
struct ComputedPicture {
    DrawRect shown = {0, 0, 0, 0};
    std::vector<uint32_t> dots;
};

using ComputedMap = std::unordered_map<ComputedKey, ComputedPicture, ComputedKeyHash>;
ComputedMap g_Computed;
size_t g_nComputedEntryBytes = 0; // what the kept entries take (EntryBytes), the buckets apart

size_t EntryBytes(const ComputedPicture& picture)
{
    return sizeof(ComputedMap::value_type) + kEntryLinks + sizeof(uint32_t) * picture.dots.capacity();
}

size_t ComputedBytes() { return sizeof(void*) * g_Computed.bucket_count() + g_nComputedEntryBytes; }

void LetComputedGo()
{
    ComputedMap().swap(g_Computed);
    g_nComputedEntryBytes = 0;
}

// The key of a computation from lpSrc (the record read); false where the source's dots cannot be
// told unchanged (nothing is kept then).
bool KeyOf(ComputedKey& key, DDSURFACEDATA* lpSrc, int sx, int sy, int w, int h, const DrawRect& part,
           const ComputedDotsKind& kind, const PixelLayout& layout)
{
    DDSURFACEDATA* resolved = lpSrc;
    DDResolveMirror(&resolved);
    DDResolveBackBuffer(&resolved);
    const uint64_t stamp = SurfaceBackEnd().DotsStamp(resolved);
    if (stamp == 0)
        return false;
    key = {stamp, lpSrc->lpMirror ? lpSrc->nMirrorWidth : 0, sx, sy, w, h, part, kind, layout.bKeyedTexels};
    return true;
}

// Keeps a picture within the room of all: an empty one takes its node too.
void KeepComputed(const ComputedKey& key, ComputedPicture picture)
{
    const size_t bytes = EntryBytes(picture);
    if (bytes > kComputedBytes)
        return;
    if (ComputedBytes() + bytes > kComputedBytes)
        LetComputedGo();
    if (g_Computed.emplace(key, std::move(picture)).second)
        g_nComputedEntryBytes += bytes;
    if (ComputedBytes() > kComputedBytes) // the buckets grew past the room
        LetComputedGo();
}

// The source of a computation, read where it lies (locked for reading). A record that stands for
// its base mirrored per cell reads the base flipped within each cell, as the record's own dots
// would be: the part of it the computation may read is copied out so.
class cComputedSource {
public:
    cComputedSource() = default;
    cComputedSource(const cComputedSource&) = delete;
    cComputedSource& operator=(const cComputedSource&) = delete;

    // lpSrc (the record drawn from) for a computation of the w × h source rectangle at (sx, sy),
    // which reads up to nMargin dots around it. False when the source cannot be read.
    bool Read(DDSURFACEDATA* lpSrc, int sx, int sy, int w, int h, int nMargin)
    {
        const DDSURFACEDATA* record = lpSrc;
        DDResolveMirror(&lpSrc);
        DDResolveBackBuffer(&lpSrc);
        if (!m_Lock.Lock(lpSrc, g_DD.nBpp, true))
            return false;
        m_From = m_Lock.View();
        m_nX = sx;
        m_nY = sy;
        const int mw = record->lpMirror ? record->nMirrorWidth : 0;
        if (mw > 0)
            CopyMirrored(sx, sy, w, h, nMargin, mw);
        return true;
    }
    // The source's dots while they can be read, and where the source rectangle's top-left lies in them.
    const LockedPixels& From() const { return m_From; }
    int X() const { return m_nX; }
    int Y() const { return m_nY; }
    bool Readable() const { return m_bCopied || m_Lock.m_lpSD; }
    // Lets the source go: it can be drawn into or from again (a copy stays readable).
    void Release() { DDUnlockSurface(m_Lock); }

private:
    // Column c of the record reads column MirrorIndex(c) of the base, as the record's own dots
    // would be laid out (a last partial cell reads 0).
    void CopyMirrored(int sx, int sy, int w, int h, int nMargin, int mw)
    {
        const LockedPixels base = m_From;
        const DrawRect part = PartInside({sx - nMargin, sy - nMargin, w + 2 * nMargin, h + 2 * nMargin},
                                         base.nWidth, base.nHeight);
        m_vCopy.assign(static_cast<size_t>(part.w) * part.h, 0);
        for (int c = 0; c < part.w; ++c) {
            const int column = MirrorIndex(part.x + c, mw);
            if (column >= base.nWidth)
                continue;
            for (int r = 0; r < part.h; ++r)
                m_vCopy[static_cast<size_t>(r) * part.w + c] =
                    *reinterpret_cast<const uint32_t*>(base.At(column, part.y + r));
        }
        m_From = {reinterpret_cast<uint8_t*>(m_vCopy.data()), part.w, part.w, part.h, 4};
        m_nX = sx - part.x;
        m_nY = sy - part.y;
        m_bCopied = true;
        Release();
    }

    cSurfaceLock m_Lock;
    std::vector<uint32_t> m_vCopy;
    bool m_bCopied = false;
    LockedPixels m_From = {nullptr, 0, 0, 0, 4};
    int m_nX = 0, m_nY = 0;
};

// The dots of the effect computed last. Kept from one effect to the next, so that an effect drawn
// every frame (the screen lens) writes into memory already there instead of fresh pages; as large
// as the largest part of a destination computed, which a destination's size bounds.
std::vector<uint32_t> g_ComputedDots;

// Direct3D at 32 bits, where an effect is computed in memory and drawn as dots, so that the
// destination is never locked (its lock waits for every draw the device has queued). Only the part
// of the effect's rectangle inside the destination is computed, into g_ComputedDots. Written dots
// are opaque; the rest stay 0.
struct cComputedEffect {
    PixelLayout layout;
    DrawRect part = {0, 0, 0, 0}; // of the destination

    bool Start(DDSURFACEDATA* lpDst, int x, int y, int w, int h)
    {
        layout = SurfaceBackEnd().Layout(lpDst);
        if (!layout.bD3D || layout.nBpp != 32)
            return false;
        DDSURFACEDATA* target = lpDst;
        DDResolveBackBuffer(&target);
        part = PartInside({x, y, w, h}, target->nWidth, target->nHeight);
        return true;
    }
    LockedPixels To()
    {
        g_ComputedDots.assign(static_cast<size_t>(part.w) * part.h, 0);
        return {reinterpret_cast<uint8_t*>(g_ComputedDots.data()), part.w, part.w, part.h, 4};
    }
    uint32_t At(int c, int r) const { return g_ComputedDots[static_cast<size_t>(r) * part.w + c]; }

    // The smallest rectangle holding every written dot; of no size when there is none.
    DrawRect Shown() const
    {
        int left = part.w, top = part.h, right = 0, bottom = 0;
        for (int r = 0; r < part.h; ++r)
            for (int c = 0; c < part.w; ++c)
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
    // picture through its pixel test), packed row after row at the front of g_ComputedDots.
    DrawRect Pack() const
    {
        const DrawRect shown = Shown();
        uint32_t* dots = g_ComputedDots.data();
        for (int r = 0; r < shown.h; ++r)
            std::memmove(dots + static_cast<std::ptrdiff_t>(r) * shown.w,
                         dots + static_cast<std::ptrdiff_t>(shown.y + r) * part.w + shown.x,
                         sizeof(uint32_t) * static_cast<size_t>(shown.w));
        return shown;
    }
};

// The w × h dots at (x, y) of lpDst drawn by the device in one go, where their alpha is not 0: under
// a disabled alpha operation (with which a screen effect draws its copy opaque) the device would
// take the vertex alpha alone and draw the dots never written too, black; their alpha times the
// vertex alpha shows the written ones as the disabled operation would. False when the device does
// not draw into lpDst.
bool DrawDotsOnDevice(DDSURFACEDATA* lpDst, int x, int y, int w, int h, const uint32_t* lpDots)
{
    cSurfaceBackEnd& backEnd = SurfaceBackEnd();
    const int op = backEnd.AlphaOp();
    if (op != kAlphaOpDisable)
        return backEnd.DrawDots(lpDst, x, y, w, h, lpDots);
    backEnd.SetAlphaOp(kAlphaOpModulate);
    const bool bDrawn = backEnd.DrawDots(lpDst, x, y, w, h, lpDots);
    backEnd.SetAlphaOp(op);
    return bDrawn;
}

// The w × h dots at (x, y) of lpDst: drawn by the device in one go, or written through a lock of
// a destination the device does not draw into.
void DrawDotsAt(DDSURFACEDATA* lpDst, int x, int y, int w, int h, const uint32_t* lpDots)
{
    if (w == 0 || DrawDotsOnDevice(lpDst, x, y, w, h, lpDots))
        return;
    cSurfaceLock dst;
    if (!dst.Lock(lpDst, 32))
        return;
    dst.LimitWrites(x, y, w, h);
    const LockedPixels view = dst.View();
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            const uint32_t dot = lpDots[static_cast<size_t>(r) * w + c];
            if ((dot >> 24) && view.Inside(x + c, y + r))
                *reinterpret_cast<uint32_t*>(view.At(x + c, y + r)) = dot;
        }
}

// A computed picture whose dots start at (x, y) of lpDst.
void DrawPicture(DDSURFACEDATA* lpDst, int x, int y, const ComputedPicture& picture)
{
    const DrawRect& shown = picture.shown;
    DrawDotsAt(lpDst, x + shown.x, y + shown.y, shown.w, shown.h, picture.dots.data());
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

// Computes the effect's w × h rectangle at (x, y) of lpDst from the source rectangle at (sx, sy)
// of lpSrc in memory and draws it: compute(to, tx, ty, from, fx, fy, layout) computes its dots
// (ComputedDots), drawn as one picture, kept by what it was computed from; a picture kept from the
// same computation over the same source dots is drawn again at once. Dots that cannot be kept (a
// source whose changes are not told) may instead be drawn by direct(source, part, layout), on the
// device straight from the source, which says whether it did; part is the rectangle's part inside
// the destination, in the rectangle's coordinates. False when the effect is not computed in memory
// here (result untouched).
template <typename Compute, typename Direct>
bool ComputedInMemory(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy,
                      int nMargin, BYTE& result, const ComputedDotsKind& kind, Compute compute, Direct direct)
{
    cComputedEffect e;
    if (!e.Start(lpDst, x, y, w, h))
        return false;
    result = 1;
    if (e.part.w == 0)
        return true;
    const DrawRect part = {e.part.x - x, e.part.y - y, e.part.w, e.part.h};
    ComputedKey key;
    const bool bKeyed = KeyOf(key, lpSrc, sx, sy, w, h, part, kind, e.layout);
    if (bKeyed) {
        const auto kept = g_Computed.find(key);
        if (kept != g_Computed.end()) {
            DrawPicture(lpDst, e.part.x, e.part.y, kept->second);
            return true;
        }
    }
    cComputedSource source;
    if (!source.Read(lpSrc, sx, sy, w, h, nMargin)) {
        result = 0;
        return true;
    }
    if (!bKeyed && direct(source, part, e.layout))
        return true;
    if (!source.Readable() && !source.Read(lpSrc, sx, sy, w, h, nMargin)) {
        result = 0;
        return true;
    }
    compute(e.To(), x - e.part.x, y - e.part.y, source.From(), source.X(), source.Y(), e.layout);
    source.Release();
    const DrawRect shown = e.Pack();
    DrawDotsAt(lpDst, e.part.x + shown.x, e.part.y + shown.y, shown.w, shown.h, g_ComputedDots.data());
    if (bKeyed)
        KeepComputed(key, {shown, std::vector<uint32_t>(g_ComputedDots.begin(),
                                                        g_ComputedDots.begin() + static_cast<std::ptrdiff_t>(shown.w) *
                                                                                     shown.h)});
    return true;
}

// No direct draw: the effect is always computed.
bool NeverDirect(cComputedSource&, const DrawRect&, const PixelLayout&) { return false; }

} // namespace

BYTE DDBlur(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, int nRadiusX, int nRadiusY,
            DDSURFACEDATA* lpSrcSD, int nSrcX, int nSrcY, int bSkipTransparent)
{
    if (nRadiusX == 0 || nRadiusY == 0)
        return 1;
    if (!lpDstSD || !lpSrcSD)
        return 0;
    BYTE result = 1;
    if (ComputedInMemory(lpDstSD, x, y, nWidth, nHeight, lpSrcSD, nSrcX, nSrcY, 0, result,
                         {COMPUTED_BLUR, {nRadiusX, nRadiusY, bSkipTransparent == 1, 0}},
                         [&](const LockedPixels& to, int tx, int ty, const LockedPixels& from, int fx, int fy,
                             const PixelLayout& l) {
                             BlurPixels(to, tx, ty, nWidth, nHeight, nRadiusX, nRadiusY, from, fx, fy,
                                        bSkipTransparent == 1, l);
                         },
                         NeverDirect))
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
    if (ComputedInMemory(lpDstSD, x, y, nWidth, nHeight, lpSrcSD, nSrcX, nSrcY, 0, result,
                         {COMPUTED_MOSAIC, {nCellSize, bSkipTransparent == 1, 0, 0}},
                         [&](const LockedPixels& to, int tx, int ty, const LockedPixels& from, int fx, int fy,
                             const PixelLayout& l) {
                             MosaicPixels(to, tx, ty, nWidth, nHeight, nCellSize, from, fx, fy, bSkipTransparent == 1,
                                          l);
                         },
                         [&](cComputedSource& source, const DrawRect& part, const PixelLayout& l) {
                             if (SurfaceBackEnd().DrawsTinted())
                                 return false;
                             const std::vector<MosaicCell> cells =
                                 MosaicCells(nWidth, nHeight, nCellSize, source.From(), source.X(), source.Y(),
                                             bSkipTransparent == 1, l, part, kMosaicCellRects);
                             if (cells.size() > kMosaicCellRects)
                                 return false;
                             source.Release();
                             return FillCellsOnDevice(lpDstSD, x, y, cells);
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
                        int nMargin, BYTE& result, const ComputedDotsKind& kind, const ComputedDots& compute)
{
    return lpDstSD && lpSrcSD &&
           ComputedInMemory(lpDstSD, x, y, w, h, lpSrcSD, sx, sy, nMargin, result, kind, compute, NeverDirect);
}
