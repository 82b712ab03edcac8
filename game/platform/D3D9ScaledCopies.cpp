// The Direct3D 9 back end: scaled copies of source rectangles, made in memory by the memory
// display's 16.16 rule and kept as textures, so that a scaled blit draws as one unscaled quad.
#include "game/platform/D3D9BackEnd.h"

#include "game/platform/Display.h"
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

// The source offset that destination offset i of a span of `length` dots showing `source` source
// dots takes: (i × step) >> 16 with step = (source << 16) / length, as the memory display's
// scaled copy picks it.
std::vector<int> SpanOffsets(int length, int source)
{
    std::vector<int> offsets(static_cast<size_t>(length));
    const uint32_t step = (static_cast<uint32_t>(source) << 16) / static_cast<uint32_t>(length);
    for (int i = 0; i < length; ++i)
        offsets[static_cast<size_t>(i)] = static_cast<int>((static_cast<uint32_t>(i) * step) >> 16);
    return offsets;
}

// The source texel of each destination offset along an axis from `start`, whose negative size
// runs backwards (the texel before start, then the one before it...).
std::vector<int> SourceTexels(int start, int size, int length)
{
    std::vector<int> texels = SpanOffsets(length, std::abs(size));
    for (int& t : texels)
        t = size >= 0 ? start + t : start - 1 - t;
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

} // namespace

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
