// Fonts of the game with glyph caches, letter pictures and framed text windows.
#include "game/platform/Font.h"

#include "base/ReportLog.h"
#include "game/platform/Blit.h"
#include "game/platform/Composite.h"
#include "game/platform/Display.h"
#include "game/platform/DisplayHooks.h"
#include "game/platform/DrawBatch.h"
#include "game/platform/LostDevice.h"
#include "game/platform/Surfaces.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

std::list<cFont*> g_fonts;

void FontsLost()
{
    for (cFont* font : g_fonts)
        font->OnLostDevice();
}

void FontsRestore()
{
    for (cFont* font : g_fonts)
        font->Restore();
}

void CopyName(char* out, const char* text) { std::snprintf(out, 260, "%s", text); }

bool RestoreIfLost(DDSURFACEDATA& sd)
{
    if (!sd.lpDD || !sd.lpDD->lpSurface)
        return false;
    if (sd.lpDD->lpSurface->IsLost() == DDERR_SURFACELOST)
        sd.lpDD->lpSurface->Restore();
    return true;
}

void RestoreLibraryTarget()
{
    if (g_DD.lpDTCon && g_DD.lpDTCon->lpTargetSD)
        D3DSetRenderTarget(g_DD.lpDTCon->lpTargetSD);
}

} // namespace

std::list<cFont*>& FontList() { return g_fonts; }

cFastFont::cFastFont(int nKind, int nCellW, int nCellH, int nColumns, int nRows)
    : m_nKind(nKind), m_Index(nCellW, nCellH, nColumns, nRows)
{
}

cFastFont::~cFastFont() { DDReleaseSurface(&m_SD); }

bool cFastFont::CreateSurface()
{
    return DDCreateSurface(&m_SD, m_Index.m_nColumns * m_Index.m_nCellW, m_Index.m_nRows * m_Index.m_nCellH, 1, 0,
                           DTMEMORYTYPE_VIDEO_RT, 0, 0);
}

bool cFastFont::Add(GlyphCode code) { return m_Index.Add(code); }

void cFastFont::DrawHalf(DDSURFACEDATA* lpTarget, int x, int y, uint8_t code)
{
    int cw = m_Index.m_nCellW, ch = m_Index.m_nCellH;
    DDBlt(lpTarget, x, y, cw, ch, &m_SD, code % 16 * cw, code / 16 * ch, 1);
}

bool cFastFont::DrawFull(DDSURFACEDATA* lpTarget, int x, int y, GlyphCode code)
{
    for (const cGlyphIndex::Entry& e : m_Index.m_vEntries) {
        if (e.code == code) {
            DDBlt(lpTarget, x, y, m_Index.m_nCellW, m_Index.m_nCellH, &m_SD, e.x, e.y, 1);
            return true;
        }
    }
    return false;
}

cFont::~cFont() { Release(); }

void cFont::Release()
{
    g_fonts.remove(this);
    SafeRelease(m_lpSprite);
    SafeRelease(m_lpD3DXFont);
    if (m_hFont)
        DeleteObject(m_hFont);
    m_hFont = nullptr;
    m_lpFastFont_Half.reset();
    m_lpFastFont_FullAdd.reset();
    DDReleaseSurface(&m_WorkSD);
}

void cFont::ComputeColour()
{
    const PALENTRY& e = g_DD.palSource[m_nColorIndex & 0xFF];
    if (g_DD.lpDTCon) {
        m_dwColor = 0xFF000000u | DWORD(e.cbRed) << 16 | DWORD(e.cbGreen) << 8 | e.cbBlue;
        return;
    }
    DWORD r = e.cbRed, g = e.cbGreen, b = e.cbBlue;
    if (g_DD.nBpp == 16) {
        const ChannelTable& t = g_DD.chTexture;
        r = t.nMax[CH_R] ? r * 255 / t.nMax[CH_R] : 0;
        g = t.nMax[CH_G] ? g * 255 / t.nMax[CH_G] : 0;
        b = t.nMax[CH_B] ? b * 255 / t.nMax[CH_B] : 0;
    }
    m_dwColor = RGB(r, g, b);
}

