// The Direct3D 9 back end: scenes and render targets, texture stage 0, fills and blits on the
// device or by pixels, the device paths of the pixel effects and the fade overlay.
#include "game/platform/D3D9BackEnd.h"

#include "base/ReportLog.h"
#include "game/platform/Bitmaps.h"
#include "game/platform/Blit.h"
#include "game/platform/Display.h"
#include "game/platform/DrawBatch.h"
#include "game/platform/ScaledAxis.h"
#include "game/platform/StripEffects.h"
#include "game/platform/SurfaceLock.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Fade angles of Direct3D, in degrees; each fade leaves its angle at its start value.
double g_dFadeOutAngle = 90.0;
double g_dFadeInAngle = 0.0;
int g_nLastOverlayAlpha = -1;
long g_nDeviceDraws = 0;
long g_nDeviceQuads = 0;
// Device draws since the renderer's batch last ended, and the ends counted by kind.
long g_nHeldDraws = 0;
long g_nBatchEnds[BATCHEND_KINDS] = {};
bool g_bBlendedBlitsOnly = false;
bool g_bKeepTargetCopies = true;

// A blit quad: destination (x, y, w, h) showing source rectangle (sx, sy, sw, sh) of lpSrc's texture.
void BlitQuad(D3DQUADVERTEX* v, int x, int y, int w, int h, const DDSURFACEDATA* lpSrc, int sx, int sy, int sw, int sh,
              DWORD colour)
{
    float tw = static_cast<float>(lpSrc->nTexWidth), th = static_cast<float>(lpSrc->nTexHeight);
    D3DQuad(v, static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h), colour,
            sx / tw, sy / th, (sx + sw) / tw, (sy + sh) / th);
}

// First vertex in the quad ring of the quad WriteQuad wrote last.
int g_nQuadVertex = 0;

// Writes the quad of a draw for a surface that has its quad buffer (one without draws nothing).
bool WriteQuad(const DTDATA* dt, const D3DQUADVERTEX* v)
{
    if (!dt->lpVB)
        return false;
    g_nQuadVertex = D3DWriteQuads(v, 1);
    return g_nQuadVertex >= 0;
}

void DrawStrip()
{
    D3DSetQuadStream(D3DQuadRing());
    g_DD.lpDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, static_cast<UINT>(g_nQuadVertex), 2);
    D3DCountDeviceDraw();
    D3DCountDeviceQuads(1);
}

// Writes the quad of a draw from lpBuffer's surface, opens the scene and makes lpTarget the
// render target; false when any of it fails (nothing is drawn).
bool BeginQuad(DTDATA* lpBuffer, const D3DQUADVERTEX* v, DDSURFACEDATA* lpTarget)
{
    return WriteQuad(lpBuffer, v) && D3DBeginScene() && D3DSetRenderTarget(lpTarget);
}

// Draws the quad written last with the texture and stage. The render target stays: every draw,
// clear and text makes its own destination the render target first, so switching back to
// lpTargetSD in between would only cost two target changes a draw.
void DrawQuad(IDirect3DTexture9* lpTexture, const D3DStageSetup& stage, int nPixelTest = D3DPIXELS_BLEND)
{
    D3DSetPixelTest(nPixelTest);
    D3DSetStage0(stage);
    D3DSetTexture(lpTexture);
    DrawStrip();
}

// Stage 0 of a blit: the current colour and alpha operations on texture and diffuse.
D3DStageSetup BlitStage(int nColorOp, int nAlphaOp)
{
    return {nColorOp, D3DTA_TEXTURE, D3DTA_DIFFUSE, nAlphaOp, D3DTA_TEXTURE, D3DTA_DIFFUSE};
}

// Before a draw made at once while a batch may be open: the queued draws it depends on (those
// into or from its target, those into its source) go first. They set their own render targets,
// so whoever calls this makes its own target after it.
void DrawQueuedBefore(const DDSURFACEDATA* lpDst, const DDSURFACEDATA* lpSrc)
{
    DDDrawQueuedTouching(lpDst, true);
    if (lpSrc && lpSrc != lpDst)
        DDDrawQueuedTouching(lpSrc, false);
}

bool IsDeviceTarget(DDSURFACEDATA* lpSD)
{
    return lpSD->lpDT && lpSD->lpDT->bRenderTarget && lpSD->lpDT->lpSurface;
}

void ClearRect(int x, int y, int w, int h, DWORD colour)
{
    D3DRECT rc = {x, y, x + w, y + h};
    g_DD.lpDevice->Clear(1, &rc, D3DCLEAR_TARGET, colour, 1.0f, 0);
    D3DCountDeviceDraw();
}

void FillByPixels(DDSURFACEDATA* lpSD, int x, int y, int w, int h, DWORD colour)
{
    cSurfaceLock lock;
    if (!lock.Lock(lpSD, g_DD.nBpp))
        return;
    DDSURFACEDATA* sd = lock.m_lpSD;
    DWORD value16 = ToTextureFormat16(colour);
    for (int i = y; i < y + h; ++i) {
        for (int j = x; j < x + w; ++j) {
            if (i < 0 || j < 0 || i >= sd->nHeight || j >= sd->nWidth)
                continue;
            if (lock.m_nBytes == 4)
                *reinterpret_cast<DWORD*>(lock.PixelAt(j, i)) = colour;
            else if (lock.m_nBytes == 2)
                *reinterpret_cast<WORD*>(lock.PixelAt(j, i)) = static_cast<WORD>(value16);
        }
    }
}

