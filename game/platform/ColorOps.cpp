// Palette work on screens without a hardware palette.
#include "game/platform/ColorOps.h"

#include "base/ReportLog.h"
#include "game/platform/Blit.h"
#include "game/platform/ColorRules.h"
#include "game/platform/Display.h"
#include "game/platform/SurfaceLock.h"

#include <cstring>

namespace {

void ReadSwatch(PALENTRY& e, const BYTE* p, int nBytes, bool bD3D)
{
    const ChannelTable& t = g_DD.chTexture;
    if (nBytes == 2) {
        WORD texel = *reinterpret_cast<const WORD*>(p);
        auto field = [&](int c) { return (texel >> t.nShift[c]) & t.nMax[c]; };
        if (bD3D) {
            if (field(CH_A) == 0)
                return;
            e.cbRed = static_cast<BYTE>(ChannelTo8(texel, CH_R, t));
            e.cbGreen = static_cast<BYTE>(ChannelTo8(texel, CH_G, t));
            e.cbBlue = static_cast<BYTE>(ChannelTo8(texel, CH_B, t));
        } else {
            e.cbRed = static_cast<BYTE>(field(CH_R));
            e.cbGreen = static_cast<BYTE>(field(CH_G));
            e.cbBlue = static_cast<BYTE>(field(CH_B));
        }
    } else if (nBytes == 4) {
        if (bD3D && p[3] == 0)
            return;
        e = {p[2], p[1], p[0], p[3]};
    }
}

} // namespace

int DDSetPalette_UnPal(PALENTRY* lpPalette, DDSURFACEDATA* lpSD)
{
    cSurfaceLock lock;
    if (!lock.Lock(lpSD, g_DD.nBpp)) {
        if (g_DD.lpDTCon)
            ECLogWrite("DDSetPalette_UnPal Lock Err");
        return 1;
    }
    bool bD3D = g_DD.lpDTCon != nullptr;
    const DDSURFACEDATA* sd = lock.m_lpSD;
    for (int n = 0; n < 256; ++n) {
        int x = n % 16, y = 8 + n / 16;
        if (x >= sd->nWidth || y >= sd->nHeight)
            continue; // a picture without the whole swatch block is read where it has pixels
        ReadSwatch(lpPalette[n], lock.PixelAt(x, y), lock.m_nBytes, bD3D);
    }
    return 1;
}

int DDFade_UnPal(DDSURFACEDATA* lpDstSD, int nLevel, BYTE bRed, BYTE bGreen, BYTE bBlue, DDSURFACEDATA* lpSrcSD)
{
    if (g_DD.lpDTCon) {
        ECLogWrite("D3DではDDFade_UnPalは未対応");
        return 1;
    }
    cSurfaceLock dst, src;
    if (!dst.Lock(lpDstSD, g_DD.nBpp) || !src.Lock(lpSrcSD, g_DD.nBpp))
        return 0;
    const ChannelTable& t = g_DD.chTexture;
    // The source must cover the destination; rows and columns it lacks are left alone.
    int w = lpDstSD->nWidth < lpSrcSD->nWidth ? lpDstSD->nWidth : lpSrcSD->nWidth;
    int h = lpDstSD->nHeight < lpSrcSD->nHeight ? lpDstSD->nHeight : lpSrcSD->nHeight;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            BYTE* d = dst.PixelAt(x, y);
            const BYTE* s = src.PixelAt(x, y);
            if (dst.m_nBytes == 4) {
                d[2] = static_cast<BYTE>(FadeChannel(s[2], bRed, nLevel));
                d[1] = static_cast<BYTE>(FadeChannel(s[1], bGreen, nLevel));
                d[0] = static_cast<BYTE>(FadeChannel(s[0], bBlue, nLevel));
            } else if (dst.m_nBytes == 2) {
                WORD texel = *reinterpret_cast<const WORD*>(s);
                const BYTE colour[3] = {bRed, bGreen, bBlue};
                DWORD out = 0;
                for (int c = CH_R; c <= CH_B; ++c) {
                    DWORD field = (texel >> t.nShift[c]) & t.nMax[c];
                    out |= FadeField16(field, t.nMax[c], colour[c], nLevel) << t.nShift[c];
                }
                *reinterpret_cast<WORD*>(d) = static_cast<WORD>(out);
            }
        }
    }
    return 1;
}

int DDChangeColor(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, int nAlpha, BYTE bRed,
                  BYTE bGreen, BYTE bBlue)
{
    return DDChangeColor(lpDstSD, x, y, nWidth, nHeight, lpDstSD, nAlpha, bRed, bGreen, bBlue);
}

int DDChangeColor(DDSURFACEDATA* lpDstSD, int, int, int, int, DDSURFACEDATA* lpSrcSD, int nAlpha, BYTE bRed,
                  BYTE bGreen, BYTE bBlue)
{
    if (!g_DD.lpDTCon) {
        ECLogWrite("DDrawでは DDChangeColor(DDSURFACEDATA *lpDstSD,int x,int y,int nWidth,int nHeight,int nAlpha,"
                   "BYTE bRed,BYTE bGreen,BYTE bBlue) は未対応");
        return 1;
    }
    if (!lpDstSD || !lpSrcSD)
        return 1;
    DDResolveMirror(&lpDstSD);
    DDResolveMirror(&lpSrcSD);
    DDResolveBackBuffer(&lpDstSD);
    DDResolveBackBuffer(&lpSrcSD);
    DTDATA* src = lpSrcSD->lpDT;
    if (!src || !src->lpVB || !lpDstSD->lpDT)
        return 1;
    float w = static_cast<float>(lpDstSD->nWidth), h = static_cast<float>(lpDstSD->nHeight);
    float tw = lpSrcSD->nTexWidth ? w / lpSrcSD->nTexWidth : 0, th = lpSrcSD->nTexHeight ? h / lpSrcSD->nTexHeight : 0;
    DWORD colour = ((255u - nAlpha) & 0xFF) << 24 | (DWORD(bRed) << 16) | (DWORD(bGreen) << 8) | bBlue;
    D3DQUADVERTEX v[4] = {{-0.5f, -0.5f, 0, 1.0f, colour, 0, 0},
                          {-0.5f, h - 0.5f, 0, 1.0f, colour, 0, th},
                          {w - 0.5f, -0.5f, 0, 1.0f, colour, tw, 0},
                          {w - 0.5f, h - 0.5f, 0, 1.0f, colour, tw, th}};
    void* data = nullptr;
    if (FAILED(src->lpVB->Lock(0, 0, &data, 0)))
        return 1;
    std::memcpy(data, v, sizeof v);
    src->lpVB->Unlock();
    if (!D3DBeginScene() || !D3DSetRenderTarget(lpDstSD))
        return 1;
    IDirect3DDevice9* dev = g_DD.lpDevice;
    dev->SetTexture(0, src->lpTexture);
    dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    dev->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    dev->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    dev->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    dev->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    dev->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    dev->SetStreamSource(0, src->lpVB, 0, sizeof(D3DQUADVERTEX));
    dev->SetFVF(QUAD_FVF);
    dev->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    if (g_DD.lpDTCon->lpTargetSD)
        D3DSetRenderTarget(g_DD.lpDTCon->lpTargetSD);
    return 1;
}