bool cFont::Create(const FONTDESC& desc, int bFastFont, DDSURFACEDATA* lpWindowSD, DDSURFACEDATA* lpLetterSD)
{
    std::snprintf(m_szFace, sizeof m_szFace, "%s", desc.szFace);
    m_nWidth = desc.nWidth;
    m_nHeight = desc.nHeight;
    m_nCellW = desc.nCellW;
    m_nCellH = desc.nCellH;
    m_nColorIndex = desc.nColorIndex;
    m_nFrameWidth = desc.nFrameWidth;
    m_nFrameColor = desc.nFrameColor;
    if (g_DD.nBpp)
        ComputeColour();
    m_lpWindowSD = lpWindowSD;
    m_lpLetterSD = lpLetterSD;
    m_bLetter = lpLetterSD != nullptr;
    if (g_DD.lpDTCon) {
        SafeRelease(m_lpSprite);
        SafeRelease(m_lpD3DXFont);
        D3DXFONT_DESCA fd = {};
        fd.Height = m_nHeight;
        fd.Weight = FW_NORMAL;
        fd.CharSet = SHIFTJIS_CHARSET;
        std::snprintf(fd.FaceName, sizeof fd.FaceName, "%s", m_szFace);
        D3DXCreateFontIndirectA(g_DD.lpDevice, &fd, &m_lpD3DXFont);
        D3DXCreateSprite(g_DD.lpDevice, &m_lpSprite);
    } else {
        if (m_hFont)
            DeleteObject(m_hFont);
        m_hFont = CreateFontA(m_nHeight, m_nWidth, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                              OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0, m_szFace);
    }
    if (!m_WorkSD.lpDT && !m_WorkSD.lpDD) {
        if (!DDCreateSurface(&m_WorkSD, g_DD.nWidth, g_DD.nHeight, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0)) {
            ECLogWrite("DDCreateSurface Font::Work");
            DDPostClose();
            return false;
        }
        CopyName(m_WorkSD.szSurfaceType, "Font::Work");
    }
    int& nFontCount = g_DD.lpDTCon ? g_DD.lpDTCon->nFontCount : g_DD.lpDDCon->nFontCount;
    m_nId = nFontCount++;
    if (std::find(g_fonts.begin(), g_fonts.end(), this) == g_fonts.end())
        g_fonts.push_back(this);
    SetFontRecoveryHooks({FontsLost, FontsRestore});

    m_lpFastFont_Half.reset();
    m_lpFastFont_FullAdd.reset();
    m_bFastFont = 0;
    if (!bFastFont)
        return true;
    if (!m_nCellW || !m_nCellH) {
        ECLogWrite("※フォントクラスで文字間が未設定！");
        return true;
    }
    bool bD3D = g_DD.lpDTCon != nullptr;
    m_lpFastFont_Half.reset(new cFastFont(cFastFont::HALF, m_nCellW, m_nCellH, 16, 16));
    m_lpFastFont_FullAdd.reset(new cFastFont(cFastFont::FULL, m_nCellW, m_nCellH,
                                             FullCacheColumns(bD3D, m_nCellW, g_DD.nWidth),
                                             FullCacheRows(bD3D, m_nCellH, g_DD.nHeight)));
    if (!m_lpFastFont_Half->CreateSurface()) {
        ECLogWrite("m_lpFastFont_Half Err");
        DDPostClose();
        return false;
    }
    if (!m_lpFastFont_FullAdd->CreateSurface()) {
        ECLogWrite("m_lpFastFont_FullAdd Err");
        DDPostClose();
        return false;
    }
    m_bFastFont = 1;
    FillHalfCache();
    FillFullCache(0);
    return true;
}

