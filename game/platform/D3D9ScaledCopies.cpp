// The Direct3D 9 back end: scaled blits with the memory display's 16.16 rule. Scaled copies of
// source rectangles made in memory and kept as textures, so that a scaled blit draws as one
// unscaled quad; and scaled blits from sources that get no copy, gathered on the device in one
// quad where it can (D3D9ScaledGather.cpp), else drawn in two passes through a kept work target.
#include "game/platform/D3D9BackEnd.h"

#include "game/platform/Blit.h"
#include "game/platform/Display.h"
#include "game/platform/ScaledAxis.h"
#include "game/platform/SurfaceLock.h"
#include "game/platform/Surfaces.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

// The room the copies' textures may take; past it the copy drawn longest ago goes first. A giant
// character's cell of 64 × 64 dots takes 16 KiB at 32 bits: room for a few hundred cells and sizes.
constexpr size_t kCopyBytes = 16u << 20;

struct CopyKey {
    uint64_t nStamp;
    int sx, sy, sw, sh, w, h;
    bool operator==(const CopyKey& o) const
    {
        return nStamp == o.nStamp && sx == o.sx && sy == o.sy && sw == o.sw && sh == o.sh && w == o.w && h == o.h;
    }
};

struct CopyKeyHash {
    size_t operator()(const CopyKey& k) const
    {
        size_t hash = std::hash<uint64_t>()(k.nStamp);
        for (int v : {k.sx, k.sy, k.sw, k.sh, k.w, k.h})
            hash = hash * 1000003u ^ std::hash<int>()(v);
        return hash;
    }
};

struct ScaledCopy {
    std::unique_ptr<DDSURFACEDATA> surface;
    size_t nBytes = 0;
    uint64_t nLastUse = 0;
};

std::unordered_map<CopyKey, ScaledCopy, CopyKeyHash> g_Copies;
size_t g_nCopyBytes = 0;
uint64_t g_nUses = 0;
long g_nCopiesMade = 0;

void ReleaseCopy(ScaledCopy& copy)
{
    // Releasing draws first the queued blits that read it.
    DDReleaseSurface(copy.surface.get());
    g_nCopyBytes -= copy.nBytes;
}

// Lets copies go, those drawn longest ago first, until `bytes` more fit in the room; never
// lpKeep, the source of the copy about to be made (itself a copy).
void MakeRoom(size_t bytes, const DDSURFACEDATA* lpKeep)
{
    while (g_nCopyBytes + bytes > kCopyBytes) {
        auto oldest = g_Copies.end();
        for (auto it = g_Copies.begin(); it != g_Copies.end(); ++it)
            if (it->second.surface.get() != lpKeep &&
                (oldest == g_Copies.end() || it->second.nLastUse < oldest->second.nLastUse))
                oldest = it;
        if (oldest == g_Copies.end())
            return;
        ReleaseCopy(oldest->second);
        g_Copies.erase(oldest);
    }
}

// The source offset each destination offset of a span of `length` dots showing `source` source
// dots takes (ScaledAxis; a negative source runs backwards from the dot before the start).
std::vector<int> SpanOffsets(int length, int source)
{
    const ScaledAxis axis(length, source);
    std::vector<int> offsets(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i)
        offsets[static_cast<size_t>(i)] = axis.Offset(i);
    return offsets;
}

// The source texel of each destination offset along an axis from `start`, whose negative size
// runs backwards (the texel before start, then the one before it...).
std::vector<int> SourceTexels(int start, int size, int length)
{
    std::vector<int> texels = SpanOffsets(length, size);
    for (int& t : texels)
        t += start;
    return texels;
}

