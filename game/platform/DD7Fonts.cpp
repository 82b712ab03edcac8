// The DirectDraw 7 back end: the glyphs of a cFont, drawn by GDI on the work surface and the glyph
// caches.
#include "game/platform/DD7BackEnd.h"

#include "game/platform/GdiBitmap.h"
#include "game/platform/Surfaces.h"

namespace {

bool RestoreIfLost(DDSURFACEDATA& sd)
{
    if (!sd.lpDD || !sd.lpDD->lpSurface)
        return false;
    if (sd.lpDD->lpSurface->IsLost() == DDERR_SURFACELOST)
        sd.lpDD->lpSurface->Restore();
    return true;
}

} // namespace

void cDD7BackEnd::CreateFontObjects(cFont& font)
{
    if (font.m_hFont)
        DeleteObject(font.m_hFont);
    font.m_hFont = CreateGdiFont(font.m_szFace, font.m_nHeight, font.m_nWidth);
}

void cDD7BackEnd::ReleaseFontObjects(cFont& font)
{
    if (font.m_hFont)
        DeleteObject(font.m_hFont);
    font.m_hFont = nullptr;
}

void cDD7BackEnd::DrawFontText(cFont& font, DDSURFACEDATA* lpTarget, int x, int y, const char* text)
{
    IDirectDrawSurface7* work = font.m_WorkSD.lpDD ? font.m_WorkSD.lpDD->lpSurface : nullptr;
    if (!work)
        return;
    DDFormDrawText(font, lpTarget, x, y, text, [&] {
        DD7BeforeDeviceWrite(&font.m_WorkSD);
        HDC hdc = nullptr;
        if (FAILED(work->GetDC(&hdc)))
            return false;
        HGDIOBJ old = SelectObject(hdc, font.m_hFont);
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, font.m_dwColor);
        font.DrawClipped(&font.m_WorkSD, hdc, 0, 0, text, lpTarget, x, y, font.UseCaches(), font.m_bLetter != 0);
        SelectObject(hdc, old);
        work->ReleaseDC(hdc);
        return true;
    });
}

void cDD7BackEnd::DrawGlyph(cFont& font, DDSURFACEDATA*, HDC hdc, int x, int y, const char* glyph, int nBytes, bool)
{
    int px = nBytes == 1 ? x + font.m_nCellW / 8 : x;
    int py = nBytes == 1 ? y + font.m_nCellH / 16 - 1 : y;
    if (font.m_bCenter) {
        SIZE size = {0, 0};
        GetTextExtentPoint32A(hdc, glyph, nBytes, &size);
        px = x + font.m_nCellW / 2 - size.cx / 2;
        py = y + font.m_nCellH / 2 - size.cy / 2;
    }
    TextOutA(hdc, px, py, glyph, nBytes);
}

void cDD7BackEnd::RenderFullCell(cFont& font, const cGlyphIndex::Entry& entry)
{
    DDSURFACEDATA* cache = &font.m_lpFastFont_FullAdd->m_SD;
    char glyph[2] = {static_cast<char>(entry.code >> 8), static_cast<char>(entry.code & 0xFF)};
    HDC hdc = nullptr;
    DD7BeforeDeviceWrite(cache);
    if (!cache->lpDD || FAILED(cache->lpDD->lpSurface->GetDC(&hdc)))
        return;
    int nIndex = font.m_nColorIndex & 0xFF;
    bool bPalette = g_DD.nBpp == 8;
    if (bPalette)
        SetDevicePalette(nIndex, 1, &g_DD.palSource[nIndex]);
    HGDIOBJ old = SelectObject(hdc, font.m_hFont);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, font.m_dwColor);
    DrawGlyph(font, cache, hdc, entry.x, entry.y, glyph, 2, false);
    SelectObject(hdc, old);
    cache->lpDD->lpSurface->ReleaseDC(hdc);
    if (bPalette)
        SetDevicePalette(nIndex, 1, &g_DD.palDisplay[nIndex]);
}

int cDD7BackEnd::MeasureLine(const cFont& font, const char* line, int nBytes)
{
    return GdiTextWidth(font.m_hFont, line, nBytes);
}

void cDD7BackEnd::RestoreFont(cFont& font)
{
    RestoreIfLost(font.m_WorkSD);
    if (font.m_lpFastFont_Half && RestoreIfLost(font.m_lpFastFont_Half->m_SD))
        font.FillHalfCache();
    if (font.m_lpFastFont_FullAdd && RestoreIfLost(font.m_lpFastFont_FullAdd->m_SD))
        font.FillFullCache(1);
}