TextExtent cFont::Measure(const char* text) const
{
    if (m_nCellW)
        return MeasureCellText(text, m_nCellW, m_nCellH);
    TextExtent extent = {0, 0};
    HDC hdc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, m_hFont);
    const char* line = text;
    while (line) {
        const char* end = std::strchr(line, '\n');
        int n = std::min<int>(end ? static_cast<int>(end - line) : static_cast<int>(std::strlen(line)), GLYPH_LINE_BYTES);
        SIZE size = {0, 0};
        if (n > 0)
            GetTextExtentPoint32A(hdc, line, n, &size);
        else
            size.cx = 20;
        extent.nWidth = std::max<int>(extent.nWidth, size.cx);
        extent.nHeight += m_nCellH;
        line = end ? end + 1 : nullptr;
    }
    SelectObject(hdc, old);
    DeleteDC(hdc);
    return extent;
}

void cFont::TextOutLines(DDSURFACEDATA* lpSurface, HDC hdc, int x, int y, const char* glyph, int nBytes,
                         bool bOwnSprite)
{
    int px = nBytes == 1 ? x + m_nCellW / 8 : x;
    int py = nBytes == 1 ? y + m_nCellH / 16 - 1 : y;
    if (!g_DD.lpDTCon) {
        if (m_bCenter) {
            SIZE size = {0, 0};
            GetTextExtentPoint32A(hdc, glyph, nBytes, &size);
            px = x + m_nCellW / 2 - size.cx / 2;
            py = y + m_nCellH / 2 - size.cy / 2;
        }
        TextOutA(hdc, px, py, glyph, nBytes);
        return;
    }
    if (!m_lpD3DXFont)
        return;
    if (bOwnSprite) {
        if (!D3DBeginScene() || !D3DSetRenderTarget(lpSurface))
            return;
        m_lpSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_SORT_TEXTURE);
    }
    if (m_bCenter) {
        RECT box = {0, 0, 0, 0};
        m_lpD3DXFont->DrawTextA(m_lpSprite, glyph, nBytes, &box, DT_CALCRECT, m_dwColor);
        px = x + m_nCellW / 2 - (box.right - box.left) / 2;
        py = y + m_nCellH / 2 - (box.bottom - box.top) / 2;
    }
    RECT rc = {px, py, px, py};
    m_lpD3DXFont->DrawTextA(m_lpSprite, glyph, nBytes, &rc, DT_NOCLIP, m_dwColor);
    if (bOwnSprite) {
        m_lpSprite->End();
        RestoreLibraryTarget();
    }
}

void cFont::RenderFullCell(const cGlyphIndex::Entry& entry)
{
    DDSURFACEDATA* cache = &m_lpFastFont_FullAdd->m_SD;
    char glyph[2] = {static_cast<char>(entry.code >> 8), static_cast<char>(entry.code & 0xFF)};
    if (g_DD.lpDTCon) {
        if (!m_lpD3DXFont || !D3DBeginScene() || !D3DSetRenderTarget(cache))
            return;
        m_lpSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_SORT_TEXTURE);
        RECT rc = {entry.x, entry.y, entry.x, entry.y};
        m_lpD3DXFont->DrawTextA(m_lpSprite, glyph, 2, &rc, DT_NOCLIP, m_dwColor);
        m_lpSprite->End();
        RestoreLibraryTarget();
        return;
    }
    HDC hdc = nullptr;
    if (!cache->lpDD || FAILED(cache->lpDD->lpSurface->GetDC(&hdc)))
        return;
    bool bPalette = g_DD.nBpp == 8 && g_DD.lpDDPalette;
    if (bPalette)
        g_DD.lpDDPalette->SetEntries(0, m_nColorIndex & 0xFF, 1,
                                     reinterpret_cast<PALETTEENTRY*>(&g_DD.palSource[m_nColorIndex & 0xFF]));
    HGDIOBJ old = SelectObject(hdc, m_hFont);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, m_dwColor);
    TextOutLines(cache, hdc, entry.x, entry.y, glyph, 2, false);
    SelectObject(hdc, old);
    cache->lpDD->lpSurface->ReleaseDC(hdc);
    if (bPalette)
        g_DD.lpDDPalette->SetEntries(0, m_nColorIndex & 0xFF, 1,
                                     reinterpret_cast<PALETTEENTRY*>(&g_DD.palDisplay[m_nColorIndex & 0xFF]));
}