// After a device fill of a render target whose system-memory copy was current: the same colour
// written into the copy, which stays current. Only 32-bit texels, whose value the fill writes as
// given (a clear, or an opaque colour).
void FillSystemCopy(DDSURFACEDATA* lpSD, bool bWasCurrent, int x, int y, int w, int h, DWORD colour)
{
    DTDATA* dt = lpSD->lpDT;
    if (!bWasCurrent || !g_bKeepTargetCopies || !dt->lpSystemSurface || dt->desc.Format != D3DFMT_A8R8G8B8)
        return;
    RECT rc = {x, y, x + w, y + h};
    D3DLOCKED_RECT rect = {};
    if (FAILED(dt->lpSystemSurface->LockRect(&rect, &rc, 0)))
        return;
    for (int row = 0; row < h; ++row) {
        DWORD* texel = reinterpret_cast<DWORD*>(static_cast<BYTE*>(rect.pBits) + static_cast<size_t>(row) * rect.Pitch);
        std::fill(texel, texel + w, colour);
    }
    dt->lpSystemSurface->UnlockRect();
    dt->bSystemCurrent = 1;
}

void FillDeviceTarget(DDSURFACEDATA* lpSD, int x, int y, int w, int h, DWORD colour)
{
    if (x < 0) { w += x; x = 0; }
    if (x > lpSD->nWidth) x = lpSD->nWidth;
    if (x + w > lpSD->nWidth) w = lpSD->nWidth - x;
    if (y < 0) { h += y; y = 0; }
    if (y > lpSD->nHeight) y = lpSD->nHeight;
    if (y + h > lpSD->nHeight) h = lpSD->nHeight - y;
    if (w <= 0 || h <= 0)
        return;
    DTCONTEXT& con = *g_DD.lpDTCon;
    if (lpSD->lpDT->bColorKey && colour == con.dwTransmit_32) {
        // A clear cannot wait in the queue: the queued draws that touch the surface go first.
        DrawQueuedBefore(lpSD, nullptr);
        const bool bCopyCurrent = lpSD->lpDT->bSystemCurrent != 0;
        if (!D3DBeginScene() || !D3DSetRenderTarget(lpSD))
            return;
        ClearRect(x, y, w, h, colour);
        FillSystemCopy(lpSD, bCopyCurrent, x, y, w, h, colour);
        return;
    }
    if (DDQueueRect(lpSD, x, y, w, h, colour))
        return;
    const bool bCopyCurrent = lpSD->lpDT->bSystemCurrent != 0;
    if (!D3DBeginScene() || !D3DSetRenderTarget(lpSD))
        return;
    D3DQUADVERTEX v[4];
    D3DQuad(v, static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h), colour, 0, 0,
         0, 0);
    if (!WriteQuad(lpSD->lpDT, v))
        return;
    D3DSetTextureFactor(colour);
    DrawQuad(nullptr, {D3DTOP_SELECTARG2, -1, D3DTA_TFACTOR, D3DTOP_SELECTARG2, -1, D3DTA_TFACTOR});
    if ((colour >> 24) == 0xFF)
        FillSystemCopy(lpSD, bCopyCurrent, x, y, w, h, colour);
}

// A 16-bit texel of the texture format as an R5G6B5 pixel of the full-screen back buffer.
WORD TexelToBackBuffer16(WORD texel)
{
    const ChannelTable& t = g_DD.chTexture;
    const ChannelTable& b = g_DD.chBackBuffer;
    DWORD r = (texel >> t.nShift[CH_R]) & t.nMax[CH_R];
    DWORD g = ((texel >> t.nShift[CH_G]) & t.nMax[CH_G]) * 2;
    DWORD bl = (texel >> t.nShift[CH_B]) & t.nMax[CH_B];
    return static_cast<WORD>((r << b.nShift[CH_R]) | (g << b.nShift[CH_G]) | (bl << b.nShift[CH_B]));
}

// Draws a clipped blit (DDClipBlt) dot by dot.
void BltByPixels(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy,
                 int sw, int sh, int flags)
{
    cSurfaceLock dst, src;
    if (!dst.Lock(lpDst, g_DD.nBpp) || !src.Lock(lpSrc, g_DD.nBpp, true))
        return;
    dst.LimitWrites(x, y, w, h);
    DDSURFACEDATA* d = dst.m_lpSD;
    DDSURFACEDATA* s = src.m_lpSD;
    const bool bScaled = !(w == sw && h == sh);
    const ScaledAxis across(w, sw), down(h, sh);
    bool bConvert = dst.m_nBytes == 2 && DDIsFullScreenBackBuffer(d);
    for (int i = 0; i < h; ++i) {
        const int r = bScaled ? down.Offset(i) : i;
        int dy = y + i, syy = sy + r;
        if (dy < 0 || dy >= d->nHeight || syy < 0 || syy >= s->nHeight)
            continue;
        for (int j = 0; j < w; ++j) {
            const int c = bScaled ? across.Offset(j) : j;
            int dx = x + j, sxx = sx + c;
            if (dx < 0 || dx >= d->nWidth || sxx < 0 || sxx >= s->nWidth)
                continue;
            if (dst.m_nBytes == 4) {
                DWORD texel = *reinterpret_cast<DWORD*>(src.PixelAt(sxx, syy));
                if (flags == 1 && (texel >> 24) == 0)
                    continue;
                *reinterpret_cast<DWORD*>(dst.PixelAt(dx, dy)) = texel;
            } else if (dst.m_nBytes == 2) {
                WORD texel = *reinterpret_cast<WORD*>(src.PixelAt(sxx, syy));
                if (flags == 1 && (texel & 0xA000) == 0)
                    continue;
                *reinterpret_cast<WORD*>(dst.PixelAt(dx, dy)) = bConvert ? TexelToBackBuffer16(texel) : texel;
            }
        }
    }
    DDUnlockSurface(src);
    DDUnlockSurface(dst);
}