// Writes the scaled dots of the source rectangle into the copy; false when either cannot be
// locked or the rectangle leaves the source.
bool WriteScaledDots(DDSURFACEDATA* lpCopy, DDSURFACEDATA* lpSrc, int sx, int sy, int sw, int sh, int w, int h)
{
    const std::vector<int> columns = SourceTexels(sx, sw, w), rows = SourceTexels(sy, sh, h);
    const auto [minColumn, maxColumn] = std::minmax_element(columns.begin(), columns.end());
    const auto [minRow, maxRow] = std::minmax_element(rows.begin(), rows.end());
    cSurfaceLock from;
    if (!from.Lock(lpSrc, g_DD.nBpp, true))
        return false;
    if (*minColumn < 0 || *minRow < 0 || *maxColumn >= from.m_lpSD->nWidth || *maxRow >= from.m_lpSD->nHeight)
        return false;
    cSurfaceLock to;
    if (!to.Lock(lpCopy, g_DD.nBpp) || to.m_nBytes != from.m_nBytes)
        return false;
    const int bytes = to.m_nBytes;
    for (int j = 0; j < h; ++j) {
        BYTE* out = to.PixelAt(0, j);
        for (int i = 0; i < w; ++i, out += bytes)
            std::memcpy(out, from.PixelAt(columns[static_cast<size_t>(i)], rows[static_cast<size_t>(j)]),
                        static_cast<size_t>(bytes));
    }
    return true;
}

// A new copy of the source rectangle; null when it cannot be made.
std::unique_ptr<DDSURFACEDATA> MakeCopy(DDSURFACEDATA* lpSrc, int sx, int sy, int sw, int sh, int w, int h)
{
    auto copy = std::make_unique<DDSURFACEDATA>();
    if (!D3DCreateManagedTexture(copy.get(), w, h) || !WriteScaledDots(copy.get(), lpSrc, sx, sy, sw, sh, w, h)) {
        DDReleaseSurface(copy.get());
        return nullptr;
    }
    DDNameSurface(copy->szSurfaceType, "ScaledCopy");
    // The copy holds some of the source's texels: what held of them all holds of these (a draw
    // from it then chooses the same pixel test as one from the source).
    const DTDATA& src = *lpSrc->lpDT;
    DTDATA& dt = *copy->lpDT;
    dt.bColorKey = src.bColorKey;
    dt.bBinaryAlpha = src.bBinaryAlpha;
    dt.bClearTexels = src.bClearTexels;
    ++g_nCopiesMade;
    return copy;
}

// The work target of the scaled blits drawn in two passes, and what it holds now.
std::unique_ptr<DDSURFACEDATA> g_pWorkTarget;

// One axis of a scaled blit as drawn: the source offset of every destination offset of the span
// (SpanOffsets), and the offsets [nFirst, nEnd) that land on the destination.
struct DrawnAxis {
    std::vector<int> offsets;
    int nFirst = 0, nEnd = 0;

    DrawnAxis(int pos, int length, int source, int target)
        : offsets(SpanOffsets(length, std::abs(source))),
          nFirst(std::clamp(-pos, 0, length)),
          nEnd(std::clamp(target - pos, 0, length))
    {
    }
    bool Empty() const { return nFirst >= nEnd; }
    // The source offsets the drawn part shows run from Base() for Span() dots.
    int Base() const { return offsets[static_cast<size_t>(nFirst)]; }
    int Span() const { return offsets[static_cast<size_t>(nEnd - 1)] - Base() + 1; }
    // Calls run(first, length, source offset) for each run of drawn offsets showing one source dot.
    template <typename Run>
    void EachRun(Run run) const
    {
        for (int i = nFirst; i < nEnd;) {
            const int from = offsets[static_cast<size_t>(i)];
            int end = i + 1;
            while (end < nEnd && offsets[static_cast<size_t>(end)] == from)
                ++end;
            run(i, end - i, from);
            i = end;
        }
    }
};

// The texture coordinate of the edge or centre `at` dots along an axis from `start`, which a
// negative size runs backwards, over a texture `size` dots long.
float AlongAxis(int start, int sourceSize, float at, float size)
{
    return (sourceSize >= 0 ? start + at : start - at) / size;
}

std::vector<D3DQUADVERTEX> g_vPassVertices;