void cFont::DrawClipped(DDSURFACEDATA* lpSurface, HDC hdc, int x, int y, const char* text, DDSURFACEDATA* lpDest,
                        int dx, int dy, bool bUseCaches, bool bLetters)
{
    DDBeginBatch(1);
    bool bOwnSprite = bUseCaches;
    if (!m_nCellW) {
        int line = 0;
        for (const char* p = text; p;) {
            const char* end = std::strchr(p, '\n');
            int n = std::min<int>(end ? static_cast<int>(end - p) : static_cast<int>(std::strlen(p)), GLYPH_LINE_BYTES);
            if (n > 0)
                TextOutLines(lpSurface, hdc, x - m_nCellW / 8, y + line * m_nCellH, p, n, bOwnSprite);
            ++line;
            p = end ? end + 1 : nullptr;
        }
        DDFlushBatch();
        return;
    }
    bool bPictures = bLetters && m_lpLetterSD && (m_lpLetterSD->lpDT || m_lpLetterSD->lpDD);
    bool bCache = bUseCaches && lpDest;
    for (const GlyphPlace& g : LayOutGlyphs(text, m_nCellW, m_nCellH, bPictures)) {
        char glyph[2] = {static_cast<char>(g.b0), static_cast<char>(g.b1)};
        if (g.kind == GLYPH_HALF) {
            if (bCache)
                m_lpFastFont_Half->DrawHalf(lpDest, dx + g.x, dy + g.y, g.b0);
            else
                TextOutLines(lpSurface, hdc, x + g.x, y + g.y, glyph, 1, bOwnSprite);
        } else if (g.kind == GLYPH_FULL) {
            GlyphCode code = static_cast<GlyphCode>(g.b0 << 8 | g.b1);
            if (!bCache) {
                TextOutLines(lpSurface, hdc, x + g.x, y + g.y, glyph, 2, bOwnSprite);
            } else if (!m_lpFastFont_FullAdd->DrawFull(lpDest, dx + g.x, dy + g.y, code)) {
                if (m_lpFastFont_FullAdd->Add(code)) {
                    RenderFullCell(m_lpFastFont_FullAdd->m_Index.m_vEntries.back());
                    m_lpFastFont_FullAdd->DrawFull(lpDest, dx + g.x, dy + g.y, code);
                } else {
                    TextOutLines(lpSurface, hdc, x + g.x, y + g.y, glyph, 2, bOwnSprite);
                }
            }
        }
    }
    DDFlushBatch();
}

void cFont::DrawCached(DDSURFACEDATA* lpTarget, int x, int y, const char* text)
{
    if (!m_bLetter || !m_lpLetterSD || !m_nCellW || (!m_lpLetterSD->lpDT && !m_lpLetterSD->lpDD))
        return;
    DDBeginBatch(0);
    for (const GlyphPlace& g : LayOutGlyphs(text, m_nCellW, m_nCellH, true)) {
        if (g.kind == GLYPH_LETTER)
            DDBlt(lpTarget, x + g.x, y + g.y, m_nCellW, m_nCellH, m_lpLetterSD, m_nCellW * (g.b0 - 'a'), 0, 1);
    }
    DDFlushBatch();
}

