// The Direct3D 9 back end: a lens whose source is a render target (the screen copy) drawn without
// reading the source back. Its map (the source dot each shown dot reads) is computed in memory and
// kept as a texture while the lens stays the same; a pixel shader gathers the source dots through
// the map: untinted straight onto the destination, else into a kept work target, which is drawn
// onto the destination as the lens's picture of dots would be. Before its first lens on a device,
// and before one from a source texture larger than those checked, the gather draws small lenses
// over known dots in a source texture of that size and reads them back: a device that does not
// show the dots the memory display's rule gives (a driver reading the map otherwise, or with too
// few bits for that size) draws its lenses by the computed path from then on.
#include "game/platform/D3D9BackEnd.h"

#include "game/platform/Display.h"
#include "game/platform/DrawBatch.h"
#include "game/platform/Surfaces.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// ps_2_0, hand-assembled (no compiler at build or run time):
//   def c0, 0, 1, 0, 0
//   dcl t0.xy; dcl_2d s0 (the map); dcl_2d s1 (the source)
//   texld r0, t0, s0          the map texel: the source texel's centre, red 0 where nothing shows
//   texld r1, r0, s1          the source texel there
//   cmp r2, -r0.x, c0.x, c0.y 1 where the map shows a dot
//   cmp r3, -r1.w, c0.x, c0.y 1 where the source dot's alpha is not 0
//   mul r2, r2, r3
//   mul r1, r1, r2.x          the source dot, or 0 (left as it was when drawn)
//   mov oC0, r1
constexpr DWORD kGatherShader[] = {
    0xFFFF0200,
    0x05000051, 0xA00F0000, 0x00000000, 0x3F800000, 0x00000000, 0x00000000,
    0x0200001F, 0x80000000, 0xB0030000,
    0x0200001F, 0x90000000, 0xA00F0800,
    0x0200001F, 0x90000000, 0xA00F0801,
    0x03000042, 0x800F0000, 0xB0E40000, 0xA0E40800,
    0x03000042, 0x800F0001, 0x80E40000, 0xA0E40801,
    0x04000058, 0x800F0002, 0x81000000, 0xA0000000, 0xA0550000,
    0x04000058, 0x800F0003, 0x81FF0001, 0xA0000000, 0xA0550000,
    0x03000005, 0x800F0002, 0x80E40002, 0x80E40003,
    0x03000005, 0x800F0001, 0x80E40001, 0x80000002,
    0x02000001, 0x800F0800, 0x80E40001,
    0x0000FFFF,
};

// The map's texels: the source texel's centre as 16-bit fractions of the texture's size, red
// then green (G16R16); 0 where the dot shows nothing (a centre is never 0).
constexpr D3DFORMAT kMapFormat = kGatherMapFormat;

// What a map was computed from: the lens, where it lies on its destination and its source, the
// part of its square the destination shows, and the source's size and texture size.
struct LensMapKey {
    int nRadius, nDepth, x, y, sx, sy;
    DrawRect part;
    int nSrcWidth, nSrcHeight, nTexWidth, nTexHeight;

    bool operator==(const LensMapKey& o) const
    {
        return nRadius == o.nRadius && nDepth == o.nDepth && x == o.x && y == o.y && sx == o.sx && sy == o.sy &&
               part.x == o.part.x && part.y == o.part.y && part.w == o.part.w && part.h == o.part.h &&
               nSrcWidth == o.nSrcWidth && nSrcHeight == o.nSrcHeight && nTexWidth == o.nTexWidth &&
               nTexHeight == o.nTexHeight;
    }
};

// The kept objects of the gather: made on the first lens, let go at Close. A device that cannot
// have them is asked once.
struct LensGather {
    bool bTried = false;
    GatherCheckState check;
    IDirect3DPixelShader9* lpShader = nullptr;
    IDirect3DTexture9* lpMap = nullptr;
    int nMapWidth = 0, nMapHeight = 0;
    bool bMapCurrent = false;
    LensMapKey mapKey = {};
    std::unique_ptr<DDSURFACEDATA> work;
};
LensGather g_Gather;
long g_nMapUploads = 0;
std::vector<D3DQUADVERTEX> g_vGatherVertices;

