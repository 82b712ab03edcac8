// The Direct3D 9 back end: a scaled blit from a render target (the screen zoom's) drawn as one
// quad whose pixel shader reads each dot's source column and row from two small kept maps, so
// that it shows the dots of ScaledAxis's rule without a quad per source column and row. Before its
// first scaled blit on a device, and before one from a source texture larger than those checked,
// the gather draws a scaled blit of known dots over a source texture of that size and reads it
// back: a device that does not show the dots the rule gives (a driver reading the maps otherwise,
// or with too few bits for that size) draws its scaled blits in two passes from then on.
#include "game/platform/D3D9BackEnd.h"

#include "game/platform/DrawBatch.h"
#include "game/platform/ScaledAxis.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// ps_2_0, hand-assembled (no compiler at build or run time):
//   dcl t0.xy; dcl_2d s0 (the column map); dcl_2d s1 (the row map); dcl_2d s2 (the source)
//   texld r0, t0, s0     red: the source column's centre, green 0
//   texld r1, t0, s1     green: the source row's centre, red 0
//   add r0, r0, r1       the source texel's centre
//   texld r2, r0, s2     the source texel there
//   mov oC0, r2
constexpr DWORD kScaledGatherShader[] = {
    0xFFFF0200,
    0x0200001F, 0x80000000, 0xB0030000,
    0x0200001F, 0x90000000, 0xA00F0800,
    0x0200001F, 0x90000000, 0xA00F0801,
    0x0200001F, 0x90000000, 0xA00F0802,
    0x03000042, 0x800F0000, 0xB0E40000, 0xA0E40800,
    0x03000042, 0x800F0001, 0xB0E40000, 0xA0E40801,
    0x03000002, 0x800F0000, 0x80E40000, 0x80E40001,
    0x03000042, 0x800F0002, 0x80E40000, 0xA0E40802,
    0x02000001, 0x800F0800, 0x80E40002,
    0x0000FFFF,
};

// What an axis's map was written from: the blit's source start and size on the axis (a negative
// size mirrored), its destination length, the drawn offsets [nFirst, nEnd) and the source
// texture's size along the axis.
struct AxisMapKey {
    int nStart, nSource, nLength, nFirst, nEnd, nTexSize;

    bool operator==(const AxisMapKey& o) const
    {
        return nStart == o.nStart && nSource == o.nSource && nLength == o.nLength && nFirst == o.nFirst &&
               nEnd == o.nEnd && nTexSize == o.nTexSize;
    }
};

// The map of one axis: a texel per drawn offset, in a texture nTexels long along the axis and one
// texel across it (the quad's other coordinate then reads the same texel wherever it is).
struct AxisMap {
    IDirect3DTexture9* lpTexture = nullptr;
    int nTexels = 0;
    bool bCurrent = false;
    AxisMapKey key = {};
};

// The kept objects of the gather: made on the first scaled blit from a render target, let go at
// Close. A device that cannot have the shader is asked once.
struct ScaledGather {
    bool bTried = false;
    GatherCheckState check;
    IDirect3DPixelShader9* lpShader = nullptr;
    AxisMap columns, rows;
    std::unique_ptr<DDSURFACEDATA> work;
};
ScaledGather g_Scaled;
long g_nMapWrites = 0;
std::vector<D3DQUADVERTEX> g_vScaledVertices;

// The shader, made once; false where the device has no ps_2_0, no map format or refuses it.
bool HaveScaledShader()
{
    if (g_Scaled.bTried)
        return g_Scaled.lpShader != nullptr;
    g_Scaled.bTried = true;
    if (!D3DCanGatherThroughMaps() || FAILED(g_DD.lpDevice->CreatePixelShader(kScaledGatherShader, &g_Scaled.lpShader)))
        g_Scaled.lpShader = nullptr;
    return g_Scaled.lpShader != nullptr;
}

// A texture for a map of `count` texels along the axis (across for the columns), kept and made
// anew only when a blit needs more; false where the device refuses it, or would make it more than
// one texel across the axis (a device of square textures only).
bool HaveAxisMapTexture(AxisMap& map, int count, bool bAcross)
{
    if (map.lpTexture && map.nTexels >= count)
        return true;
    const int along = std::max(count, map.nTexels);
    int tw = bAcross ? along : 1, th = bAcross ? 1 : along;
    D3DAdjustTextureSize(tw, th);
    SafeRelease(map.lpTexture);
    map.nTexels = 0;
    map.bCurrent = false;
    if ((bAcross ? th : tw) != 1 ||
        FAILED(D3DCounted(g_DD.lpDevice->CreateTexture(static_cast<UINT>(tw), static_cast<UINT>(th), 1, 0,
                                                       kGatherMapFormat, D3DPOOL_MANAGED, &map.lpTexture, nullptr),
                          &map.lpTexture))) {
        map.lpTexture = nullptr;
        return false;
    }
    map.nTexels = bAcross ? tw : th;
    return true;
}