void cFont::DrawText(DDSURFACEDATA* lpTarget, int x, int y, const char* text)
{
    if (!lpTarget || !text)
        return;
    bool bCaches = UseCaches() != 0;
    if (g_DD.lpDTCon) {
        bool bDirect = lpTarget->lpDT && lpTarget->lpDT->nMemType == 0;
        DDSURFACEDATA* surface = bDirect ? lpTarget : &m_WorkSD;
        TextExtent extent = {0, 0};
        if (!bDirect) {
            extent = Measure(text);
            DDFillRect(&m_WorkSD, 0, 0, extent.nWidth, extent.nHeight, 0);
        }
        if (!bCaches) {
            if (!m_lpSprite || !D3DBeginScene() || !D3DSetRenderTarget(surface))
                return;
            m_lpSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_SORT_TEXTURE);
        }
        int ox = bDirect ? x : 0, oy = bDirect ? y : 0;
        DrawClipped(surface, nullptr, ox, oy, text, lpTarget, x, y, bCaches, m_bLetter != 0);
        if (!bCaches)
            m_lpSprite->End();
        DrawCached(surface, ox, oy, text);
        if (!bCaches)
            RestoreLibraryTarget();
        if (!bDirect)
            DDBlt(lpTarget, x, y, extent.nWidth, extent.nHeight, &m_WorkSD, 0, 0, 1);
        return;
    }
    if (!m_WorkSD.lpDD || !m_WorkSD.lpDD->lpSurface)
        return;
    TextExtent extent = Measure(text);
    DDFillRect(&m_WorkSD, 0, 0, extent.nWidth, extent.nHeight, 0);
    HDC hdc = nullptr;
    if (FAILED(m_WorkSD.lpDD->lpSurface->GetDC(&hdc)))
        return;
    HGDIOBJ old = SelectObject(hdc, m_hFont);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, m_dwColor);
    DrawClipped(&m_WorkSD, hdc, 0, 0, text, lpTarget, x, y, bCaches, m_bLetter != 0);
    SelectObject(hdc, old);
    m_WorkSD.lpDD->lpSurface->ReleaseDC(hdc);
    DDBlt(lpTarget, x, y, extent.nWidth, extent.nHeight, &m_WorkSD, 0, 0, 1);
    DrawCached(lpTarget, x, y, text);
}

void cFont::DrawTextF(DDSURFACEDATA* lpTarget, int x, int y, const char* format, ...)
{
    char text[256];
    va_list args;
    va_start(args, format);
    FormatBounded(text, sizeof text, format, args);
    va_end(args);
    DrawText(lpTarget, x, y, text);
}

void cFont::DrawBox(DDSURFACEDATA* lpTarget, int x, int y, int nWidth, int nHeight)
{
    if (!m_lpWindowSD)
        return;
    if (x == 10000)
        x = m_lpWindowSD->nWidth / 2 - nWidth / 2;
    if (y == 10000)
        y = m_lpWindowSD->nHeight / 2 - nHeight / 2;
    DDDrawFramedBox(lpTarget, x, y, nWidth, nHeight, m_lpWindowSD, m_nFrameWidth, static_cast<DWORD>(m_nFrameColor));
}

void cFont::DrawTextWindow(DDSURFACEDATA* lpTarget, int x, int y, int nWidth, int nHeight, const char* text,
                           int nMargin)
{
    TextExtent extent = Measure(text ? text : "");
    if (nWidth == 0)
        nWidth = nMargin + extent.nWidth;
    if (nHeight == 0)
        nHeight = extent.nHeight;
    if (m_lpWindowSD && x == 10000)
        x = m_lpWindowSD->nWidth / 2 - nWidth / 2;
    if (m_lpWindowSD && y == 10000)
        y = m_lpWindowSD->nHeight / 2 - nHeight / 2;
    DrawBox(lpTarget, x, y, nWidth, nHeight);
    DrawText(lpTarget, x + nMargin, y, text);
}

void cFont::DrawTextWindowF(DDSURFACEDATA* lpTarget, int x, int y, int nWidth, int nHeight, const char* format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    FormatBounded(text, sizeof text, format, args);
    va_end(args);
    DrawTextWindow(lpTarget, x, y, nWidth, nHeight, text, 0);
}

void cFont::DrawWithoutExtras(DDSURFACEDATA* lpTarget, const char* text)
{
    int bFast = m_bFastFont, bLetter = m_bLetter;
    m_bFastFont = 0;
    m_bLetter = 0;
    DrawText(lpTarget, 0, 0, text);
    m_bFastFont = bFast;
    m_bLetter = bLetter;
}

void cFont::FillHalfCache()
{
    if (!m_lpFastFont_Half)
        return;
    DDFillSurface(&m_lpFastFont_Half->m_SD, 0);
    DrawWithoutExtras(&m_lpFastFont_Half->m_SD, HalfCacheText().c_str());
}