// The shader, made once; false where the device has no ps_2_0, no map format or refuses it.
bool HaveShader()
{
    if (g_Gather.bTried)
        return g_Gather.lpShader != nullptr;
    g_Gather.bTried = true;
    if (!D3DCanGatherThroughMaps() || FAILED(g_DD.lpDevice->CreatePixelShader(kGatherShader, &g_Gather.lpShader)))
        g_Gather.lpShader = nullptr;
    return g_Gather.lpShader != nullptr;
}

// A map texture of at least w × h texels, kept and made anew only when a lens needs more.
bool HaveMapTexture(int w, int h)
{
    if (g_Gather.lpMap && g_Gather.nMapWidth >= w && g_Gather.nMapHeight >= h)
        return true;
    int tw = std::max(w, g_Gather.nMapWidth), th = std::max(h, g_Gather.nMapHeight);
    D3DAdjustTextureSize(tw, th);
    SafeRelease(g_Gather.lpMap);
    g_Gather.nMapWidth = g_Gather.nMapHeight = 0;
    g_Gather.bMapCurrent = false;
    if (FAILED(D3DCounted(g_DD.lpDevice->CreateTexture(static_cast<UINT>(tw), static_cast<UINT>(th), 1, 0, kMapFormat,
                                                       D3DPOOL_MANAGED, &g_Gather.lpMap, nullptr),
                          &g_Gather.lpMap))) {
        g_Gather.lpMap = nullptr;
        return false;
    }
    g_Gather.nMapWidth = tw;
    g_Gather.nMapHeight = th;
    return true;
}

// Each texel's centre along an axis of `size` texels as a 16-bit fraction of it: never 0.
const std::vector<DWORD>& MapFractions(std::vector<DWORD>& fractions, int count, int size)
{
    fractions.resize(static_cast<size_t>(std::max(count, 0)));
    for (int t = 0; t < count; ++t)
        fractions[static_cast<size_t>(t)] = D3DMapFraction(t, size);
    return fractions;
}

// The offsets from the centre along one axis of the part, [nFirst, nLast], and the distances from
// it they take: a dot and its mirror across the centre read their source dots from one quotient.
struct MapAxis {
    int nFirst, nLast;
    int Nearest() const { return nFirst <= 0 && nLast >= 0 ? 0 : std::min(std::abs(nFirst), std::abs(nLast)); }
    int Farthest() const { return std::max(std::abs(nFirst), std::abs(nLast)); }
    bool Holds(int offset) const { return offset >= nFirst && offset <= nLast; }
};

std::vector<DWORD> g_vColumnFractions, g_vRowFractions;

// The map of the lens written into the locked map texture: for each dot of the part, the source
// dot LensPixels reads there where it lies inside the source, 0 elsewhere.
void WriteMap(const LensMapKey& k, const D3DLOCKED_RECT& rect)
{
    const cLensGeometry lens(k.nRadius, k.nDepth);
    const std::vector<DWORD>& columns = MapFractions(g_vColumnFractions, k.nSrcWidth, k.nTexWidth);
    const std::vector<DWORD>& rows = MapFractions(g_vRowFractions, k.nSrcHeight, k.nTexHeight);
    const MapAxis across = {k.part.x - k.x, k.part.x + k.part.w - 1 - k.x};
    const MapAxis down = {k.part.y - k.y, k.part.y + k.part.h - 1 - k.y};
    const auto texel = [&](int u, int v) -> DWORD& {
        return reinterpret_cast<DWORD*>(static_cast<BYTE*>(rect.pBits) +
                                        static_cast<size_t>(v - down.nFirst) * rect.Pitch)[u - across.nFirst];
    };
    for (int av = down.Nearest(); av <= down.Farthest(); ++av)
        for (int au = across.Nearest(); au <= across.Farthest(); ++au) {
            int ou[2] = {0, 0}, ov[2] = {0, 0};
            const bool bDisc = lens.MirroredSourceOffsets(au, av, ou, ov);
            for (int sv = 0; sv < (av ? 2 : 1); ++sv) {
                const int v = sv ? -av : av;
                if (!down.Holds(v))
                    continue;
                const int Y = k.sy + ov[sv];
                const bool bRow = bDisc && Y >= 0 && Y < k.nSrcHeight;
                for (int su = 0; su < (au ? 2 : 1); ++su) {
                    const int u = su ? -au : au;
                    if (!across.Holds(u))
                        continue;
                    const int X = k.sx + ou[su];
                    texel(u, v) = bRow && X >= 0 && X < k.nSrcWidth
                                      ? rows[static_cast<size_t>(Y)] << 16 | columns[static_cast<size_t>(X)]
                                      : 0;
                }
            }
        }
}

