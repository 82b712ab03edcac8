// The Direct3D 9 back end: the glyphs of a cFont drawn with the dots DirectDraw's GDI draws, on the
// device's textures and into its glyph caches.
#include "game/platform/D3D9BackEnd.h"

#include "game/platform/Blit.h"
#include "game/platform/Font.h"
#include "game/platform/GdiBitmap.h"
#include "game/platform/SurfaceLock.h"

#include <cstring>

namespace {

// The surface DrawFontText holds locked while it draws glyphs without caches, or null: one lock
// for the whole text rather than one per glyph.
DDSURFACEDATA* g_lpTextSurface = nullptr;
cSurfaceLock* g_lpTextLock = nullptr;

// Where GDI puts a glyph of 1 or 2 bytes for the cell at (x, y), its box `extent` when centred.
POINT GlyphOrigin(const cFont& font, int x, int y, int nBytes, SIZE extent)
{
    if (font.m_bCenter)
        return {x + font.m_nCellW / 2 - extent.cx / 2, y + font.m_nCellH / 2 - extent.cy / 2};
    if (nBytes == 1)
        return {x + font.m_nCellW / 8, y + font.m_nCellH / 16 - 1};
    return {x, y};
}

// Gives every dot of the w x h ink that is not black the colour, opaque, at (left, top) of the
// locked surface; dots outside the surface are left out.
void CopyInk(const cSurfaceLock& lock, const DWORD* ink, int w, int h, int left, int top, DWORD colour)
{
    const DDSURFACEDATA& sd = *lock.m_lpSD;
    const WORD colour16 = static_cast<WORD>(ToTextureFormat16(colour));
    for (int j = 0; j < h; ++j) {
        const int y = top + j;
        for (int i = 0; i < w; ++i) {
            const int x = left + i;
            if (!(ink[j * w + i] & 0xFFFFFF) || x < 0 || y < 0 || x >= sd.nWidth || y >= sd.nHeight)
                continue;
            if (lock.m_nBytes == 4)
                *reinterpret_cast<DWORD*>(lock.PixelAt(x, y)) = colour;
            else if (lock.m_nBytes == 2)
                *reinterpret_cast<WORD*>(lock.PixelAt(x, y)) = colour16;
        }
    }
}

// Draws one glyph for the cell at (x, y) into a locked surface with the dots of DirectDraw's text:
// GDI draws it with the same font, white on black into a DIB with room for overhangs, and each dot
// it inks takes the text colour. (The D3DX font rasterizes and smooths glyphs its own way and
// places them a dot above and left of GDI's: no threshold on its coverage gives GDI's dots.)
void InkGlyph(const cFont& font, const cSurfaceLock& lock, int x, int y, const char* glyph, int nBytes)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ oldFont = SelectObject(dc, font.m_hFont);
    SIZE extent = {0, 0};
    GetTextExtentPoint32A(dc, glyph, nBytes, &extent);
    const int margin = font.m_nHeight / 2 + 1;
    const int w = extent.cx + 2 * margin, h = extent.cy + 2 * margin;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (dib && bits) {
        std::memset(bits, 0, static_cast<size_t>(w) * h * 4);
        HGDIOBJ oldBitmap = SelectObject(dc, dib);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(255, 255, 255));
        TextOutA(dc, margin, margin, glyph, nBytes);
        GdiFlush();
        const POINT at = GlyphOrigin(font, x, y, nBytes, extent);
        CopyInk(lock, static_cast<const DWORD*>(bits), w, h, at.x - margin, at.y - margin, font.m_dwColor);
        SelectObject(dc, oldBitmap);
    }
    if (dib)
        DeleteObject(dib);
    SelectObject(dc, oldFont);
    DeleteDC(dc);
}

} // namespace

void cD3D9BackEnd::CreateFontObjects(cFont& font)
{
    ReleaseFontObjects(font);
    font.m_hFont = CreateGdiFont(font.m_szFace, font.m_nHeight, font.m_nWidth);
}

void cD3D9BackEnd::ReleaseFontObjects(cFont& font)
{
    if (font.m_hFont)
        DeleteObject(font.m_hFont);
    font.m_hFont = nullptr;
}

DWORD cD3D9BackEnd::FontColour(const PALENTRY& e)
{
    return 0xFF000000u | DWORD(e.cbRed) << 16 | DWORD(e.cbGreen) << 8 | e.cbBlue;
}

void cD3D9BackEnd::FullCacheSize(int nCellW, int nCellH, int& nColumns, int& nRows)
{
    nColumns = FullCacheColumns(true, nCellW, g_DD.nWidth);
    nRows = FullCacheRows(true, nCellH, g_DD.nHeight);
}

void cD3D9BackEnd::DrawFontText(cFont& font, DDSURFACEDATA* lpTarget, int x, int y, const char* text)
{
    bool bCaches = font.UseCaches();
    bool bDirect = lpTarget->lpDT && lpTarget->lpDT->nMemType == 0;
    DDSURFACEDATA* surface = bDirect ? lpTarget : &font.m_WorkSD;
    TextExtent extent = {0, 0};
    if (!bDirect) {
        extent = font.Measure(text);
        DDFillRect(&font.m_WorkSD, 0, 0, extent.nWidth, extent.nHeight, 0);
    }
    int ox = bDirect ? x : 0, oy = bDirect ? y : 0;
    if (bCaches) {
        font.DrawClipped(surface, nullptr, ox, oy, text, lpTarget, x, y, true, font.m_bLetter != 0);
    } else {
        cSurfaceLock lock;
        if (!lock.Lock(surface, g_DD.nBpp))
            return;
        g_lpTextSurface = surface;
        g_lpTextLock = &lock;
        font.DrawClipped(surface, nullptr, ox, oy, text, lpTarget, x, y, false, font.m_bLetter != 0);
        g_lpTextSurface = nullptr;
        g_lpTextLock = nullptr;
    }
    font.DrawCached(surface, ox, oy, text);
    if (!bDirect)
        DDBlt(lpTarget, x, y, extent.nWidth, extent.nHeight, &font.m_WorkSD, 0, 0, 1);
}

void cD3D9BackEnd::DrawGlyph(cFont& font, DDSURFACEDATA* lpSurface, HDC, int x, int y, const char* glyph, int nBytes,
                             bool)
{
    if (lpSurface == g_lpTextSurface) {
        InkGlyph(font, *g_lpTextLock, x, y, glyph, nBytes);
        return;
    }
    cSurfaceLock lock;
    if (lock.Lock(lpSurface, g_DD.nBpp))
        InkGlyph(font, lock, x, y, glyph, nBytes);
}

void cD3D9BackEnd::RenderFullCell(cFont& font, const cGlyphIndex::Entry& entry)
{
    char glyph[2] = {static_cast<char>(entry.code >> 8), static_cast<char>(entry.code & 0xFF)};
    DrawGlyph(font, &font.m_lpFastFont_FullAdd->m_SD, nullptr, entry.x, entry.y, glyph, 2, true);
}

int cD3D9BackEnd::MeasureLine(const cFont& font, const char* line, int nBytes)
{
    return GdiTextWidth(font.m_hFont, line, nBytes);
}

void cD3D9BackEnd::RestoreFont(cFont& font)
{
    for (cFastFont* cache : {font.m_lpFastFont_Half.get(), font.m_lpFastFont_FullAdd.get()}) {
        if (!cache || !cache->m_SD.bLost)
            continue;
        if (cache == font.m_lpFastFont_Half.get())
            font.FillHalfCache();
        else
            font.FillFullCache(1);
        cache->m_SD.bLost = 0;
    }
}