// Whether a blit shows its source rectangle at another size (mirrored or not).
bool IsScaledBlit(int w, int h, int sw, int sh)
{
    return w != std::abs(sw) || h != std::abs(sh);
}

// A scaled blit without a scaled copy, drawn at once after the queued draws it depends on.
void DrawScaledAtOnce(const BATCHBLIT& r)
{
    if (r.lpSrc->lpDT->nMemType != DTMEMORYTYPE_SYSTEM) {
        if (!r.lpSrc->lpDT->lpTexture)
            return;
        DrawQueuedBefore(r.lpDst, r.lpSrc);
        if (D3DDrawScaledBlit(r))
            return;
    }
    BltByPixels(r.lpDst, r.x, r.y, r.w, r.h, r.lpSrc, r.sx, r.sy, r.sw, r.sh, r.nFlags);
}

// A blit onto a render target: queued in an open batch, else drawn at once. A scaled blit draws
// from its scaled copy where one can be had; else at once in two passes through a work target
// (a render target's source), or by pixels (a source in system memory, which the device cannot
// draw from, or a work target the device refuses).
void BltOnDevice(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy,
                 int sw, int sh, int flags)
{
    if (!DDClipBlt(lpDst, x, y, w, h, lpSrc, sx, sy, sw, sh))
        return;
    const DTCONTEXT& con = *g_DD.lpDTCon;
    BATCHBLIT record = {0, lpDst, lpSrc, x, y, w, h, sx, sy, sw, sh, flags, con.dwDrawColor,
                        static_cast<uint32_t>(con.dwColorOp), static_cast<uint32_t>(con.dwAlphaOp), 0};
    if (IsScaledBlit(w, h, sw, sh)) {
        DDSURFACEDATA* copy = D3DScaledCopy(lpSrc, sx, sy, sw, sh, w, h);
        if (!copy) {
            DrawScaledAtOnce(record);
            return;
        }
        record.lpSrc = lpSrc = copy;
        record.sx = record.sy = 0;
        record.sw = w;
        record.sh = h;
    }
    if (DDQueueBlit(record))
        return;
    DTDATA* src = lpSrc->lpDT;
    if (!src->lpTexture)
        return;
    D3DQUADVERTEX v[4];
    BlitQuad(v, x, y, w, h, lpSrc, record.sx, record.sy, record.sw, record.sh, con.dwDrawColor);
    if (!BeginQuad(src, v, lpDst))
        return;
    const int test = D3DBlitPixelTest(lpSrc, con.dwDrawColor, con.dwAlphaOp);
    if (flags == 0 && D3DOpaqueBlitClears(lpSrc, test))
        ClearRect(x, y, w, h, D3DKeyedClearColour(lpDst));
    DrawQuad(src->lpTexture, BlitStage(con.dwColorOp, con.dwAlphaOp), test);
}

// The surfaces and source rectangle of an effect's device path: the source mapped for mirrored
// sources, both surfaces resolved.
struct DeviceEffect {
    DDSURFACEDATA* lpDst;
    DDSURFACEDATA* lpSrc;
    int sx, sy, sw, sh;
};

// False when the device path does not apply: the destination is no render target, or the source
// is in system memory.
bool ResolveDeviceEffect(DeviceEffect& e, DDSURFACEDATA* lpDst, DDSURFACEDATA* lpSrc, int sx, int sy, int w, int h)
{
    e = {lpDst, lpSrc, sx, sy, w, h};
    D3DMapMirrorSource(e.lpSrc, e.sx, e.sy, e.sw, e.sh);
    DDResolveSurfaces(e.lpDst, e.lpSrc);
    return e.lpDst->lpDT && e.lpSrc->lpDT && e.lpDst->lpDT->bRenderTarget &&
           e.lpSrc->lpDT->nMemType != DTMEMORYTYPE_SYSTEM;
}

// The effect's source rectangle drawn at (x, y, w, h) with the diffuse colour and stage operations,
// its transparent texels left out: queued in an open batch, else drawn at once.
void EffectBlit(const DeviceEffect& e, int x, int y, int w, int h, DWORD diffuse, int nColorOp, int nAlphaOp)
{
    BATCHBLIT record = {0, e.lpDst, e.lpSrc, x, y, w, h, e.sx, e.sy, e.sw, e.sh, 1, diffuse,
                        static_cast<uint32_t>(nColorOp), static_cast<uint32_t>(nAlphaOp), 0};
    if (DDQueueBlit(record))
        return;
    D3DQUADVERTEX v[4];
    BlitQuad(v, x, y, w, h, e.lpSrc, e.sx, e.sy, e.sw, e.sh, diffuse);
    DTDATA* src = e.lpSrc->lpDT;
    if (!BeginQuad(src, v, e.lpDst))
        return;
    DrawQuad(src->lpTexture, BlitStage(nColorOp, nAlphaOp), D3DBlitPixelTest(e.lpSrc, diffuse, nAlphaOp));
}

