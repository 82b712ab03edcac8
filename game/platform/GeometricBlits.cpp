// Rotated, lens and circle blits.
#include "game/platform/GeometricBlits.h"

#include "game/platform/AreaEffects.h"
#include "game/platform/Blit.h"
#include "game/platform/Display.h"
#include "game/platform/DrawBatch.h"
#include "game/platform/PixelEffects.h"
#include "game/platform/StripEffects.h"

#include <cmath>
#include <cstring>

namespace {

void Resolve(DDSURFACEDATA*& lpDst, DDSURFACEDATA*& lpSrc)
{
    if (!g_DD.lpDTCon)
        return;
    DDResolveMirror(&lpDst);
    DDResolveMirror(&lpSrc);
    DDResolveBackBuffer(&lpDst);
    DDResolveBackBuffer(&lpSrc);
}

void RotateOnDevice(DDSURFACEDATA* lpDst, int x, int y, int w, int h, int cx, int cy, int nAngle, DDSURFACEDATA* lpSrc,
                    int sx, int sy)
{
    DTCONTEXT& con = *g_DD.lpDTCon;
    DTDATA* src = lpSrc->lpDT;
    float theta = static_cast<float>(nAngle * 0.017453292519943278);
    float s = std::sin(theta), c = std::cos(theta);
    float px = x - 0.5f + cx - (w >> 1), py = y - 0.5f + cy - (h >> 1);
    float tw = static_cast<float>(lpSrc->nTexWidth), th = static_cast<float>(lpSrc->nTexHeight);
    const float corners[4][2] = {{0, 0}, {0, static_cast<float>(h)}, {static_cast<float>(w), 0},
                                 {static_cast<float>(w), static_cast<float>(h)}};
    D3DQUADVERTEX v[4];
    for (int k = 0; k < 4; ++k) {
        float a = corners[k][0] - cx, b = corners[k][1] - cy;
        v[k] = {px + a * c - b * s, py + a * s + b * c, 0, 1.0f, con.dwDrawColor, (sx + corners[k][0]) / tw,
                (sy + corners[k][1]) / th};
    }
    void* data = nullptr;
    if (!src->lpVB || FAILED(src->lpVB->Lock(0, 0, &data, 0)))
        return;
    std::memcpy(data, v, sizeof v);
    src->lpVB->Unlock();
    if (!D3DBeginScene() || !D3DSetRenderTarget(lpDst))
        return;
    IDirect3DDevice9* dev = g_DD.lpDevice;
    dev->SetTextureStageState(0, D3DTSS_COLOROP, con.dwColorOp);
    dev->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    dev->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    dev->SetTextureStageState(0, D3DTSS_ALPHAOP, con.dwAlphaOp);
    dev->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    dev->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    dev->SetTexture(0, src->lpTexture);
    dev->SetStreamSource(0, src->lpVB, 0, sizeof(D3DQUADVERTEX));
    dev->SetFVF(QUAD_FVF);
    dev->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    if (con.lpTargetSD)
        D3DSetRenderTarget(con.lpTargetSD);
}

} // namespace

BYTE DDBltRotate(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, int nCenterX, int nCenterY,
                 int nAngle, DDSURFACEDATA* lpSrcSD, int nSrcX, int nSrcY, int bSkipTransparent)
{
    if (!lpDstSD || !lpSrcSD)
        return g_DD.lpDTCon ? 1 : 0;
    Resolve(lpDstSD, lpSrcSD);
    if (g_DD.lpDTCon) {
        if (!lpDstSD->lpDT || !lpSrcSD->lpDT)
            return 1;
        if (lpDstSD->lpDT->bRenderTarget && lpSrcSD->lpDT->nMemType != DTMEMORYTYPE_SYSTEM) {
            RotateOnDevice(lpDstSD, x, y, nWidth, nHeight, nCenterX, nCenterY, nAngle, lpSrcSD, nSrcX, nSrcY);
            return 1;
        }
    }
    cSurfaceLock dst, src;
    if (!dst.Lock(lpDstSD, g_DD.nBpp) || !src.Lock(lpSrcSD, g_DD.nBpp))
        return 0;
    RotatePixels(ViewOfLock(dst), x, y, nWidth, nHeight, nCenterX, nCenterY, nAngle, ViewOfLock(src), nSrcX, nSrcY,
                 bSkipTransparent == 1, g_DD.dwColorKey);
    return 1;
}

BYTE DDBltLens(DDSURFACEDATA* lpDstSD, int x, int y, int nRadius, int nDepth, DDSURFACEDATA* lpSrcSD, int nSrcX,
               int nSrcY, int bSkipTransparent, int bClearOutside)
{
    if (!LensWouldDraw(nRadius, nDepth) || !lpDstSD || !lpSrcSD)
        return 0;
    Resolve(lpDstSD, lpSrcSD);
    cSurfaceLock dst, src;
    if (!dst.Lock(lpDstSD, g_DD.nBpp) || !src.Lock(lpSrcSD, g_DD.nBpp))
        return 0;
    LensPixels(ViewOfLock(dst), x, y, nRadius, nDepth, ViewOfLock(src), nSrcX, nSrcY, bSkipTransparent == 1,
               bClearOutside == 1, LayoutForDestination(lpDstSD));
    DDUnlockSurface(src);
    DDUnlockSurface(dst);
    return 1;
}

void DDBltCircle(DDSURFACEDATA* lpDstSD, int x, int y, int nHalfWidth, int nHalfHeight, int nRadius, int nStep,
                 DDSURFACEDATA* lpSrcSD, int nSrcX, int nSrcY, int nFlags)
{
    if (nRadius <= 0 || nStep <= 0 || !lpDstSD || !lpSrcSD)
        return;
    if (g_DD.lpDTCon) {
        DDResolveMirror(&lpDstSD);
        DDResolveMirror(&lpSrcSD);
    }
    DDBeginBatch(0);
    for (const StripBlit& s :
         CircleStrips(x, y, nHalfWidth, nHalfHeight, nRadius, nStep, nSrcX, nSrcY, lpSrcSD->nWidth)) {
        if (g_DD.lpDTCon)
            DDBltEx(lpDstSD, s.x, s.y, s.w, s.h, lpSrcSD, s.sx, s.sy, s.w, s.h, nFlags);
        else
            DDBlt(lpDstSD, s.x, s.y, s.w, s.h, lpSrcSD, s.sx, s.sy, nFlags);
    }
    DDFlushBatch();
}
