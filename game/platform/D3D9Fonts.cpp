// The Direct3D 9 back end: the D3DX font and sprite of a cFont, its text drawn on the device and
// its glyph caches rendered into render-target textures.
#include "game/platform/D3D9BackEnd.h"

#include "base/ReportLog.h"
#include "game/platform/Blit.h"
#include "game/platform/Font.h"
#include "game/platform/GdiBitmap.h"

#include <d3dx9.h>

#include <cstdio>

namespace {

void RestoreLibraryTarget()
{
    if (g_DD.lpDTCon && g_DD.lpDTCon->lpTargetSD)
        D3DSetRenderTarget(g_DD.lpDTCon->lpTargetSD);
}

// The D3DX glyphs are smoothed: their alpha is each pixel's coverage, and blended as it is the
// text comes out dim and soft. Text is drawn as GDI draws it for DirectDraw instead: a pixel
// whose coverage is over one half takes the full text colour and is opaque (a glyph cache or the
// work surface keeps it whole when blitted), any other is left alone. The alpha stages compute
// (coverage - 1/2) x 64 (the diffuse alpha of the text colour is 1), which the alpha test passes
// above 0; each texel is sampled as it is.
void UseSolidGlyphs()
{
    IDirect3DDevice9* dev = g_DD.lpDevice;
    dev->SetRenderState(D3DRS_TEXTUREFACTOR, 0x80000000u);
    dev->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SUBTRACT);
    dev->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    dev->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
    for (DWORD stage = 1; stage <= 3; ++stage) {
        dev->SetTextureStageState(stage, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        dev->SetTextureStageState(stage, D3DTSS_COLORARG1, D3DTA_CURRENT);
        dev->SetTextureStageState(stage, D3DTSS_ALPHAOP, D3DTOP_MODULATE4X);
        dev->SetTextureStageState(stage, D3DTSS_ALPHAARG1, D3DTA_CURRENT);
        dev->SetTextureStageState(stage, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    }
    dev->SetTextureStageState(4, D3DTSS_COLOROP, D3DTOP_DISABLE);
    dev->SetTextureStageState(4, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    dev->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    dev->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    dev->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
    dev->SetRenderState(D3DRS_ALPHAREF, 0);
    dev->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    dev->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
}

// A D3DX sprite sets device state of its own at its start (the glyph states are set over it) and
// puts back what it found at its end: the state the draws remember is unknown after either.
void BeginSprite(cFont& font)
{
    font.m_lpSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_SORT_TEXTURE);
    UseSolidGlyphs();
    D3DForgetDeviceState();
}

void EndSprite(cFont& font)
{
    font.m_lpSprite->End();
    D3DForgetDeviceState();
}

// The font whose glyph cache DrawFontText is filling, or null.
const cFont* g_lpFontFillingGlyphCache = nullptr;

bool IsGlyphCacheOf(const cFont& font, const DDSURFACEDATA* lpSurface)
{
    return (font.m_lpFastFont_Half && lpSurface == &font.m_lpFastFont_Half->m_SD) ||
           (font.m_lpFastFont_FullAdd && lpSurface == &font.m_lpFastFont_FullAdd->m_SD);
}

// Draws a glyph at rc within the sprite begun; a glyph of a cache cell stays inside `lpCell`. D3DX
// places a glyph up to a dot above and left of where GDI does, so a face with no leading over its
// glyphs would reach into the cells above and to the left, which hold other characters.
void DrawGlyphText(cFont& font, const char* glyph, int nBytes, RECT rc, const RECT* lpCell)
{
    IDirect3DDevice9* dev = g_DD.lpDevice;
    if (lpCell) {
        dev->SetScissorRect(lpCell);
        dev->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
    }
    font.m_lpD3DXFont->DrawTextA(font.m_lpSprite, glyph, nBytes, &rc, DT_NOCLIP, font.m_dwColor);
    if (!lpCell)
        return;
    font.m_lpSprite->Flush();
    dev->SetRenderState(D3DRS_SCISSORTESTENABLE, FALSE);
}

void LostOrLog(HRESULT hr)
{
    if (FAILED(hr))
        ECLogPrintf("lpFont->OnLostDevice hr = %d", static_cast<int>(hr));
}

} // namespace

void cD3D9BackEnd::CreateFontObjects(cFont& font)
{
    SafeRelease(font.m_lpSprite);
    SafeRelease(font.m_lpD3DXFont);
    D3DXFONT_DESCA fd = {};
    fd.Height = font.m_nHeight;
    fd.Weight = FW_NORMAL;
    fd.CharSet = SHIFTJIS_CHARSET;
    std::snprintf(fd.FaceName, sizeof fd.FaceName, "%s", font.m_szFace);
    D3DXCreateFontIndirectA(g_DD.lpDevice, &fd, &font.m_lpD3DXFont);
    D3DXCreateSprite(g_DD.lpDevice, &font.m_lpSprite);
}

void cD3D9BackEnd::ReleaseFontObjects(cFont& font)
{
    SafeRelease(font.m_lpSprite);
    SafeRelease(font.m_lpD3DXFont);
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
    if (!bCaches) {
        if (!font.m_lpSprite || !D3DBeginScene() || !D3DSetRenderTarget(surface))
            return;
        BeginSprite(font);
    }
    int ox = bDirect ? x : 0, oy = bDirect ? y : 0;
    g_lpFontFillingGlyphCache = IsGlyphCacheOf(font, lpTarget) ? &font : nullptr;
    font.DrawClipped(surface, nullptr, ox, oy, text, lpTarget, x, y, bCaches, font.m_bLetter != 0);
    g_lpFontFillingGlyphCache = nullptr;
    if (!bCaches)
        EndSprite(font);
    font.DrawCached(surface, ox, oy, text);
    if (!bCaches)
        RestoreLibraryTarget();
    if (!bDirect)
        DDBlt(lpTarget, x, y, extent.nWidth, extent.nHeight, &font.m_WorkSD, 0, 0, 1);
}

void cD3D9BackEnd::DrawGlyph(cFont& font, DDSURFACEDATA* lpSurface, HDC, int x, int y, const char* glyph, int nBytes,
                             bool bOwnSprite)
{
    int px = nBytes == 1 ? x + font.m_nCellW / 8 : x;
    int py = nBytes == 1 ? y + font.m_nCellH / 16 - 1 : y;
    if (!font.m_lpD3DXFont)
        return;
    if (bOwnSprite) {
        if (!D3DBeginScene() || !D3DSetRenderTarget(lpSurface))
            return;
        BeginSprite(font);
    }
    if (font.m_bCenter) {
        RECT box = {0, 0, 0, 0};
        font.m_lpD3DXFont->DrawTextA(font.m_lpSprite, glyph, nBytes, &box, DT_CALCRECT, font.m_dwColor);
        px = x + font.m_nCellW / 2 - (box.right - box.left) / 2;
        py = y + font.m_nCellH / 2 - (box.bottom - box.top) / 2;
    }
    RECT cell = {x, y, x + font.m_nCellW, y + font.m_nCellH};
    bool bInCell = g_lpFontFillingGlyphCache == &font && font.m_nCellW > 0;
    DrawGlyphText(font, glyph, nBytes, {px, py, px, py}, bInCell ? &cell : nullptr);
    if (bOwnSprite) {
        EndSprite(font);
        RestoreLibraryTarget();
    }
}

void cD3D9BackEnd::RenderFullCell(cFont& font, const cGlyphIndex::Entry& entry)
{
    DDSURFACEDATA* cache = &font.m_lpFastFont_FullAdd->m_SD;
    char glyph[2] = {static_cast<char>(entry.code >> 8), static_cast<char>(entry.code & 0xFF)};
    if (!font.m_lpD3DXFont || !D3DBeginScene() || !D3DSetRenderTarget(cache))
        return;
    BeginSprite(font);
    RECT cell = {entry.x, entry.y, entry.x + font.m_nCellW, entry.y + font.m_nCellH};
    DrawGlyphText(font, glyph, 2, {entry.x, entry.y, entry.x, entry.y}, &cell);
    EndSprite(font);
    RestoreLibraryTarget();
}

int cD3D9BackEnd::MeasureLine(const cFont& font, const char* line, int nBytes)
{
    return GdiTextWidth(font.m_hFont, line, nBytes);
}

void cD3D9BackEnd::FontLost(cFont& font)
{
    if (font.m_lpD3DXFont)
        LostOrLog(font.m_lpD3DXFont->OnLostDevice());
    if (font.m_lpSprite)
        LostOrLog(font.m_lpSprite->OnLostDevice());
}

void cD3D9BackEnd::RestoreFont(cFont& font)
{
    // The D3DX objects were told the device was lost; they need their reset before use.
    if (font.m_lpD3DXFont)
        font.m_lpD3DXFont->OnResetDevice();
    if (font.m_lpSprite)
        font.m_lpSprite->OnResetDevice();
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
