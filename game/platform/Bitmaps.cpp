// Transparent colour, palettes, bitmap copying into DirectDraw surfaces and palette-index maps.
#include "game/platform/Bitmaps.h"

#include "game/platform/DisplayHooks.h"
#include "game/platform/ReportLog.h"
#include "game/platform/SurfaceLock.h"

#include <cstdio>

namespace {

HBITMAP LoadDib(const char* path)
{
    return static_cast<HBITMAP>(
        LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
}

// Plain copy (or per-cell mirrored copy of whole cells) through GDI.
bool CopyThroughGdi(DDSURFACEDATA* lpSD, HBITMAP hbm, int bw, int bh, int nMirrorWidth, int nMirrorHeight)
{
    IDirectDrawSurface7* surface = lpSD->lpDD->lpSurface;
    HDC hdcSurface = nullptr;
    if (FAILED(surface->GetDC(&hdcSurface)))
        return false;
    HDC hdcBitmap = CreateCompatibleDC(hdcSurface);
    HGDIOBJ old = SelectObject(hdcBitmap, hbm);
    bool ok = true;
    if (!nMirrorWidth && !nMirrorHeight) {
        ok = BitBlt(hdcSurface, 0, 0, bw, bh, hdcBitmap, 0, 0, SRCCOPY) != 0;
    } else {
        int cw = nMirrorWidth ? nMirrorWidth : bw;
        int ch = nMirrorHeight ? nMirrorHeight : bh;
        for (int cy = 0; cy + ch <= bh; cy += ch) {
            for (int cx = 0; cx + cw <= bw; cx += cw) {
                int dx = nMirrorWidth ? cx + cw - 1 : cx, dw = nMirrorWidth ? -cw : cw;
                int dy = nMirrorHeight ? cy + ch - 1 : cy, dh = nMirrorHeight ? -ch : ch;
                ok &= StretchBlt(hdcSurface, dx, dy, dw, dh, hdcBitmap, cx, cy, cw, ch, SRCCOPY) != 0;
            }
        }
    }
    SelectObject(hdcBitmap, old);
    DeleteDC(hdcBitmap);
    surface->ReleaseDC(hdcSurface);
    return ok;
}

} // namespace

WORD DDPalToRGB16(const PALENTRY& entry)
{
    if (g_DD.lpDTCon) {
        ECLogWrite("DDPalToRGB16はDirect3Dでは未対応");
        return 0;
    }
    const ChannelTable& t = g_DD.chTexture;
    DWORD r = DWORD(entry.cbRed) * t.nMax[CH_R] / 255;
    DWORD g = DWORD(entry.cbGreen) * t.nMax[CH_G] / 255;
    DWORD b = DWORD(entry.cbBlue) * t.nMax[CH_B] / 255;
    return static_cast<WORD>((r << t.nShift[CH_R]) | (g << t.nShift[CH_G]) | (b << t.nShift[CH_B]));
}

DWORD DDKeyColorAsARGB16()
{
    if (!g_DD.lpDTCon)
        return 0;
    const RGBTRIPLE& rgb = g_DD.lpDTCon->rgbTransmit_16;
    return 0xFF000000u | (DWORD(rgb.rgbtRed) << 16) | (DWORD(rgb.rgbtGreen) << 8) | rgb.rgbtBlue;
}

bool CopyBitmap(DDSURFACEDATA* lpSD, const char* path, int nBpp, int bPalIndex, int nMirrorWidth,
                int nMirrorHeight)
{
    (void)nBpp;
    if (g_DD.lpDTCon || !path || !path[0])
        return true;
    if (!lpSD || !lpSD->lpDD || !lpSD->lpDD->lpSurface)
        return false;
    HBITMAP hbm = LoadDib(path);
    if (!hbm)
        return false;
    BITMAP bm = {};
    GetObjectA(hbm, sizeof bm, &bm);
    int bw = bm.bmWidth, bh = bm.bmHeight < 0 ? -bm.bmHeight : bm.bmHeight;
    bool ok = CopyThroughGdi(lpSD, hbm, bw, bh, nMirrorWidth, nMirrorHeight);
    DeleteObject(hbm);
    if (!ok)
        return false;
    lpSD->nWidth = lpSD->nTexWidth = bw;
    lpSD->nHeight = lpSD->nTexHeight = bh;
    lpSD->nMirrorWidth = nMirrorWidth;
    lpSD->nMirrorHeight = nMirrorHeight;
    std::snprintf(lpSD->szFileName, sizeof lpSD->szFileName, "%s", path);
    delete[] lpSD->lpDD->lpPalIndex;
    lpSD->lpDD->lpPalIndex = nullptr;
    if (bPalIndex && g_DD.nBpp != 8)
        return DDBuildPaletteIndexMap(&lpSD->lpDD->lpPalIndex, lpSD) == 1;
    return true;
}

int DDBuildPaletteIndexMap(BYTE** lplpMap, DDSURFACEDATA* lpSD)
{
    cSurfaceLock lock;
    if (!lock.Lock(lpSD, g_DD.nBpp)) {
        DDErrorBox("メモリが不足しています！");
        DDPostClose();
        return 0;
    }
    DDSURFACEDATA* sd = lock.m_lpSD;
    delete[] *lplpMap;
    *lplpMap = new BYTE[static_cast<size_t>(lock.m_nPitch) * sd->nHeight]();
    bool bKeyed = sd->lpDT && sd->lpDT->bColorKey;
    const ChannelTable& t = g_DD.chTexture;
    for (int y = 0; y < sd->nHeight; ++y) {
        for (int x = 0; x < sd->nWidth; ++x) {
            const BYTE* p = lock.PixelAt(x, y);
            BYTE index = 0;
            for (int e = 0; e < 256; ++e) {
                const PALENTRY& entry = g_DD.palSource[e];
                bool match = false;
                if (lock.m_nBytes == 2) {
                    WORD texel = *reinterpret_cast<const WORD*>(p);
                    if (g_DD.lpDTCon) {
                        if (bKeyed && texel == 0)
                            break;
                        auto ch = [&](int c) { return ((texel >> t.nShift[c]) & t.nMax[c]) * 255 / t.nMax[c]; };
                        match = ch(CH_R) == entry.cbRed && ch(CH_G) == entry.cbGreen && ch(CH_B) == entry.cbBlue;
                    } else {
                        match = texel == DDPalToRGB16(entry);
                    }
                } else if (lock.m_nBytes >= 3) {
                    match = p[2] == entry.cbRed && p[1] == entry.cbGreen && p[0] == entry.cbBlue;
                }
                if (match) {
                    index = static_cast<BYTE>(e);
                    break;
                }
            }
            (*lplpMap)[static_cast<size_t>(y) * lock.m_nPitch + x] = index;
        }
    }
    return 1;
}