int DeviceTintAlpha(int nLevel)
{
    switch (nLevel) {
    case 1: return 128;
    case 2: return 80;
    case 3: return 48;
    case 4: return 16;
    default: return 0;
    }
}

// The fade overlay: black with alpha 255 - a over the whole back buffer.
bool DrawFadeOverlay(int a)
{
    DDSURFACEDATA* lpSD = &BackBuffer;
    DDResolveBackBuffer(&lpSD);
    DTDATA* dt = lpSD->lpDT;
    if (!dt)
        return false;
    float w = static_cast<float>(lpSD->nWidth), h = static_cast<float>(lpSD->nHeight);
    float tw = lpSD->nTexWidth ? w / lpSD->nTexWidth : 0, th = lpSD->nTexHeight ? h / lpSD->nTexHeight : 0;
    D3DQUADVERTEX v[4];
    D3DQuad(v, 0, 0, w, h, static_cast<DWORD>(255 - a) << 24, 0, 0, tw, th);
    DrawQueuedBefore(lpSD, nullptr);
    if (!D3DBeginScene() || !D3DSetRenderTarget(lpSD))
        return false;
    if (!WriteQuad(dt, v))
        return true;
    g_nLastOverlayAlpha = 255 - a;
    DrawQuad(nullptr, {D3DTOP_SELECTARG2, -1, D3DTA_DIFFUSE, D3DTOP_SELECTARG2, -1, D3DTA_DIFFUSE});
    return true;
}

// The textures of DrawDots: a ring of A8R8G8B8 textures, each written through a lock and drawn
// from once per use; dynamic textures written whole (a discarding lock, which need not wait for
// the device) where the device has them, else managed ones. A lock of a texture the device has
// still to draw from waits for that draw; with the ring, a texture is locked again only after the
// draws of the other textures.
constexpr int kDotTextures = 8;
// The largest side of the dots one draw shows; larger dots are drawn in tiles of this size.
constexpr int kDotTile = 1024;

struct DotTexture {
    IDirect3DTexture9* lpTexture = nullptr;
    int nWidth = 0, nHeight = 0;
};
DotTexture g_DotTextures[kDotTextures];
int g_nNextDotTexture = 0;

// The next texture of the ring, made anew when smaller than w × h; null when it cannot be made.
DotTexture* NextDotTexture(int w, int h)
{
    DotTexture& slot = g_DotTextures[g_nNextDotTexture];
    g_nNextDotTexture = (g_nNextDotTexture + 1) % kDotTextures;
    if (slot.lpTexture && slot.nWidth >= w && slot.nHeight >= h)
        return &slot;
    SafeRelease(slot.lpTexture);
    int tw = std::max(w, slot.nWidth), th = std::max(h, slot.nHeight);
    D3DAdjustTextureSize(tw, th);
    slot.nWidth = slot.nHeight = 0;
    const bool dynamic = g_DD.lpDTCon->bDynamicTextures != 0;
    if (FAILED(D3DCounted(g_DD.lpDevice->CreateTexture(static_cast<UINT>(tw), static_cast<UINT>(th), 1,
                                                       dynamic ? D3DUSAGE_DYNAMIC : 0, D3DFMT_A8R8G8B8,
                                                       dynamic ? D3DPOOL_DEFAULT : D3DPOOL_MANAGED, &slot.lpTexture,
                                                       nullptr),
                          &slot.lpTexture))) {
        slot.lpTexture = nullptr;
        ReportLogPrintf("CreateTexture Err (dots %dx%d)", tw, th);
        return nullptr;
    }
    slot.nWidth = tw;
    slot.nHeight = th;
    return &slot;
}

bool AnyDotShows(const uint32_t* lpDots, int nPitch, int w, int h)
{
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c)
            if (lpDots[static_cast<size_t>(r) * nPitch + c] >> 24)
                return true;
    return false;
}

// One tile of DrawDots: its w × h dots (rows nPitch dots apart) written into a texture of the ring
// and drawn at (x, y) as one quad with the draw colour and operations, where their alpha is not 0.
// A tile with no dot to show is no draw.
void DrawDotTile(DDSURFACEDATA* lpDst, int x, int y, int w, int h, const uint32_t* lpDots, int nPitch)
{
    if (!AnyDotShows(lpDots, nPitch, w, h))
        return;
    DotTexture* texture = NextDotTexture(w, h);
    if (!texture)
        return;
    RECT rc = {0, 0, w, h};
    D3DLOCKED_RECT rect = {};
    const DWORD discard = g_DD.lpDTCon->bDynamicTextures ? D3DLOCK_DISCARD : 0;
    D3DCountBatchEnd(BATCHEND_TEXTURE_WRITE);
    if (FAILED(texture->lpTexture->LockRect(0, &rect, discard ? nullptr : &rc, discard)))
        return;
    for (int r = 0; r < h; ++r)
        std::memcpy(static_cast<BYTE*>(rect.pBits) + static_cast<size_t>(r) * rect.Pitch,
                    lpDots + static_cast<size_t>(r) * nPitch, sizeof(uint32_t) * w);
    texture->lpTexture->UnlockRect(0);
    const DTCONTEXT& con = *g_DD.lpDTCon;
    D3DQUADVERTEX v[4];
    const float tw = static_cast<float>(texture->nWidth), th = static_cast<float>(texture->nHeight);
    D3DQuad(v, static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h),
            con.dwDrawColor, 0, 0, w / tw, h / th);
    g_nQuadVertex = D3DWriteQuads(v, 1);
    if (g_nQuadVertex < 0 || !D3DBeginScene() || !D3DSetRenderTarget(lpDst))
        return;
    DrawQuad(texture->lpTexture, BlitStage(con.dwColorOp, con.dwAlphaOp), D3DDotsPixelTest(con.dwAlphaOp, con.dwDrawColor));
}