// The map of the lens written into the map texture (large enough for it).
bool WriteMapTexture(const LensMapKey& key)
{
    g_Gather.bMapCurrent = false;
    D3DLOCKED_RECT rect = {};
    D3DCountBatchEnd(BATCHEND_TEXTURE_WRITE);
    if (FAILED(g_Gather.lpMap->LockRect(0, &rect, nullptr, 0)))
        return false;
    WriteMap(key, rect);
    D3DReadMapAsDriverDoes(rect, key.part.w, key.part.h);
    g_Gather.lpMap->UnlockRect(0);
    return true;
}

// The map of the lens in the map texture: written only when it differs from the one there.
bool HaveMapOf(const LensMapKey& key)
{
    if (!HaveMapTexture(key.part.w, key.part.h))
        return false;
    if (g_Gather.bMapCurrent && g_Gather.mapKey == key)
        return true;
    if (!WriteMapTexture(key))
        return false;
    g_Gather.mapKey = key;
    g_Gather.bMapCurrent = true;
    ++g_nMapUploads;
    return true;
}

// A surface the device draws into; a source also needs the texture the shader reads.
bool IsGatherTarget(const DDSURFACEDATA* lpSD)
{
    return lpSD->lpDT && lpSD->lpDT->bRenderTarget && lpSD->lpDT->lpSurface;
}

bool IsGatherSource(const DDSURFACEDATA* lpSD) { return IsGatherTarget(lpSD) && lpSD->lpDT->lpTexture; }

// The source dots (of lpSource, a texture of the key's source size) the map names gathered into
// the part.w × part.h dots at (x, y) of lpTarget, fragments by the pixel test.
bool GatherDots(const LensMapKey& key, IDirect3DTexture9* lpSource, DDSURFACEDATA* lpTarget, int x, int y,
                int nPixelTest)
{
    g_vGatherVertices.resize(4);
    D3DQuad(g_vGatherVertices.data(), static_cast<float>(x), static_cast<float>(y), static_cast<float>(key.part.w),
            static_cast<float>(key.part.h), 0xFFFFFFFF, 0, 0, static_cast<float>(key.part.w) / g_Gather.nMapWidth,
            static_cast<float>(key.part.h) / g_Gather.nMapHeight);
    IDirect3DDevice9* dev = g_DD.lpDevice;
    dev->SetPixelShader(g_Gather.lpShader);
    dev->SetTexture(1, lpSource);
    const bool bDrawn = D3DDrawQuadRun(lpTarget, g_vGatherVertices, g_Gather.lpMap,
                                       {D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG1,
                                        D3DTA_TEXTURE, D3DTA_DIFFUSE},
                                       nPixelTest);
    // The source is let go of, so that a draw into it is never a draw from it too.
    dev->SetTexture(1, nullptr);
    dev->SetPixelShader(nullptr);
    return bDrawn;
}

// The alpha operation a picture of dots is drawn with: under a disabled one the dots' alpha times
// the vertex alpha shows them as the disabled operation would (DrawDots would draw the dots never
// written too, black).
int DotsAlphaOp(int nAlphaOp) { return nAlphaOp == kAlphaOpDisable ? kAlphaOpModulate : nAlphaOp; }

// Whether a picture of dots drawn with the draw state shows each dot as it is, where its alpha is
// not 0 (untinted: a white draw colour, each operation keeping the texel): the gathered dots then
// go straight onto the destination under the alpha test.
bool DrawsDotsAsThey()
{
    const DTCONTEXT& con = *g_DD.lpDTCon;
    const auto keeps = [](int op) { return op == D3DTOP_MODULATE || op == D3DTOP_SELECTARG1; };
    return con.dwDrawColor == 0xFFFFFFFF && keeps(con.dwColorOp) && keeps(DotsAlphaOp(con.dwAlphaOp));
}