// The axis's map written into its texture (long enough for it): each drawn offset's source texel
// (ScaledAxis) as its D3DMapFraction, red for a column, green for a row.
bool WriteAxisMap(AxisMap& map, const AxisMapKey& key, bool bAcross)
{
    const int count = key.nEnd - key.nFirst;
    map.bCurrent = false;
    D3DLOCKED_RECT rect = {};
    D3DCountBatchEnd(BATCHEND_TEXTURE_WRITE);
    if (FAILED(map.lpTexture->LockRect(0, &rect, nullptr, 0)))
        return false;
    const ScaledAxis axis(key.nLength, key.nSource);
    BYTE* bits = static_cast<BYTE*>(rect.pBits);
    for (int k = 0; k < count; ++k) {
        const DWORD fraction = D3DMapFraction(key.nStart + axis.Offset(key.nFirst + k), key.nTexSize);
        if (bAcross)
            reinterpret_cast<DWORD*>(bits)[k] = fraction;
        else
            *reinterpret_cast<DWORD*>(bits + static_cast<size_t>(k) * rect.Pitch) = fraction << 16;
    }
    D3DReadMapAsDriverDoes(rect, bAcross ? count : 1, bAcross ? 1 : count);
    map.lpTexture->UnlockRect(0);
    return true;
}

// The axis's map in its texture, written only when it differs from the one there.
bool HaveAxisMapOf(AxisMap& map, const AxisMapKey& key, bool bAcross)
{
    if (!HaveAxisMapTexture(map, key.nEnd - key.nFirst, bAcross))
        return false;
    if (map.bCurrent && map.key == key)
        return true;
    if (!WriteAxisMap(map, key, bAcross))
        return false;
    map.key = key;
    map.bCurrent = true;
    ++g_nMapWrites;
    return true;
}

// Whether the record's draw shows each texel as it is (a white draw colour, each operation
// keeping the texel): the shader's texel then stands for the fragment the stage would make.
bool ShowsTexels(const BATCHBLIT& r)
{
    const auto keeps = [](uint32_t op) { return op == D3DTOP_MODULATE || op == D3DTOP_SELECTARG1; };
    return r.dwDrawColor == 0xFFFFFFFF && keeps(r.dwColorOp) && keeps(r.dwAlphaOp);
}

// The source dots (of lpSource) the maps name gathered into the w × h dots at (x, y) of lpTarget,
// fragments by the pixel test.
bool GatherScaledDots(IDirect3DTexture9* lpSource, DDSURFACEDATA* lpTarget, int x, int y, int w, int h, int nPixelTest)
{
    g_vScaledVertices.resize(4);
    D3DQuad(g_vScaledVertices.data(), static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
            static_cast<float>(h), 0xFFFFFFFF, 0, 0, static_cast<float>(w) / g_Scaled.columns.nTexels,
            static_cast<float>(h) / g_Scaled.rows.nTexels);
    IDirect3DDevice9* dev = g_DD.lpDevice;
    dev->SetPixelShader(g_Scaled.lpShader);
    dev->SetTexture(1, g_Scaled.rows.lpTexture);
    dev->SetTexture(2, lpSource);
    const bool bDrawn = D3DDrawQuadRun(lpTarget, g_vScaledVertices, g_Scaled.columns.lpTexture,
                                       {D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG1,
                                        D3DTA_TEXTURE, D3DTA_DIFFUSE},
                                       nPixelTest);
    // The source is let go of, so that a draw into it is never a draw from it too.
    dev->SetTexture(2, nullptr);
    dev->SetTexture(1, nullptr);
    dev->SetPixelShader(nullptr);
    return bDrawn;
}

// The gathered dots in the work target drawn unscaled onto the drawn part of the destination with
// the record's colour, operations and pixel test.
bool DrawScaledGathered(const BATCHBLIT& r, const D3DRECT& drawn, DDSURFACEDATA* lpWork, int nPixelTest)
{
    const int w = drawn.x2 - drawn.x1, h = drawn.y2 - drawn.y1;
    g_vScaledVertices.resize(4);
    D3DQuad(g_vScaledVertices.data(), static_cast<float>(drawn.x1), static_cast<float>(drawn.y1),
            static_cast<float>(w), static_cast<float>(h), r.dwDrawColor, 0, 0,
            static_cast<float>(w) / lpWork->nTexWidth, static_cast<float>(h) / lpWork->nTexHeight);
    return D3DDrawQuadRun(r.lpDst, g_vScaledVertices, lpWork->lpDT->lpTexture,
                          {static_cast<int>(r.dwColorOp), D3DTA_TEXTURE, D3DTA_DIFFUSE, static_cast<int>(r.dwAlphaOp),
                           D3DTA_TEXTURE, D3DTA_DIFFUSE},
                          nPixelTest);
}

// The check's blit from a source texture of texW × texH: its whole width onto kCheckColumns
// columns (stretched from a narrow texture, shrunk from a wide one) and its whole height mirrored
// onto kCheckRows rows, so that its maps name columns and rows spread over the whole span a blit
// from such a texture may read, with the fractions it reads there.
constexpr int kCheckColumns = 64, kCheckRows = 53;