// Kept dots drawn where their alpha is not 0, as DrawDotTile draws them, as a blit of their
// texture with the draw colour and operations: queued in an open batch, else drawn at once.
void DrawKeptDots(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpKept)
{
    int sx = 0, sy = 0, sw = w, sh = h;
    if (!DDClipBlt(lpDst, x, y, w, h, lpKept, sx, sy, sw, sh))
        return;
    const DTCONTEXT& con = *g_DD.lpDTCon;
    const BATCHBLIT record = {0, lpDst, lpKept, x, y, w, h, sx, sy, sw, sh, 1, con.dwDrawColor,
                              static_cast<uint32_t>(con.dwColorOp), static_cast<uint32_t>(con.dwAlphaOp), 0};
    if (DDQueueBlit(record))
        return;
    static std::vector<BATCHBLIT> once(1);
    once[0] = record;
    SurfaceBackEnd().DrawBlitRun(once, 0, 1);
}

} // namespace

DWORD ToTextureFormat16(DWORD argb)
{
    const ChannelTable& t = g_DD.chTexture;
    DWORD comp[4] = {(argb >> 16) & 255, (argb >> 8) & 255, argb & 255, argb >> 24};
    DWORD value = 0;
    for (int c = 0; c < 4; ++c)
        value |= (comp[c] * t.nMax[c] / 255) << t.nShift[c];
    return value;
}

int LastFadeOverlayAlpha() { return g_nLastOverlayAlpha; }

int D3DDotsPixelTest(int nAlphaOp, DWORD dwDrawColor)
{
    const bool bDotAlpha =
        nAlphaOp == D3DTOP_SELECTARG1 || (nAlphaOp == D3DTOP_MODULATE && (dwDrawColor >> 24) == 0xFF);
    return bDotAlpha ? D3DPIXELS_ALPHATEST : D3DPIXELS_BLEND;
}

long D3DDeviceDraws() { return g_nDeviceDraws; }

long D3DDeviceQuads() { return g_nDeviceQuads; }

void D3DCountDeviceQuads(int nQuads) { g_nDeviceQuads += nQuads; }

void D3DCountDeviceDraw()
{
    ++g_nDeviceDraws;
    ++g_nHeldDraws;
}

void D3DCountBatchEnd(int nKind)
{
    if (g_nHeldDraws == 0 || nKind < 0 || nKind >= BATCHEND_KINDS)
        return;
    ++g_nBatchEnds[nKind];
    g_nHeldDraws = 0;
}

void D3DCountPresent() { g_nHeldDraws = 0; }

long D3DBatchEnds(int nKind) { return nKind >= 0 && nKind < BATCHEND_KINDS ? g_nBatchEnds[nKind] : 0; }

void D3DQuad(D3DQUADVERTEX* v, float x, float y, float w, float h, DWORD colour, float u0, float v0, float u1,
             float v1)
{
    float left = x - 0.5f, top = y - 0.5f, right = x + w - 0.5f, bottom = y + h - 0.5f;
    v[0] = {left, top, 0, 1.0f, colour, u0, v0};
    v[1] = {left, bottom, 0, 1.0f, colour, u0, v1};
    v[2] = {right, top, 0, 1.0f, colour, u1, v0};
    v[3] = {right, bottom, 0, 1.0f, colour, u1, v1};
}

DWORD D3DKeyedClearColour(DDSURFACEDATA* lpDst)
{
    const DTCONTEXT& con = *g_DD.lpDTCon;
    if (lpDst == &BackBuffer)
        return g_DD.nBpp == 32 ? con.dwKeyColor_32 : DDKeyColorAsARGB16();
    return con.dwTransmit_32;
}

void D3DSetStage0(const D3DStageSetup& stage)
{
    IDirect3DDevice9* dev = g_DD.lpDevice;
    const struct {
        D3DTEXTURESTAGESTATETYPE type;
        int value;
    } states[] = {{D3DTSS_COLOROP, stage.nColorOp},   {D3DTSS_COLORARG1, stage.nColorArg1},
                  {D3DTSS_COLORARG2, stage.nColorArg2}, {D3DTSS_ALPHAOP, stage.nAlphaOp},
                  {D3DTSS_ALPHAARG1, stage.nAlphaArg1}, {D3DTSS_ALPHAARG2, stage.nAlphaArg2}};
    for (const auto& state : states) {
        if (state.value < 0)
            continue;
        D3DKnown<DWORD>& known = g_DD.lpDTCon->bound.stage0[state.type];
        if (known.Is(static_cast<DWORD>(state.value)))
            continue;
        dev->SetTextureStageState(0, state.type, static_cast<DWORD>(state.value));
        known.Set(static_cast<DWORD>(state.value));
    }
}

