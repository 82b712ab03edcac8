// Washed (tinted) and translucent blits, and the 8-bit blend table.
#include "game/platform/BlendedBlits.h"

#include "game/platform/AreaEffects.h"
#include "game/platform/Blit.h"
#include "game/platform/Display.h"

#include <cstdio>
#include <cstring>

BYTE g_BlendTable[65536];

namespace {

struct Resolved {
    DDSURFACEDATA* lpDst;
    DDSURFACEDATA* lpSrc;
    int sx, sy, sw, sh; // source rectangle for the device path (mirror-mapped)
};

Resolved Resolve(DDSURFACEDATA* lpDst, DDSURFACEDATA* lpSrc, int sx, int sy, int w, int h)
{
    Resolved r = {lpDst, lpSrc, sx, sy, w, h};
    if (!g_DD.lpDTCon)
        return r;
    D3DMapMirrorSource(r.lpSrc, r.sx, r.sy, r.sw, r.sh);
    DDResolveMirror(&r.lpDst);
    DDResolveMirror(&r.lpSrc);
    DDResolveBackBuffer(&r.lpDst);
    DDResolveBackBuffer(&r.lpSrc);
    return r;
}

bool UsesDevice(const Resolved& r)
{
    return g_DD.lpDTCon && r.lpDst->lpDT && r.lpSrc->lpDT && r.lpDst->lpDT->bRenderTarget &&
           r.lpSrc->lpDT->nMemType != DTMEMORYTYPE_SYSTEM;
}

// Writes the quad into the source's vertex buffer and prepares the scene; false draws nothing.
bool BeginQuad(const Resolved& r, int x, int y, int w, int h, DWORD dwDiffuse)
{
    DTDATA* src = r.lpSrc->lpDT;
    float tw = static_cast<float>(r.lpSrc->nTexWidth), th = static_cast<float>(r.lpSrc->nTexHeight);
    float l = x - 0.5f, t = y - 0.5f, rt = x + w - 0.5f, b = y + h - 0.5f;
    float u0 = r.sx / tw, v0 = r.sy / th, u1 = (r.sx + r.sw) / tw, v1 = (r.sy + r.sh) / th;
    D3DQUADVERTEX v[4] = {{l, t, 0, 1.0f, dwDiffuse, u0, v0},
                          {l, b, 0, 1.0f, dwDiffuse, u0, v1},
                          {rt, t, 0, 1.0f, dwDiffuse, u1, v0},
                          {rt, b, 0, 1.0f, dwDiffuse, u1, v1}};
    void* data = nullptr;
    if (!src->lpVB || FAILED(src->lpVB->Lock(0, 0, &data, 0)))
        return false;
    std::memcpy(data, v, sizeof v);
    src->lpVB->Unlock();
    if (!D3DBeginScene() || !D3DSetRenderTarget(r.lpDst))
        return false;
    g_DD.lpDevice->SetTexture(0, src->lpTexture);
    return true;
}

bool DrawQuad(const Resolved& r)
{
    IDirect3DDevice9* dev = g_DD.lpDevice;
    dev->SetStreamSource(0, r.lpSrc->lpDT->lpVB, 0, sizeof(D3DQUADVERTEX));
    dev->SetFVF(QUAD_FVF);
    dev->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    return g_DD.lpDTCon->lpTargetSD && D3DSetRenderTarget(g_DD.lpDTCon->lpTargetSD);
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

} // namespace

BYTE DDLoadBlendTable(BYTE* lpTable, const char* szPath)
{
    if (g_DD.lpDTCon)
        return 1;
    FILE* file = std::fopen(szPath, "rb");
    if (!file)
        return 0;
    std::fread(lpTable, 65536, 1, file);
    std::fclose(file);
    return 1;
}

BYTE DDBltTint(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrcSD, int nSrcX,
               int nSrcY, int bSkipTransparent, const PALENTRY* lpPalette, const BYTE*, int nColor, int nLevel)
{
    if ((g_DD.lpDTCon && nLevel <= 0) || (!g_DD.lpDTCon && nLevel == 0))
        return 1;
    if (!lpDstSD || !lpSrcSD || !lpPalette)
        return 0;
    const PALENTRY& colour = lpPalette[nColor & 0xFF];
    Resolved r = Resolve(lpDstSD, lpSrcSD, nSrcX, nSrcY, nWidth, nHeight);
    if (UsesDevice(r)) {
        if (!BeginQuad(r, x, y, nWidth, nHeight, 0xFFFFFFFF))
            return 1;
        IDirect3DDevice9* dev = g_DD.lpDevice;
        DWORD factor = static_cast<DWORD>(DeviceTintAlpha(nLevel)) << 24 | DWORD(colour.cbRed) << 16 |
                       DWORD(colour.cbGreen) << 8 | colour.cbBlue;
        dev->SetRenderState(D3DRS_TEXTUREFACTOR, factor);
        dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_BLENDFACTORALPHA);
        dev->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        dev->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
        dev->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        dev->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        DrawQuad(r);
        return 1;
    }
    cSurfaceLock dst, src;
    if (!dst.Lock(r.lpDst, g_DD.nBpp) || !src.Lock(r.lpSrc, g_DD.nBpp))
        return 0; // a failed lock is a failure under both back ends
    TintPixels(ViewOfLock(dst), x, y, nWidth, nHeight, ViewOfLock(src), nSrcX, nSrcY, bSkipTransparent == 1,
               colour.cbRed, colour.cbGreen, colour.cbBlue, nColor & 0xFF, nLevel, g_BlendTable,
               LayoutForDestination(r.lpDst));
    DDUnlockSurface(src);
    DDUnlockSurface(dst);
    return 1;
}

BYTE DDBltBlend(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrcSD, int nSrcX,
                int nSrcY, int bSkipTransparent, const BYTE* lpBlendTable, int nAlpha)
{
    if (!lpDstSD || !lpSrcSD)
        return 0;
    Resolved r = Resolve(lpDstSD, lpSrcSD, nSrcX, nSrcY, nWidth, nHeight);
    if (UsesDevice(r)) {
        DWORD diffuse = static_cast<DWORD>(255 - (nAlpha & 0xFF)) << 24 | 0xFFFFFF;
        if (!BeginQuad(r, x, y, nWidth, nHeight, diffuse))
            return 1;
        IDirect3DDevice9* dev = g_DD.lpDevice;
        dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        dev->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        dev->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        dev->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        dev->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        dev->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        if (DrawQuad(r))
            dev->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        return 1;
    }
    cSurfaceLock dst, src;
    if (!dst.Lock(r.lpDst, g_DD.nBpp) || !src.Lock(r.lpSrc, g_DD.nBpp))
        return 0;
    BlendPixels(ViewOfLock(dst), x, y, nWidth, nHeight, ViewOfLock(src), nSrcX, nSrcY, bSkipTransparent == 1,
                lpBlendTable, LayoutForDestination(r.lpDst));
    DDUnlockSurface(src);
    DDUnlockSurface(dst);
    return 1;
}

BYTE DDBltHalfBlend(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrcSD, int nSrcX,
                    int nSrcY, int bSkipTransparent, const BYTE* lpBlendTable)
{
    return DDBltBlend(lpDstSD, x, y, nWidth, nHeight, lpSrcSD, nSrcX, nSrcY, bSkipTransparent, lpBlendTable, 128);
}