AxisMapKey CheckColumns(int texW) { return {0, texW, kCheckColumns, 0, kCheckColumns, texW}; }
AxisMapKey CheckRows(int texH) { return {texH, -texH, kCheckRows, 0, kCheckRows, texH}; }

// What ScaledAxis's rule shows of the check's blit from dots of that format, a row of
// kCheckColumns dots at a time.
std::vector<uint32_t> CheckBlitByRule(D3DFORMAT format, const AxisMapKey& columns, const AxisMapKey& rows)
{
    const ScaledAxis across(columns.nLength, columns.nSource);
    const ScaledAxis down(rows.nLength, rows.nSource);
    std::vector<uint32_t> dots;
    for (int y = 0; y < rows.nLength; ++y)
        for (int x = 0; x < columns.nLength; ++x)
            dots.push_back(
                D3DGatherCheckDot(format, columns.nStart + across.Offset(x), rows.nStart + down.Offset(y)));
    return dots;
}

// The check's blit over a source texture of texW × texH, in the work target's format, gathered on
// the device into the work target and read back: what D3DReadBackShows finds, or GATHER_UNCHECKED
// when the objects it needs cannot be had (the blit is then drawn in two passes, and the next one
// checks again). The maps are made long enough for the blit's w × h drawn dots too; the check's
// are not kept as current.
int CheckScaledGather(int texW, int texH, int w, int h)
{
    const AxisMapKey columns = CheckColumns(texW), rows = CheckRows(texH);
    DDSURFACEDATA* target = D3DKeptWorkTarget(g_Scaled.work, kCheckColumns, kCheckRows, "ScaledGatherWork");
    if (!target || !HaveAxisMapTexture(g_Scaled.columns, std::max(w, kCheckColumns), true) ||
        !HaveAxisMapTexture(g_Scaled.rows, std::max(h, kCheckRows), false) ||
        !WriteAxisMap(g_Scaled.columns, columns, true) || !WriteAxisMap(g_Scaled.rows, rows, false))
        return GATHER_UNCHECKED;
    const D3DFORMAT format = target->lpDT->desc.Format;
    IDirect3DTexture9* texture = D3DMakeGatherCheckSource(format, texW, texH);
    if (!texture)
        return GATHER_UNCHECKED;
    const bool bDrawn = GatherScaledDots(texture, target, 0, 0, kCheckColumns, kCheckRows, D3DPIXELS_OPAQUE);
    texture->Release();
    if (!bDrawn)
        return GATHER_UNCHECKED;
    const std::vector<uint32_t> expected = CheckBlitByRule(format, columns, rows);
    return D3DReadBackShows(target, kCheckColumns, kCheckRows, expected.data(), kCheckColumns);
}

} // namespace

bool D3DGatherScaledBlit(const BATCHBLIT& r, int firstColumn, int endColumn, int firstRow, int endRow)
{
    if (!HaveScaledShader())
        return false;
    const int w = endColumn - firstColumn, h = endRow - firstRow;
    const int texW = r.lpSrc->nTexWidth, texH = r.lpSrc->nTexHeight;
    if (!D3DGatherShowsRule(g_Scaled.check, "ScaledGather", texW, texH,
                            [&] { return CheckScaledGather(texW, texH, w, h); }))
        return false;
    const bool bDirect = ShowsTexels(r) && r.lpSrc != r.lpDst;
    DDSURFACEDATA* work = bDirect ? nullptr : D3DKeptWorkTarget(g_Scaled.work, w, h, "ScaledGatherWork");
    const AxisMapKey across = {r.sx, r.sw, r.w, firstColumn, endColumn, texW};
    const AxisMapKey down = {r.sy, r.sh, r.h, firstRow, endRow, texH};
    if ((!bDirect && !work) || !HaveAxisMapOf(g_Scaled.columns, across, true) ||
        !HaveAxisMapOf(g_Scaled.rows, down, false))
        return false;
    const D3DRECT drawn = {r.x + firstColumn, r.y + firstRow, r.x + endColumn, r.y + endRow};
    const int test = D3DBlitPixelTest(r.lpSrc, r.dwDrawColor, static_cast<int>(r.dwAlphaOp));
    if (bDirect)
        return D3DClearUnderScaledBlit(r, drawn, test) &&
               GatherScaledDots(r.lpSrc->lpDT->lpTexture, r.lpDst, drawn.x1, drawn.y1, w, h, test);
    // Gathered before the destination is cleared: it may be the source.
    return GatherScaledDots(r.lpSrc->lpDT->lpTexture, work, 0, 0, w, h, D3DPIXELS_OPAQUE) &&
           D3DClearUnderScaledBlit(r, drawn, test) && DrawScaledGathered(r, drawn, work, test);
}

long D3DScaledMapWrites() { return g_nMapWrites; }

void D3DReleaseScaledGather()
{
    SafeRelease(g_Scaled.lpShader);
    SafeRelease(g_Scaled.columns.lpTexture);
    SafeRelease(g_Scaled.rows.lpTexture);
    if (g_Scaled.work)
        DDReleaseSurface(g_Scaled.work.get());
    g_Scaled = ScaledGather();
}