void D3DSetPixelTest(int nTest)
{
    D3DKnown<int>& known = g_DD.lpDTCon->bound.pixelTest;
    if (known.Is(nTest))
        return;
    IDirect3DDevice9* dev = g_DD.lpDevice;
    dev->SetRenderState(D3DRS_ALPHABLENDENABLE, nTest == D3DPIXELS_BLEND);
    dev->SetRenderState(D3DRS_ALPHATESTENABLE, nTest == D3DPIXELS_ALPHATEST);
    if (nTest == D3DPIXELS_ALPHATEST) {
        dev->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
        dev->SetRenderState(D3DRS_ALPHAREF, 0);
    }
    known.Set(nTest);
}

int D3DBlitPixelTest(const DDSURFACEDATA* lpSrc, DWORD dwDrawColor, int nAlphaOp)
{
    const DTDATA* dt = lpSrc->lpDT;
    if (g_bBlendedBlitsOnly || !dt || !dt->bBinaryAlpha)
        return D3DPIXELS_BLEND;
    // The fragment's alpha is the texel's: selected alone, or times a full diffuse alpha.
    const bool bTexelAlpha =
        nAlphaOp == D3DTOP_SELECTARG1 || (nAlphaOp == D3DTOP_MODULATE && (dwDrawColor >> 24) == 0xFF);
    if (!bTexelAlpha)
        return D3DPIXELS_BLEND;
    return dt->bClearTexels ? D3DPIXELS_ALPHATEST : D3DPIXELS_OPAQUE;
}

bool D3DOpaqueBlitClears(const DDSURFACEDATA* lpSrc, int nPixelTest)
{
    return lpSrc->lpDT->bColorKey && nPixelTest != D3DPIXELS_OPAQUE;
}

void SetBlendedBlitsOnly(bool bOn) { g_bBlendedBlitsOnly = bOn; }

void D3DSetTexture(IDirect3DBaseTexture9* lpTexture)
{
    D3DKnown<IDirect3DBaseTexture9*>& known = g_DD.lpDTCon->bound.texture;
    if (known.Is(lpTexture))
        return;
    g_DD.lpDevice->SetTexture(0, lpTexture);
    known.Set(lpTexture);
}

void D3DSetQuadStream(IDirect3DVertexBuffer9* lpVB)
{
    D3DBOUNDSTATE& bound = g_DD.lpDTCon->bound;
    if (!bound.stream.Is(lpVB)) {
        g_DD.lpDevice->SetStreamSource(0, lpVB, 0, sizeof(D3DQUADVERTEX));
        bound.stream.Set(lpVB);
    }
    if (!bound.fvf.Is(QUAD_FVF)) {
        g_DD.lpDevice->SetFVF(QUAD_FVF);
        bound.fvf.Set(QUAD_FVF);
    }
}

void D3DSetIndices(IDirect3DIndexBuffer9* lpIB)
{
    D3DKnown<IDirect3DIndexBuffer9*>& known = g_DD.lpDTCon->bound.indices;
    if (known.Is(lpIB))
        return;
    g_DD.lpDevice->SetIndices(lpIB);
    known.Set(lpIB);
}

void D3DSetTextureFactor(DWORD colour)
{
    D3DKnown<DWORD>& known = g_DD.lpDTCon->bound.textureFactor;
    if (known.Is(colour))
        return;
    g_DD.lpDevice->SetRenderState(D3DRS_TEXTUREFACTOR, colour);
    known.Set(colour);
}

void D3DForgetDeviceState()
{
    if (g_DD.lpDTCon)
        g_DD.lpDTCon->bound = D3DBOUNDSTATE();
}

int D3DBeginScene()
{
    if (!g_DD.lpDevice || !g_DD.lpDTCon)
        return 0;
    if (g_DD.lpDTCon->bInScene)
        return 1;
    HRESULT hr = g_DD.lpDevice->BeginScene();
    if (FAILED(hr)) {
        ReportLogPrintf("BeginScene Err %lx", static_cast<unsigned long>(hr));
        return 0;
    }
    g_DD.lpDTCon->bInScene = 1;
    return 1;
}

void D3DEndScene()
{
    if (g_DD.lpDevice && g_DD.lpDTCon && g_DD.lpDTCon->bInScene) {
        g_DD.lpDevice->EndScene();
        g_DD.lpDTCon->bInScene = 0;
    }
}

void D3DKeepRenderTargetCopies(bool bOn) { g_bKeepTargetCopies = bOn; }

bool D3DKeepsRenderTargetCopies() { return g_bKeepTargetCopies; }

int D3DSetRenderTarget(DDSURFACEDATA* lpSD)
{
    if (!lpSD || !lpSD->lpDT || !lpSD->lpDT->bRenderTarget || !g_DD.lpDevice)
        return 0;
    lpSD->lpDT->bSystemCurrent = 0;
    lpSD->lpDT->nTexelStamp = D3DNewTexelStamp();
    D3DKnown<IDirect3DSurface9*>& known = g_DD.lpDTCon->bound.target;
    if (lpSD->lpDT->lpSurface && known.Is(lpSD->lpDT->lpSurface))
        return 1;
    D3DCountBatchEnd(BATCHEND_TARGET);
    HRESULT hr = g_DD.lpDevice->SetRenderTarget(0, lpSD->lpDT->lpSurface);
    if (FAILED(hr)) {
        known.bKnown = false;
        ReportLogPrintf("SetRenderTarget Err %lx (%s)", static_cast<unsigned long>(hr), lpSD->szFileName);
        return 0;
    }
    known.Set(lpSD->lpDT->lpSurface);
    return 1;
}