// The first pass: each drawn source column stretched over its run of destination columns, all
// Span() source rows of the drawn rows beneath it, copied texel for texel into the work target.
bool StretchColumns(const BATCHBLIT& r, const DrawnAxis& columns, const DrawnAxis& rows, DDSURFACEDATA* lpWork)
{
    const float tw = static_cast<float>(r.lpSrc->nTexWidth), th = static_cast<float>(r.lpSrc->nTexHeight);
    const float v0 = AlongAxis(r.sy, r.sh, static_cast<float>(rows.Base()), th);
    const float v1 = AlongAxis(r.sy, r.sh, static_cast<float>(rows.Base() + rows.Span()), th);
    std::vector<D3DQUADVERTEX>& vertices = g_vPassVertices;
    vertices.clear();
    columns.EachRun([&](int first, int length, int from) {
        const float u = AlongAxis(r.sx, r.sw, from + 0.5f, tw);
        vertices.resize(vertices.size() + 4);
        D3DQuad(&vertices[vertices.size() - 4], static_cast<float>(first - columns.nFirst), 0,
                static_cast<float>(length), static_cast<float>(rows.Span()), 0xFFFFFFFF, u, v0, u, v1);
    });
    return D3DDrawQuadRun(lpWork, vertices, r.lpSrc->lpDT->lpTexture,
                          {D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG1, D3DTA_TEXTURE,
                           D3DTA_DIFFUSE},
                          D3DPIXELS_OPAQUE);
}

// The second pass: each row of the work target stretched over its run of destination rows, drawn
// as the blit would draw from its source.
bool StretchRows(const BATCHBLIT& r, const DrawnAxis& columns, const DrawnAxis& rows, DDSURFACEDATA* lpWork)
{
    const float tw = static_cast<float>(lpWork->nTexWidth), th = static_cast<float>(lpWork->nTexHeight);
    const int width = columns.nEnd - columns.nFirst;
    std::vector<D3DQUADVERTEX>& vertices = g_vPassVertices;
    vertices.clear();
    rows.EachRun([&](int first, int length, int from) {
        const float v = (from - rows.Base() + 0.5f) / th;
        vertices.resize(vertices.size() + 4);
        D3DQuad(&vertices[vertices.size() - 4], static_cast<float>(r.x + columns.nFirst), static_cast<float>(r.y + first),
                static_cast<float>(width), static_cast<float>(length), r.dwDrawColor, 0, v, width / tw, v);
    });
    const int test = D3DBlitPixelTest(r.lpSrc, r.dwDrawColor, static_cast<int>(r.dwAlphaOp));
    const D3DRECT drawn = {r.x + columns.nFirst, r.y + rows.nFirst, r.x + columns.nEnd, r.y + rows.nEnd};
    return D3DClearUnderScaledBlit(r, drawn, test) &&
           D3DDrawQuadRun(r.lpDst, vertices, lpWork->lpDT->lpTexture,
                          {static_cast<int>(r.dwColorOp), D3DTA_TEXTURE, D3DTA_DIFFUSE, static_cast<int>(r.dwAlphaOp),
                           D3DTA_TEXTURE, D3DTA_DIFFUSE},
                          test);
}

} // namespace

bool D3DClearUnderScaledBlit(const BATCHBLIT& r, const D3DRECT& drawn, int nPixelTest)
{
    if (r.nFlags != 0 || !D3DOpaqueBlitClears(r.lpSrc, nPixelTest))
        return true;
    if (!D3DBeginScene() || !D3DSetRenderTarget(r.lpDst))
        return false;
    g_DD.lpDevice->Clear(1, &drawn, D3DCLEAR_TARGET, D3DKeyedClearColour(r.lpDst), 1.0f, 0);
    D3DCountDeviceDraw();
    return true;
}