// The gathered dots drawn at the part of lpDst as DrawDots draws a picture of dots: with the draw
// colour and operations (the alpha one as DotsAlphaOp gives it), where their alpha is not 0.
bool DrawGathered(const LensMapKey& key, DDSURFACEDATA* lpDst, DDSURFACEDATA* lpWork)
{
    const DTCONTEXT& con = *g_DD.lpDTCon;
    const int alphaOp = DotsAlphaOp(con.dwAlphaOp);
    const float tw = static_cast<float>(lpWork->nTexWidth), th = static_cast<float>(lpWork->nTexHeight);
    g_vGatherVertices.resize(4);
    D3DQuad(g_vGatherVertices.data(), static_cast<float>(key.part.x), static_cast<float>(key.part.y),
            static_cast<float>(key.part.w), static_cast<float>(key.part.h), con.dwDrawColor, 0, 0, key.part.w / tw,
            key.part.h / th);
    return D3DDrawQuadRun(lpDst, g_vGatherVertices, lpWork->lpDT->lpTexture,
                          {con.dwColorOp, D3DTA_TEXTURE, D3DTA_DIFFUSE, alphaOp, D3DTA_TEXTURE, D3DTA_DIFFUSE},
                          D3DDotsPixelTest(alphaOp, con.dwDrawColor));
}

// The check's lenses: strong ones read near the top-left and the bottom-right corners of a source
// of the lens's source's sizes, so that their map holds dots outside the disc, dots whose source
// lies outside on each side, dots of every offset, and the smallest and largest fractions of the
// source texture's span. They are drawn side by side into the work target.
constexpr int kCheckRadius = 7, kCheckDepth = 4, kCheckSide = 2 * kCheckRadius + 1, kCheckLenses = 2;

LensMapKey CheckLens(int nLens, const DDSURFACEDATA* lpSrc)
{
    const int sx = nLens == 0 ? 3 : std::max(0, lpSrc->nWidth - 4);
    const int sy = nLens == 0 ? 4 : std::max(0, lpSrc->nHeight - 5);
    return {kCheckRadius,  kCheckDepth,    kCheckRadius,     kCheckRadius,     sx, sy, {0, 0, kCheckSide, kCheckSide},
            lpSrc->nWidth, lpSrc->nHeight, lpSrc->nTexWidth, lpSrc->nTexHeight};
}

// What the memory display's lens rule draws of the check's lenses from the check source's texels
// into cleared dots, kCheckLenses × kCheckSide dots a row; empty when the texture cannot be read.
std::vector<uint32_t> CheckLensesByRule(IDirect3DTexture9* lpSource, const DDSURFACEDATA* lpSrc)
{
    D3DLOCKED_RECT rect = {};
    if (FAILED(lpSource->LockRect(0, &rect, nullptr, D3DLOCK_READONLY)))
        return {};
    constexpr int width = kCheckLenses * kCheckSide;
    std::vector<uint32_t> dots(static_cast<size_t>(width) * kCheckSide, 0);
    const LockedPixels dst = {reinterpret_cast<uint8_t*>(dots.data()), width, width, kCheckSide, 4};
    const LockedPixels src = {static_cast<uint8_t*>(rect.pBits), rect.Pitch / 4, lpSrc->nWidth, lpSrc->nHeight, 4};
    PixelLayout layout = {};
    layout.bD3D = true;
    layout.nBpp = 32;
    for (int lens = 0; lens < kCheckLenses; ++lens) {
        const LensMapKey key = CheckLens(lens, lpSrc);
        LensPixels(dst, lens * kCheckSide + kCheckRadius, kCheckRadius, kCheckRadius, kCheckDepth, src, key.sx, key.sy,
                   false, false, layout);
    }
    lpSource->UnlockRect(0);
    return dots;
}