void D3DMapMirrorSource(DDSURFACEDATA* lpSrc, int& sx, int& sy, int& sw, int& sh)
{
    if (!g_DD.lpDTCon || !lpSrc || !lpSrc->lpMirror)
        return;
    if (lpSrc->nMirrorWidth) {
        int cell = sx / lpSrc->nMirrorWidth;
        sx = (cell + 1) * lpSrc->nMirrorWidth - (sx - cell * lpSrc->nMirrorWidth);
        sw = -sw;
    }
    if (lpSrc->nMirrorHeight) {
        int cell = sy / lpSrc->nMirrorHeight;
        sy = (cell + 1) * lpSrc->nMirrorHeight - (sy - cell * lpSrc->nMirrorHeight);
        sh = -sh;
    }
}

DWORD PalNumToRGB(DWORD dwPalNum)
{
    if (dwPalNum > 255) {
        ECLogPrintf("PalNumToRGB(DWORD dwPalNum) Err dwPalNum = %d", static_cast<int>(dwPalNum));
        return 0;
    }
    if (dwPalNum == 0)
        return g_DD.lpDTCon ? g_DD.lpDTCon->dwTransmit_32 : 0;
    const PALENTRY& e = g_DD.palSource[dwPalNum];
    return 0xFF000000u | (DWORD(e.cbRed) << 16) | (DWORD(e.cbGreen) << 8) | e.cbBlue;
}

void cD3D9BackEnd::FillRect(DDSURFACEDATA* lpSD, int x, int y, int w, int h, DWORD colour)
{
    DDResolveBackBuffer(&lpSD);
    if (!lpSD->lpDT)
        return;
    if (lpSD->lpDT->bRenderTarget)
        FillDeviceTarget(lpSD, x, y, w, h, colour);
    else
        FillByPixels(lpSD, x, y, w, h, colour);
}

void cD3D9BackEnd::Blt(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy,
                       int flags)
{
    BltEx(lpDst, x, y, w, h, lpSrc, sx, sy, w, h, flags);
}

void cD3D9BackEnd::BltEx(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy,
                         int sw, int sh, int flags)
{
    if (!g_DD.lpDTCon)
        return;
    if (g_DD.lpDTCon->bCopyingVirtual) {
        lpDst = &BackBuffer;
        lpSrc = &VirBackBuffer;
    } else {
        DDResolveBackBuffer(&lpDst);
        DDResolveBackBuffer(&lpSrc);
    }
    // A record that only stands for its base entry here (a DirectDraw-only copy, mirrored per
    // cell or not) draws from the base's texture.
    if (lpSrc->lpMirror) {
        D3DMapMirrorSource(lpSrc, sx, sy, sw, sh);
        lpSrc = lpSrc->lpMirror;
    }
    if (!lpDst->lpDT || !lpSrc->lpDT)
        return;
    if (IsDeviceTarget(lpDst) && (lpSrc->lpDT->nMemType != DTMEMORYTYPE_SYSTEM || IsScaledBlit(w, h, sw, sh)))
        BltOnDevice(lpDst, x, y, w, h, lpSrc, sx, sy, sw, sh, flags);
    else if (DDClipBlt(lpDst, x, y, w, h, lpSrc, sx, sy, sw, sh))
        BltByPixels(lpDst, x, y, w, h, lpSrc, sx, sy, sw, sh, flags);
}

bool cD3D9BackEnd::TintOnDevice(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy,
                                const PALENTRY& colour, int nLevel)
{
    DeviceEffect e;
    if (!ResolveDeviceEffect(e, lpDst, lpSrc, sx, sy, w, h))
        return false;
    const DWORD factor = static_cast<DWORD>(DeviceTintAlpha(nLevel)) << 24 | DWORD(colour.cbRed) << 16 |
                         DWORD(colour.cbGreen) << 8 | colour.cbBlue;
    EffectBlit(e, x, y, w, h, factor, D3DTOP_BLENDDIFFUSEALPHA, D3DTOP_SELECTARG1);
    return true;
}

bool cD3D9BackEnd::BlendOnDevice(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx,
                                 int sy, int nAlpha)
{
    DeviceEffect e;
    if (!ResolveDeviceEffect(e, lpDst, lpSrc, sx, sy, w, h))
        return false;
    const DWORD diffuse = static_cast<DWORD>(255 - (nAlpha & 0xFF)) << 24 | 0xFFFFFF;
    EffectBlit(e, x, y, w, h, diffuse, D3DTOP_MODULATE, D3DTOP_MODULATE);
    return true;
}