DDSURFACEDATA* D3DKeptWorkTarget(std::unique_ptr<DDSURFACEDATA>& kept, int w, int h, const char* name)
{
    DDSURFACEDATA* work = kept.get();
    if (work && work->lpDT && work->nWidth >= w && work->nHeight >= h)
        return work;
    if (work && work->lpDT) {
        w = std::max(w, work->nWidth);
        h = std::max(h, work->nHeight);
        DDReleaseSurface(work);
    }
    kept = std::make_unique<DDSURFACEDATA>();
    work = kept.get();
    if (!DDCreateSurface(work, w, h, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0) || !work->lpDT ||
        !work->lpDT->bRenderTarget || !work->lpDT->lpTexture) {
        DDReleaseSurface(work);
        kept.reset();
        return nullptr;
    }
    DDNameSurface(work->szSurfaceType, name);
    return work;
}

uint64_t D3DNewTexelStamp()
{
    static std::atomic<uint64_t> s_nStamps{0};
    return ++s_nStamps;
}

DDSURFACEDATA* D3DScaledCopy(DDSURFACEDATA* lpSrc, int sx, int sy, int sw, int sh, int w, int h)
{
    const DTDATA* src = lpSrc ? lpSrc->lpDT : nullptr;
    if (!g_DD.lpDevice || !src || !src->lpTexture || src->bRenderTarget || lpSrc == &BackBuffer || w <= 0 ||
        h <= 0 || sw == 0 || sh == 0)
        return nullptr;
    const CopyKey key = {src->nTexelStamp, sx, sy, sw, sh, w, h};
    auto found = g_Copies.find(key);
    if (found != g_Copies.end()) {
        found->second.nLastUse = ++g_nUses;
        return found->second.surface.get();
    }
    const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    MakeRoom(bytes, lpSrc);
    std::unique_ptr<DDSURFACEDATA> surface = MakeCopy(lpSrc, sx, sy, sw, sh, w, h);
    if (!surface)
        return nullptr;
    DDSURFACEDATA* made = surface.get();
    g_Copies[key] = {std::move(surface), bytes, ++g_nUses};
    g_nCopyBytes += bytes;
    return made;
}

void D3DReleaseScaledCopies()
{
    for (auto& [key, copy] : g_Copies)
        ReleaseCopy(copy);
    g_Copies.clear();
    g_nCopyBytes = 0;
    if (g_pWorkTarget)
        DDReleaseSurface(g_pWorkTarget.get());
    g_pWorkTarget.reset();
}

bool D3DDrawScaledBlit(const BATCHBLIT& r)
{
    if (!g_DD.lpDevice || !r.lpSrc->lpDT || !r.lpSrc->lpDT->lpTexture || r.w <= 0 || r.h <= 0 || r.sw == 0 ||
        r.sh == 0)
        return false;
    const DrawnAxis columns(r.x, r.w, r.sw, r.lpDst->nWidth), rows(r.y, r.h, r.sh, r.lpDst->nHeight);
    if (columns.Empty() || rows.Empty())
        return true;
    if (D3DGatherScaledBlit(r, columns.nFirst, columns.nEnd, rows.nFirst, rows.nEnd))
        return true;
    DDSURFACEDATA* work = D3DKeptWorkTarget(g_pWorkTarget, columns.nEnd - columns.nFirst, rows.Span(), "ScaledBlitWork");
    return work && StretchColumns(r, columns, rows, work) && StretchRows(r, columns, rows, work);
}

void D3DScaledBlitWorkSize(int& nWidth, int& nHeight)
{
    const DDSURFACEDATA* work = g_pWorkTarget.get();
    nWidth = work ? work->nWidth : 0;
    nHeight = work ? work->nHeight : 0;
}

long D3DScaledCopiesMade() { return g_nCopiesMade; }

DDSURFACEDATA* cD3D9BackEnd::KeptCopy(DDSURFACEDATA* lpSrc, int sx, int sy, int sw, int sh, int w, int h)
{
    // As a blit reads it: a record standing for its base (mirrored per cell or not) reads the base.
    DDResolveBackBuffer(&lpSrc);
    if (lpSrc->lpMirror) {
        D3DMapMirrorSource(lpSrc, sx, sy, sw, sh);
        lpSrc = lpSrc->lpMirror;
    }
    return D3DScaledCopy(lpSrc, sx, sy, sw, sh, w, h);
}