// The check's lenses gathered on the device into the work target (made for them when the lens has
// none yet) and read back: what D3DReadBackShows finds, or GATHER_UNCHECKED when the objects they
// need cannot be had (the lens is then computed, and the next one checks again). `part` is the
// lens's part: the map is made large enough for it too.
int CheckGather(const DrawRect& part, const DDSURFACEDATA* lpSrc)
{
    DDSURFACEDATA* target = D3DKeptWorkTarget(g_Gather.work, kCheckLenses * kCheckSide, kCheckSide, "LensWork");
    if (!target || !HaveMapTexture(std::max(part.w, kCheckSide), std::max(part.h, kCheckSide)))
        return GATHER_UNCHECKED;
    // The lens's rule reads 32-bit dots.
    if (target->lpDT->desc.Format != D3DFMT_A8R8G8B8)
        return GATHER_UNCHECKED;
    IDirect3DTexture9* texture = D3DMakeGatherCheckSource(D3DFMT_A8R8G8B8, lpSrc->nTexWidth, lpSrc->nTexHeight);
    if (!texture)
        return GATHER_UNCHECKED;
    const std::vector<uint32_t> expected = CheckLensesByRule(texture, lpSrc);
    DDDrawQueued();
    bool bDrawn = !expected.empty();
    for (int lens = 0; lens < kCheckLenses && bDrawn; ++lens) {
        const LensMapKey key = CheckLens(lens, lpSrc);
        bDrawn = WriteMapTexture(key) && GatherDots(key, texture, target, lens * kCheckSide, 0, D3DPIXELS_OPAQUE);
    }
    texture->Release();
    if (!bDrawn)
        return GATHER_UNCHECKED;
    return D3DReadBackShows(target, kCheckLenses * kCheckSide, kCheckSide, expected.data(), kCheckLenses * kCheckSide);
}

} // namespace

bool cD3D9BackEnd::LensOnDevice(DDSURFACEDATA* lpDst, int x, int y, int nRadius, int nDepth, DDSURFACEDATA* lpSrc,
                                int sx, int sy)
{
    if (!g_DD.lpDevice || !g_DD.lpDTCon || g_DD.nBpp != 32 || g_DD.lpDTCon->fmtTexture != D3DFMT_A8R8G8B8 ||
        !lpDst || !lpSrc || lpSrc->lpMirror)
        return false;
    DDResolveBackBuffer(&lpDst);
    DDResolveBackBuffer(&lpSrc);
    if (lpSrc == lpDst || !IsGatherTarget(lpDst) || !IsGatherSource(lpSrc))
        return false;
    const DrawRect part =
        PartInside({x - nRadius, y - nRadius, 2 * nRadius + 1, 2 * nRadius + 1}, lpDst->nWidth, lpDst->nHeight);
    if (part.w == 0)
        return true;
    if (!HaveShader())
        return false;
    const LensMapKey key = {nRadius,       nDepth,         x, y, sx, sy, part, lpSrc->nWidth, lpSrc->nHeight,
                            lpSrc->nTexWidth, lpSrc->nTexHeight};
    const bool bDirect = DrawsDotsAsThey();
    DDSURFACEDATA* work = bDirect ? nullptr : D3DKeptWorkTarget(g_Gather.work, part.w, part.h, "LensWork");
    const auto check = [&] { return CheckGather(part, lpSrc); };
    if ((!bDirect && !work) ||
        !D3DGatherShowsRule(g_Gather.check, "LensGather", lpSrc->nTexWidth, lpSrc->nTexHeight, check) ||
        !HaveMapOf(key))
        return false;
    // The queued draws into the source and the destination go first.
    DDDrawQueued();
    IDirect3DTexture9* source = lpSrc->lpDT->lpTexture;
    if (bDirect)
        return GatherDots(key, source, lpDst, part.x, part.y, D3DPIXELS_ALPHATEST);
    // The check may have made the work target anew, larger.
    work = g_Gather.work.get();
    return GatherDots(key, source, work, 0, 0, D3DPIXELS_OPAQUE) && DrawGathered(key, lpDst, work);
}

long D3DLensMapUploads() { return g_nMapUploads; }

void D3DReleaseLensGather()
{
    SafeRelease(g_Gather.lpShader);
    SafeRelease(g_Gather.lpMap);
    if (g_Gather.work)
        DDReleaseSurface(g_Gather.work.get());
    g_Gather = LensGather();
}
