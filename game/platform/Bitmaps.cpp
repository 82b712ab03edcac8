// Transparent colour, palettes, bitmap copying into DirectDraw surfaces and palette-index maps.
#include "game/platform/Bitmaps.h"

#include "base/ReportLog.h"
#include "game/platform/ColorOps.h"
#include "game/platform/ColorRules.h"
#include "game/platform/DisplayHooks.h"
#include "game/platform/SurfaceLock.h"
#include "game/platform/Surfaces.h"

#include <cstdio>

namespace {

// A bitmap file as a DIB section; frees it on destruction.
class cDibFile {
public:
    explicit cDibFile(const char* path)
    {
        m_hbm = static_cast<HBITMAP>(
            LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
        if (m_hbm && GetObjectA(m_hbm, sizeof m_ds, &m_ds) != sizeof m_ds) {
            DeleteObject(m_hbm);
            m_hbm = nullptr;
        }
    }
    ~cDibFile()
    {
        if (m_hbm)
            DeleteObject(m_hbm);
    }
    cDibFile(const cDibFile&) = delete;
    cDibFile& operator=(const cDibFile&) = delete;

    bool Ok() const { return m_hbm && m_ds.dsBm.bmBits; }
    int Width() const { return m_ds.dsBmih.biWidth; }
    int Height() const { return m_ds.dsBmih.biHeight < 0 ? -m_ds.dsBmih.biHeight : m_ds.dsBmih.biHeight; }
    int Bits() const { return m_ds.dsBmih.biBitCount; }
    // Row y of the picture (DIB rows are stored bottom-up unless the height is negative).
    const BYTE* Row(int y) const
    {
        int stride = ((Width() * Bits() + 31) / 32) * 4;
        int stored = m_ds.dsBmih.biHeight < 0 ? y : Height() - 1 - y;
        return static_cast<const BYTE*>(m_ds.dsBm.bmBits) + static_cast<size_t>(stored) * stride;
    }
    // Colour-table entry i as red, green, blue; false for a bitmap without one.
    bool TableEntry(int i, RGBQUAD& out) const
    {
        HDC hdc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(hdc, m_hbm);
        UINT n = GetDIBColorTable(hdc, i, 1, &out);
        SelectObject(hdc, old);
        DeleteDC(hdc);
        return n == 1;
    }
    int TableSize() const { return Bits() <= 8 ? (m_ds.dsBmih.biClrUsed ? m_ds.dsBmih.biClrUsed : 1 << Bits()) : 0; }
    HBITMAP Handle() const { return m_hbm; }

private:
    HBITMAP m_hbm = nullptr;
    DIBSECTION m_ds = {};
};

// Plain copy (or per-cell mirrored copy of whole cells) through GDI.
bool CopyThroughGdi(DDSURFACEDATA* lpSD, const cDibFile& dib, int nMirrorWidth, int nMirrorHeight)
{
    IDirectDrawSurface7* surface = lpSD->lpDD->lpSurface;
    HDC hdcSurface = nullptr;
    if (FAILED(surface->GetDC(&hdcSurface)))
        return false;
    HDC hdcBitmap = CreateCompatibleDC(hdcSurface);
    HGDIOBJ old = SelectObject(hdcBitmap, dib.Handle());
    int bw = dib.Width(), bh = dib.Height();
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

// Destination of picture position v along an axis with mirror cells of nCell (0 = none).
int MirroredPosition(int v, int nCell) { return nCell ? MirrorIndex(v, nCell) : v; }

// Copies pixel by pixel into a locked surface; write(destination, x, y) receives each pixel.
template <typename WritePixel>
bool CopyPixels(DDSURFACEDATA* lpSD, const cDibFile& dib, int nBpp, int nMirrorWidth, int nMirrorHeight,
                WritePixel write)
{
    DDSURFACEDESC2 desc = {};
    BYTE* bits = nullptr;
    if (!DDLock(lpSD, desc, &bits, nBpp) || !bits)
        return false;
    int nBytes = nBpp / 8;
    int bw = dib.Width(), bh = dib.Height();
    int sw = static_cast<int>(desc.dwWidth), sh = static_cast<int>(desc.dwHeight);
    for (int y = 0; y < bh; ++y) {
        int dy = MirroredPosition(y, nMirrorHeight);
        if (dy >= bh)
            break;
        for (int x = 0; x < bw; ++x) {
            int dx = MirroredPosition(x, nMirrorWidth);
            if (dx >= bw)
                break;
            if (dx < sw && dy < sh)
                write(bits + static_cast<size_t>(dy) * desc.lPitch + static_cast<size_t>(dx) * nBytes, x, y);
        }
    }
    lpSD->lpDD->lpSurface->Unlock(nullptr);
    return true;
}

bool CopyIndices(DDSURFACEDATA* lpSD, const cDibFile& dib, const char* path, int nMirrorWidth, int nMirrorHeight)
{
    if (lpSD->nWidth != dib.Width() || lpSD->nHeight != dib.Height()) {
        ECLogPrintf("CopyBitmap Err %s Surface(%d,%d) Bmp(%d,%d)", path, lpSD->nWidth, lpSD->nHeight, dib.Width(),
                    dib.Height());
        return false;
    }
    return CopyPixels(lpSD, dib, 8, nMirrorWidth, nMirrorHeight,
                      [&](BYTE* out, int x, int y) { *out = dib.Row(y)[x]; });
}

bool CopyTo16(DDSURFACEDATA* lpSD, const cDibFile& dib, int nMirrorWidth, int nMirrorHeight)
{
    RGBTRIPLE key = g_DD.lpDDCon ? g_DD.lpDDCon->rgbTransmit16 : RGBTRIPLE{};
    int nBytes = dib.Bits() / 8;
    WORD wKey = static_cast<WORD>(g_DD.dwColorKey);
    return CopyPixels(lpSD, dib, 16, nMirrorWidth, nMirrorHeight, [&](BYTE* out, int x, int y) {
        const BYTE* p = dib.Row(y) + x * nBytes;
        *reinterpret_cast<WORD*>(out) =
            BitmapPixelTo16(p[2], p[1], p[0], g_DD.chTexture, wKey, key.rgbtRed, key.rgbtGreen, key.rgbtBlue);
    });
}

void SetTransmitD3D(BYTE r, BYTE g, BYTE b)
{
    DTCONTEXT& con = *g_DD.lpDTCon;
    con.rgbTransmit = {b, g, r};
    ECLogPrintf("SetTrans lpDTCon->rgbTransmit.rgbtRed = %d,lpDTCon->rgbTransmit.rgbtGreen = %d,"
                "lpDTCon->rgbTransmit.rgbtBlue = %d",
                r, g, b);
    if (g_DD.nBpp != 16 && g_DD.nBpp != 32)
        return;
    con.dwTransmit_32 = 0;
    con.dwKeyColor_32 = OpaqueARGB(r, g, b);
    con.wTransmit_16 = 0;
    if (g_DD.nBpp == 32) {
        con.wKeyColor_16 = 0;
        g_DD.dwColorKey = 0;
    } else {
        con.wKeyColor_16 = KeyTexel16(r, g, b, g_DD.chTexture);
    }
}

void SetTransmitDD(BYTE r, BYTE g, BYTE b)
{
    const ChannelTable& t = g_DD.chTexture;
    if (g_DD.nBpp == 32) {
        g_DD.dwColorKey = (DWORD(r) << t.nShift[CH_R]) | (DWORD(g) << t.nShift[CH_G]) | (DWORD(b) << t.nShift[CH_B]);
        if (g_DD.lpDDCon)
            g_DD.lpDDCon->rgbTransmit32 = {b, g, r};
    } else if (g_DD.nBpp == 16) {
        g_DD.dwColorKey = ColorToPixel(r, g, b, t);
        ECLogWrite("※16bit色で　DDSetTransmit(BYTE cbRed,BYTE cbGreen,BYTE cbBlue)　は未対応！");
        char text[256];
        std::snprintf(text, sizeof text, "Tr %d RGB32(%d,%d,%d) -> RGB16(%d,%d,%d)", static_cast<int>(g_DD.dwColorKey),
                      r, g, b, static_cast<int>(ChannelTo8(g_DD.dwColorKey, CH_R, t)),
                      static_cast<int>(ChannelTo8(g_DD.dwColorKey, CH_G, t)),
                      static_cast<int>(ChannelTo8(g_DD.dwColorKey, CH_B, t)));
        DDDebugErrorBox(text);
    }
}

// Direct3D 16-bit: the 8-bit colour of an 8-bit bitmap's entry 0 becomes the loading key.
bool TakeColorTableKey(const char* path)
{
    cDibFile dib(path);
    if (!dib.Ok())
        return false;
    RGBQUAD entry = {};
    if (dib.Bits() == 8 && dib.TableEntry(0, entry))
        g_DD.lpDTCon->rgbTransmit_16 = {entry.rgbBlue, entry.rgbGreen, entry.rgbRed};
    return true;
}

bool ReadTopLeft(const char* path, cSurfaceLock& lock)
{
    const BYTE* p = lock.PixelAt(0, 0);
    if (g_DD.lpDTCon) {
        if (lock.m_nBytes == 4) {
            DDSetTransmit(p[2], p[1], p[0]);
            return true;
        }
        WORD texel = *reinterpret_cast<const WORD*>(p);
        g_DD.dwColorKey = texel;
        if (!TakeColorTableKey(path))
            return false;
        const ChannelTable& t = g_DD.chTexture;
        DDSetTransmit(static_cast<BYTE>((texel >> t.nShift[CH_R]) & t.nMax[CH_R]),
                      static_cast<BYTE>((texel >> t.nShift[CH_G]) & t.nMax[CH_G]),
                      static_cast<BYTE>((texel >> t.nShift[CH_B]) & t.nMax[CH_B]));
        ECLogPrintf("SetTrans(filename) lpDTCon->wTransmit_16 = (%x)", g_DD.lpDTCon->wTransmit_16);
        return true;
    }
    if (lock.m_nBytes == 1) {
        g_DD.dwColorKey = p[0];
    } else if (lock.m_nBytes == 2) {
        g_DD.dwColorKey = *reinterpret_cast<const WORD*>(p);
    } else {
        g_DD.dwColorKey = *reinterpret_cast<const DWORD*>(p);
        if (g_DD.lpDDCon)
            g_DD.lpDDCon->rgbTransmit32 = {p[0], p[1], p[2]};
    }
    return true;
}

} // namespace

void DDSetTransmit(BYTE cbRed, BYTE cbGreen, BYTE cbBlue)
{
    if (g_DD.lpDTCon)
        SetTransmitD3D(cbRed, cbGreen, cbBlue);
    else
        SetTransmitDD(cbRed, cbGreen, cbBlue);
}

int DDSetTransmitFromFile(const char* path)
{
    DDSURFACEDATA temp;
    int code = DDCreateSurfaceFromFile(&temp, path, 0, g_DD.nBpp, 1, DTMEMORYTYPE_SYSTEM, 0, 0, 0, 0, 0);
    if (!DDCheckResult(code)) {
        ECLogPrintf("%s 作成失敗！", path);
        DDReleaseSurface(&temp);
        return 0;
    }
    int ok = 0;
    {
        cSurfaceLock lock;
        if (!lock.Lock(&temp, g_DD.nBpp))
            ECLogWrite("Lock 失敗！");
        else
            ok = ReadTopLeft(path, lock) ? 1 : 0;
    }
    DDReleaseSurface(&temp);
    return ok;
}

bool DDLoadPaletteFromFile(PALENTRY* lpPalette, const char* path)
{
    cDibFile dib(path);
    if (!dib.Ok())
        return false;
    bool b8BitFile = dib.Bits() == 8;
    bool bTableTaken = false;
    if (b8BitFile && (g_DD.lpDTCon || g_DD.nBpp == 8)) {
        for (int i = 0; i < 256; ++i) {
            RGBQUAD entry = {};
            if (i < dib.TableSize())
                dib.TableEntry(i, entry);
            BYTE flags = 0xFF;
            if (!g_DD.lpDTCon)
                flags = (i >= 10 && i <= 245) ? PC_RESERVED : PC_EXPLICIT;
            lpPalette[i] = {entry.rgbRed, entry.rgbGreen, entry.rgbBlue, flags};
        }
        bTableTaken = !g_DD.lpDTCon;
    }
    if (g_DD.nBpp == 8) {
        if (g_DD.lpDDCon && g_DD.lpDDPalette)
            g_DD.lpDDPalette->SetEntries(0, 0, 256, reinterpret_cast<PALETTEENTRY*>(lpPalette));
        return true;
    }
    if (!bTableTaken && (g_DD.nBpp == 16 || g_DD.nBpp == 24 || g_DD.nBpp == 32)) {
        DDSURFACEDATA temp;
        if (DDCreateSurfaceFromFile(&temp, path, 0, g_DD.nBpp, 1, DTMEMORYTYPE_SYSTEM, 0, 0, 0, 0, 0) == 0)
            DDSetPalette_UnPal(lpPalette, &temp);
        DDReleaseSurface(&temp);
    }
    return true;
}

WORD DDPalToRGB16(const PALENTRY& entry)
{
    if (g_DD.lpDTCon) {
        ECLogWrite("DDPalToRGB16はDirect3Dでは未対応");
        return 0;
    }
    return static_cast<WORD>(ColorToPixel(entry.cbRed, entry.cbGreen, entry.cbBlue, g_DD.chTexture));
}

DWORD DDKeyColorAsARGB16()
{
    if (!g_DD.lpDTCon)
        return 0;
    const RGBTRIPLE& rgb = g_DD.lpDTCon->rgbTransmit_16;
    return OpaqueARGB(rgb.rgbtRed, rgb.rgbtGreen, rgb.rgbtBlue);
}

bool CopyBitmap(DDSURFACEDATA* lpSD, const char* path, int nBpp, int bPalIndex, int nMirrorWidth,
                int nMirrorHeight)
{
    if (g_DD.lpDTCon || !path || !path[0])
        return true;
    if (!lpSD || !lpSD->lpDD || !lpSD->lpDD->lpSurface)
        return false;
    cDibFile dib(path);
    if (!dib.Ok())
        return false;
    bool ok = false;
    if (nBpp == 8 && dib.Bits() == 8)
        ok = CopyIndices(lpSD, dib, path, nMirrorWidth, nMirrorHeight);
    else if (nBpp == 16 && (dib.Bits() == 24 || dib.Bits() == 32))
        ok = CopyTo16(lpSD, dib, nMirrorWidth, nMirrorHeight);
    else
        ok = CopyThroughGdi(lpSD, dib, nMirrorWidth, nMirrorHeight);
    if (!ok)
        return false;
    lpSD->nWidth = lpSD->nTexWidth = dib.Width();
    lpSD->nHeight = lpSD->nTexHeight = dib.Height();
    lpSD->nMirrorWidth = nMirrorWidth;
    lpSD->nMirrorHeight = nMirrorHeight;
    std::snprintf(lpSD->szFileName, sizeof lpSD->szFileName, "%s", path);
    delete[] lpSD->lpDD->lpPalIndex;
    lpSD->lpDD->lpPalIndex = nullptr;
    if (bPalIndex && g_DD.nBpp != 8)
        return DDBuildPaletteIndexMap(&lpSD->lpDD->lpPalIndex, lpSD) == 1;
    return true;
}

bool DDReloadSurface(DDSURFACEDATA* lpSD, int nBpp)
{
    if (g_DD.lpDTCon)
        return true;
    if (!lpSD || !lpSD->lpDD)
        return false;
    return CopyBitmap(lpSD, lpSD->szFileName, nBpp, lpSD->lpDD->lpPalIndex != nullptr, lpSD->nMirrorWidth,
                      lpSD->nMirrorHeight);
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
                        match = ChannelTo8(texel, CH_R, t) == entry.cbRed && ChannelTo8(texel, CH_G, t) == entry.cbGreen &&
                                ChannelTo8(texel, CH_B, t) == entry.cbBlue;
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