bool cD3D9BackEnd::RotateOnDevice(DDSURFACEDATA* lpDst, int x, int y, int w, int h, int cx, int cy, int nAngle,
                                  DDSURFACEDATA* lpSrc, int sx, int sy)
{
    if (!lpDst || !lpSrc)
        return true;
    DeviceEffect e;
    bool bDevice = ResolveDeviceEffect(e, lpDst, lpSrc, sx, sy, w, h);
    if (!e.lpDst->lpDT || !e.lpSrc->lpDT)
        return true;
    if (!bDevice)
        return false;
    const DTCONTEXT& con = *g_DD.lpDTCon;
    float theta = static_cast<float>(nAngle * 0.017453292519943278);
    float s = std::sin(theta), c = std::cos(theta);
    float px = x - 0.5f + cx - (w >> 1), py = y - 0.5f + cy - (h >> 1);
    float tw = static_cast<float>(e.lpSrc->nTexWidth), th = static_cast<float>(e.lpSrc->nTexHeight);
    const float corners[4][2] = {{0, 0}, {0, static_cast<float>(h)}, {static_cast<float>(w), 0},
                                 {static_cast<float>(w), static_cast<float>(h)}};
    D3DQUADVERTEX v[4];
    for (int k = 0; k < 4; ++k) {
        float a = corners[k][0] - cx, b = corners[k][1] - cy;
        v[k] = {px + a * c - b * s, py + a * s + b * c, 0, 1.0f, con.dwDrawColor, (e.sx + corners[k][0]) / tw,
                (e.sy + corners[k][1]) / th};
    }
    DrawQueuedBefore(e.lpDst, e.lpSrc);
    DTDATA* src = e.lpSrc->lpDT;
    if (BeginQuad(src, v, e.lpDst))
        DrawQuad(src->lpTexture, BlitStage(con.dwColorOp, con.dwAlphaOp));
    return true;
}

bool cD3D9BackEnd::DrawDots(DDSURFACEDATA* lpDst, int x, int y, int w, int h, const uint32_t* lpDots)
{
    DDResolveBackBuffer(&lpDst);
    if (!g_DD.lpDevice || !IsDeviceTarget(lpDst))
        return false;
    if (DDSURFACEDATA* kept = D3DKeptDots(lpDots, w, h)) {
        DrawKeptDots(lpDst, x, y, w, h, kept);
        return true;
    }
    DDDrawQueued();
    const D3DCAPS9& caps = g_DD.lpDTCon->caps;
    const int tile = std::min({kDotTile, static_cast<int>(caps.MaxTextureWidth), static_cast<int>(caps.MaxTextureHeight)});
    if (tile <= 0)
        return false;
    for (int ty = 0; ty < h; ty += tile)
        for (int tx = 0; tx < w; tx += tile)
            DrawDotTile(lpDst, x + tx, y + ty, std::min(tile, w - tx), std::min(tile, h - ty),
                        lpDots + static_cast<size_t>(ty) * w + tx, w);
    return true;
}

bool cD3D9BackEnd::DrawsTinted()
{
    if (!g_DD.lpDTCon)
        return false;
    const DTCONTEXT& con = *g_DD.lpDTCon;
    // Under a white diffuse colour, modulating a texel or selecting it shows the same.
    const auto keeps = [](int op) { return op == D3DTOP_MODULATE || op == D3DTOP_SELECTARG1; };
    return con.dwDrawColor != 0xFFFFFFFF || !keeps(con.dwColorOp) || !keeps(con.dwAlphaOp);
}

uint64_t cD3D9BackEnd::DotsStamp(DDSURFACEDATA* lpSD)
{
    // A render target's stamp changes when a draw into it is made, not when it is queued.
    const DTDATA* dt = lpSD ? lpSD->lpDT : nullptr;
    if (!dt || dt->bRenderTarget || lpSD == &BackBuffer)
        return 0;
    return dt->nTexelStamp;
}

void D3DReleaseDotTextures()
{
    for (DotTexture& slot : g_DotTextures) {
        SafeRelease(slot.lpTexture);
        slot.nWidth = slot.nHeight = 0;
    }
    g_nNextDotTexture = 0;
}

int cD3D9BackEnd::ChangeColor(DDSURFACEDATA* lpDst, DDSURFACEDATA* lpSrc, int nAlpha, BYTE r, BYTE g, BYTE b)
{
    if (!lpDst || !lpSrc)
        return 1;
    DDResolveSurfaces(lpDst, lpSrc);
    DTDATA* src = lpSrc->lpDT;
    if (!src || !src->lpVB || !lpDst->lpDT)
        return 1;
    float w = static_cast<float>(lpDst->nWidth), h = static_cast<float>(lpDst->nHeight);
    float tw = lpSrc->nTexWidth ? w / lpSrc->nTexWidth : 0, th = lpSrc->nTexHeight ? h / lpSrc->nTexHeight : 0;
    DWORD colour = ((255u - nAlpha) & 0xFF) << 24 | (DWORD(r) << 16) | (DWORD(g) << 8) | b;
    D3DQUADVERTEX v[4];
    D3DQuad(v, 0, 0, w, h, colour, 0, 0, tw, th);
    DrawQueuedBefore(lpDst, lpSrc);
    if (BeginQuad(src, v, lpDst))
        DrawQuad(src->lpTexture, BlitStage(D3DTOP_MODULATE, D3DTOP_MODULATE));
    return 1;
}

bool cD3D9BackEnd::FadeStep(bool bOut, PALENTRY*, int, int, int, int, int, double dStep, const PALENTRY*, bool bFinish)
{
    double& dAngle = bOut ? g_dFadeOutAngle : g_dFadeInAngle;
    if (bFinish)
        dAngle = bOut ? 0 : 90;
    int a = static_cast<int>(255 * std::sin(dAngle * 0.017453292519943295));
    if (!DrawFadeOverlay(a))
        return false;
    return bOut ? StepFadeOutAngle(dAngle, dStep) : StepFadeInAngle(dAngle, dStep);
}
