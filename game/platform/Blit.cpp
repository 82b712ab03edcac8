// Fills and blits under both back ends, and the scene and render-target handling.
#include "game/platform/Blit.h"

#include "base/ReportLog.h"
#include "game/platform/BitmapText.h"
#include "game/platform/Bitmaps.h"
#include "game/platform/BlitClip.h"
#include "game/platform/Display.h"
#include "game/platform/DrawBatch.h"
#include "game/platform/SurfaceLock.h"

#include <cstdarg>
#include <cstring>

namespace {

void QuadPositions(D3DQUADVERTEX* v, int x, int y, int w, int h)
{
    float left = x - 0.5f, top = y - 0.5f, right = x + w - 0.5f, bottom = y + h - 0.5f;
    v[0].x = left;  v[0].y = top;
    v[1].x = left;  v[1].y = bottom;
    v[2].x = right; v[2].y = top;
    v[3].x = right; v[3].y = bottom;
    for (int i = 0; i < 4; ++i) {
        v[i].z = 0;
        v[i].rhw = 1.0f;
    }
}

bool WriteQuad(DTDATA* dt, const D3DQUADVERTEX* v)
{
    void* data = nullptr;
    if (!dt->lpVB || FAILED(dt->lpVB->Lock(0, 0, &data, 0)))
        return false;
    std::memcpy(data, v, 4 * sizeof *v);
    dt->lpVB->Unlock();
    return true;
}

void DrawQuad(DTDATA* dt)
{
    IDirect3DDevice9* dev = g_DD.lpDevice;
    dev->SetStreamSource(0, dt->lpVB, 0, sizeof(D3DQUADVERTEX));
    dev->SetFVF(QUAD_FVF);
    dev->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
}

void RestoreTarget()
{
    if (g_DD.lpDTCon->lpTargetSD)
        D3DSetRenderTarget(g_DD.lpDTCon->lpTargetSD);
}

bool IsDeviceTarget(DDSURFACEDATA* lpSD)
{
    return lpSD->lpDT && lpSD->lpDT->bRenderTarget && lpSD->lpDT->lpSurface;
}

// DirectDraw fill rectangle: the left and top are kept inside, the right and bottom cut.
RECT ClampFillRect(DDSURFACEDATA* lpSD, int x, int y, int w, int h)
{
    RECT rc = {x, y, x + w, y + h};
    if (rc.left < 0) rc.left = 0;
    if (rc.right > lpSD->nWidth) rc.right = lpSD->nWidth;
    if (rc.top < 0) rc.top = 0;
    if (rc.bottom > lpSD->nHeight) rc.bottom = lpSD->nHeight;
    return rc;
}

void FillDD(DDSURFACEDATA* lpSD, int x, int y, int w, int h, DWORD value)
{
    if (!lpSD->lpDD || !lpSD->lpDD->lpSurface)
        return;
    RECT rc = ClampFillRect(lpSD, x, y, w, h);
    if (rc.right <= rc.left || rc.bottom <= rc.top)
        return;
    DDBLTFX fx = {};
    fx.dwSize = sizeof fx;
    fx.dwFillColor = value;
    lpSD->lpDD->lpSurface->Blt(&rc, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
}

DWORD ToTextureFormat16(DWORD argb)
{
    const ChannelTable& t = g_DD.chTexture;
    DWORD comp[4] = {(argb >> 16) & 255, (argb >> 8) & 255, argb & 255, argb >> 24};
    DWORD value = 0;
    for (int c = 0; c < 4; ++c)
        value |= (comp[c] * t.nMax[c] / 255) << t.nShift[c];
    return value;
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
    IDirect3DDevice9* dev = g_DD.lpDevice;
    if (!D3DBeginScene() || !D3DSetRenderTarget(lpSD))
        return;
    if (lpSD->lpDT->bColorKey && colour == con.dwTransmit_32) {
        D3DRECT rc = {x, y, x + w, y + h};
        dev->Clear(1, &rc, D3DCLEAR_TARGET, colour, 1.0f, 0);
        RestoreTarget();
        return;
    }
    if (DDQueueRect(lpSD, x, y, w, h, colour))
        return;
    D3DQUADVERTEX v[4] = {};
    QuadPositions(v, x, y, w, h);
    for (auto& vertex : v)
        vertex.dwColor = colour;
    if (!WriteQuad(lpSD->lpDT, v))
        return;
    dev->SetRenderState(D3DRS_TEXTUREFACTOR, colour);
    dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    dev->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
    dev->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    dev->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
    dev->SetTexture(0, nullptr);
    DrawQuad(lpSD->lpDT);
    RestoreTarget();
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

// Source offset of destination offset j for a scaled axis; false when outside the span.
bool ScaledOffset(int j, float f, int slen, int& c)
{
    c = static_cast<int>(j * f);
    if (slen >= 0)
        return c >= 0 && c < slen;
    if (!(slen < c && c <= 0))
        return false;
    c -= 1;
    return true;
}

void BltByPixels(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy,
                 int sw, int sh, int flags)
{
    cSurfaceLock dst, src;
    if (!dst.Lock(lpDst, g_DD.nBpp) || !src.Lock(lpSrc, g_DD.nBpp))
        return;
    DDSURFACEDATA* d = dst.m_lpSD;
    DDSURFACEDATA* s = src.m_lpSD;
    bool bScaled = !(w == sw && h == sh);
    float fx = static_cast<float>(sw) / w, fy = static_cast<float>(sh) / h;
    bool bConvert = dst.m_nBytes == 2 && DDIsFullScreenBackBuffer(d);
    for (int i = 0; i < h; ++i) {
        int r = i;
        if (bScaled && !ScaledOffset(i, fy, sh, r))
            continue;
        int dy = y + i, syy = sy + r;
        if (dy < 0 || dy >= d->nHeight || syy < 0 || syy >= s->nHeight)
            continue;
        for (int j = 0; j < w; ++j) {
            int c = j;
            if (bScaled && !ScaledOffset(j, fx, sw, c))
                continue;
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

void BltOnDevice(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy,
                 int sw, int sh, int flags)
{
    if (!DDClipBlt(lpDst, x, y, w, h, lpSrc, sx, sy, sw, sh))
        return;
    if (DDQueueBlit(lpDst, x, y, w, h, lpSrc, sx, sy, sw, sh, flags))
        return;
    DTCONTEXT& con = *g_DD.lpDTCon;
    DTDATA* src = lpSrc->lpDT;
    if (!src->lpTexture)
        return;
    float tw = static_cast<float>(lpSrc->nTexWidth), th = static_cast<float>(lpSrc->nTexHeight);
    D3DQUADVERTEX v[4] = {};
    QuadPositions(v, x, y, w, h);
    float u0 = sx / tw, u1 = (sx + sw) / tw, v0 = sy / th, v1 = (sy + sh) / th;
    v[0].u = u0; v[0].v = v0;
    v[1].u = u0; v[1].v = v1;
    v[2].u = u1; v[2].v = v0;
    v[3].u = u1; v[3].v = v1;
    for (auto& vertex : v)
        vertex.dwColor = con.dwDrawColor;
    if (!WriteQuad(src, v))
        return;
    if (!D3DBeginScene() || !D3DSetRenderTarget(lpDst))
        return;
    IDirect3DDevice9* dev = g_DD.lpDevice;
    if (flags == 0 && src->bColorKey) {
        DWORD clear = con.dwTransmit_32;
        if (lpDst == &BackBuffer)
            clear = g_DD.nBpp == 32 ? con.dwKeyColor_32 : DDKeyColorAsARGB16();
        D3DRECT rc = {x, y, x + w, y + h};
        dev->Clear(1, &rc, D3DCLEAR_TARGET, clear, 1.0f, 0);
    }
    dev->SetTextureStageState(0, D3DTSS_COLOROP, con.dwColorOp);
    dev->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    dev->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    dev->SetTextureStageState(0, D3DTSS_ALPHAOP, con.dwAlphaOp);
    dev->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    dev->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    dev->SetTexture(0, src->lpTexture);
    DrawQuad(src);
    RestoreTarget();
}

} // namespace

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

int D3DSetRenderTarget(DDSURFACEDATA* lpSD)
{
    if (!lpSD || !lpSD->lpDT || !lpSD->lpDT->bRenderTarget || !g_DD.lpDevice)
        return 0;
    HRESULT hr = g_DD.lpDevice->SetRenderTarget(0, lpSD->lpDT->lpSurface);
    if (FAILED(hr)) {
        ReportLogPrintf("SetRenderTarget Err %lx (%s)", static_cast<unsigned long>(hr), lpSD->szFileName);
        return 0;
    }
    return 1;
}

void DDResolveMirror(DDSURFACEDATA** lplpSD)
{
    if (g_DD.lpDTCon && *lplpSD && (*lplpSD)->lpMirror)
        *lplpSD = (*lplpSD)->lpMirror;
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

void DDFillRect(DDSURFACEDATA* lpSD, int x, int y, int w, int h, DWORD nPal)
{
    if (!lpSD)
        return;
    if (g_DD.lpDTCon) {
        DDFillRectRGB(lpSD, x, y, w, h, PalNumToRGB(nPal));
        return;
    }
    DWORD value = 0;
    if (nPal <= 255) {
        const PALENTRY& e = g_DD.palSource[nPal];
        if (g_DD.nBpp == 8)
            value = nPal;
        else if (g_DD.nBpp == 16)
            value = DDPalToRGB16(e);
        else
            value = (DWORD(e.cbRed) << 16) | (DWORD(e.cbGreen) << 8) | e.cbBlue;
    }
    FillDD(lpSD, x, y, w, h, value);
}

void DDFillSurface(DDSURFACEDATA* lpSD, DWORD nPal)
{
    if (lpSD)
        DDFillRect(lpSD, 0, 0, lpSD->nWidth, lpSD->nHeight, nPal);
}

void DDFillRectRGB(DDSURFACEDATA* lpSD, int x, int y, int w, int h, DWORD colour)
{
    if (!lpSD)
        return;
    if (!g_DD.lpDTCon) {
        FillDD(lpSD, x, y, w, h, colour);
        return;
    }
    DDResolveBackBuffer(&lpSD);
    if (!lpSD->lpDT)
        return;
    if (lpSD->lpDT->bRenderTarget)
        FillDeviceTarget(lpSD, x, y, w, h, colour);
    else
        FillByPixels(lpSD, x, y, w, h, colour);
}

void DDFillSurfaceRGB(DDSURFACEDATA* lpSD, DWORD colour)
{
    if (lpSD)
        DDFillRectRGB(lpSD, 0, 0, lpSD->nWidth, lpSD->nHeight, colour);
}

int DDClipBlt(DDSURFACEDATA* lpDst, int& x, int& y, int& w, int& h, DDSURFACEDATA* lpSrc, int& sx,
              int& sy, int& sw, int& sh)
{
    BlitRect r = {x, y, w, h, sx, sy, sw, sh};
    int result = ClipBlitRect(r, lpDst->nWidth, lpDst->nHeight, lpSrc->nWidth, lpSrc->nHeight,
                              g_DD.lpDTCon != nullptr);
    x = r.x; y = r.y; w = r.w; h = r.h;
    sx = r.sx; sy = r.sy; sw = r.sw; sh = r.sh;
    return result;
}

void DDBlt(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy,
           int flags)
{
    if (!lpDst || !lpSrc)
        return;
    if (g_DD.lpDTCon) {
        DDBltEx(lpDst, x, y, w, h, lpSrc, sx, sy, w, h, flags);
        return;
    }
    int sw = w, sh = h;
    if (!lpDst->lpDD || !lpSrc->lpDD || !lpDst->lpDD->lpSurface || !lpSrc->lpDD->lpSurface)
        return;
    if (!DDClipBlt(lpDst, x, y, w, h, lpSrc, sx, sy, sw, sh))
        return;
    RECT rc = {sx, sy, sx + sw, sy + sh};
    DWORD dwFlags = (flags == 1 ? DDBLTFAST_SRCCOLORKEY : DDBLTFAST_NOCOLORKEY) | DDBLTFAST_WAIT;
    lpDst->lpDD->lpSurface->BltFast(x, y, lpSrc->lpDD->lpSurface, &rc, dwFlags);
}

void DDBltEx(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy,
             int sw, int sh, int flags)
{
    if (!lpDst || !lpSrc)
        return;
    if (!g_DD.lpDTCon) {
        if (!lpDst->lpDD || !lpSrc->lpDD || !lpDst->lpDD->lpSurface || !lpSrc->lpDD->lpSurface)
            return;
        if (!DDClipBlt(lpDst, x, y, w, h, lpSrc, sx, sy, sw, sh))
            return;
        RECT rcDst = {x, y, x + w, y + h};
        RECT rcSrc = {sx, sy, sx + sw, sy + sh};
        lpDst->lpDD->lpSurface->Blt(&rcDst, lpSrc->lpDD->lpSurface, &rcSrc,
                                    flags == 1 ? DDBLT_KEYSRC | DDBLT_WAIT : DDBLT_WAIT, nullptr);
        return;
    }
    if (g_DD.lpDTCon->bCopyingVirtual) {
        lpDst = &BackBuffer;
        lpSrc = &VirBackBuffer;
    } else {
        DDResolveBackBuffer(&lpDst);
        DDResolveBackBuffer(&lpSrc);
    }
    if (!lpDst->lpDT || !lpSrc->lpDT)
        return;
    if (IsDeviceTarget(lpDst) && lpSrc->lpDT->nMemType != DTMEMORYTYPE_SYSTEM)
        BltOnDevice(lpDst, x, y, w, h, lpSrc, sx, sy, sw, sh, flags);
    else
        BltByPixels(lpDst, x, y, w, h, lpSrc, sx, sy, sw, sh, flags);
}

void DDBltColored(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy,
                  int flags, const DDCOLORBLOCK& block)
{
    if (g_DD.lpDTCon)
        D3DBltColored(lpDst, x, y, w, h, lpSrc, sx, sy, w, h, flags, block);
    else
        DDBlt(lpDst, x, y, w, h, lpSrc, sx, sy, flags);
}

void D3DBltColored(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy,
                   int sw, int sh, int flags, const DDCOLORBLOCK& block)
{
    if (!g_DD.lpDTCon) {
        DDBltEx(lpDst, x, y, w, h, lpSrc, sx, sy, sw, sh, flags);
        return;
    }
    DDSetDrawColor(block.dwColor);
    DDSetColorOp(block.nColorOp);
    DDBltEx(lpDst, x, y, w, h, lpSrc, sx, sy, sw, sh, flags);
    DDResetDrawColor();
    DDResetColorOp();
}

void DDDrawBitmapText(DDSURFACEDATA* lpDst, int x, int y, int nCellWidth, int nCellHeight, DDSURFACEDATA* lpSheet,
                      const char* text)
{
    if (!lpDst || !lpSheet)
        return;
    bool bBatch = g_DD.lpDTCon != nullptr;
    if (bBatch)
        DDBeginBatch(0);
    for (const BitmapTextCell& cell : LayOutBitmapText(text, x, y, nCellWidth, nCellHeight, g_DD.nWidth)) {
        DDBlt(lpDst, cell.x, cell.y, nCellWidth, nCellHeight, lpSheet, cell.nColumn * nCellWidth,
              cell.nRow * nCellHeight, 1);
    }
    if (bBatch)
        DDFlushBatch();
}

void DDDrawBitmapTextF(DDSURFACEDATA* lpDst, int x, int y, int nCellWidth, int nCellHeight, DDSURFACEDATA* lpSheet,
                       const char* format, ...)
{
    char text[256];
    va_list args;
    va_start(args, format);
    FormatBounded(text, sizeof text, format, args);
    va_end(args);
    DDDrawBitmapText(lpDst, x, y, nCellWidth, nCellHeight, lpSheet, text);
}

int DDIsFullScreenBackBuffer(DDSURFACEDATA* lpSD)
{
    return lpSD == &BackBuffer && g_DD.nWindowMode == 0 ? 1 : 0;
}