void cFont::FillFullCache(int bRestore)
{
    if (!m_lpFastFont_FullAdd)
        return;
    cFastFont& cache = *m_lpFastFont_FullAdd;
    if (!bRestore) {
        for (GlyphCode code : InitialFullWidthSet())
            if (!cache.Add(code))
                break;
    }
    std::string text;
    int nColumn = 0;
    for (const cGlyphIndex::Entry& e : cache.m_Index.m_vEntries) {
        text += static_cast<char>(e.code >> 8);
        text += static_cast<char>(e.code & 0xFF);
        if (++nColumn == cache.m_Index.m_nColumns) {
            text += '\n';
            nColumn = 0;
        }
    }
    DDFillSurface(&cache.m_SD, 0);
    DrawWithoutExtras(&cache.m_SD, text.c_str());
}

void cFont::OnLostDevice()
{
    int i = 0;
    for (cFont* font : g_fonts) {
        if (font == this)
            break;
        ++i;
    }
    ECLogPrintf("Font i = %d", i);
    if (m_lpD3DXFont) {
        HRESULT hr = m_lpD3DXFont->OnLostDevice();
        if (FAILED(hr))
            ECLogPrintf("lpFont->OnLostDevice hr = %d", static_cast<int>(hr));
    }
    if (m_lpSprite) {
        HRESULT hr = m_lpSprite->OnLostDevice();
        if (FAILED(hr))
            ECLogPrintf("lpFont->OnLostDevice hr = %d", static_cast<int>(hr));
    }
}

void cFont::Restore()
{
    if (g_DD.lpDTCon) {
        // The D3DX objects were told the device was lost; they need their reset before use.
        if (m_lpD3DXFont)
            m_lpD3DXFont->OnResetDevice();
        if (m_lpSprite)
            m_lpSprite->OnResetDevice();
        for (cFastFont* cache : {m_lpFastFont_Half.get(), m_lpFastFont_FullAdd.get()}) {
            if (!cache || !cache->m_SD.bLost)
                continue;
            if (cache == m_lpFastFont_Half.get())
                FillHalfCache();
            else
                FillFullCache(1);
            cache->m_SD.bLost = 0;
        }
        return;
    }
    RestoreIfLost(m_WorkSD);
    if (m_lpFastFont_Half && RestoreIfLost(m_lpFastFont_Half->m_SD))
        FillHalfCache();
    if (m_lpFastFont_FullAdd && RestoreIfLost(m_lpFastFont_FullAdd->m_SD))
        FillFullCache(1);
}

int CreateFonts(cFont* lpFonts, const FONTDESC* lpDescs, int nCount, DDSURFACEDATA* lpSurfaceTable)
{
    for (int i = 0; i < nCount; ++i) {
        const FONTDESC& d = lpDescs[i];
        DDSURFACEDATA* window = lpSurfaceTable ? &lpSurfaceTable[d.nWindowPicture] : nullptr;
        DDSURFACEDATA* letter = lpSurfaceTable ? &lpSurfaceTable[d.nLetterPicture] : nullptr;
        lpFonts[i].Create(d, d.nFastFont, window, letter);
    }
    return 1;
}

int CreateDigitSurfaces(DDSURFACEDATA* lpSurfaces, const ImageDesc* lpImages, int nCount, cFont* lpFonts,
                        const FONTDESC* lpDescs)
{
    for (int i = 0; i < nCount; ++i) {
        const ImageDesc& image = lpImages[i];
        DDCreateSurface(&lpSurfaces[i], 10 * lpDescs[i].nCellW, lpDescs[i].nCellH, image.bColorKey, image.nDDMemType,
                        image.nMemType, 0, 0);
        DrawDigits(&lpSurfaces[i], lpFonts[i]);
    }
    return 1;
}

void DrawDigits(DDSURFACEDATA* lpSurface, cFont& font)
{
    DDFillSurface(lpSurface, 0);
    font.DrawText(lpSurface, 0, 0, "0123456789");
}
