// The Direct3D 9 back end: the glyphs of a cFont drawn with the dots and colours DirectDraw's GDI
// draws. GDI renders each glyph once, onto the font's glyph sheet, and the device copies it from
// there like any picture, so drawing text locks no surface it draws on.
#include "game/platform/D3D9BackEnd.h"

#include "game/platform/Blit.h"
#include "game/platform/ColorRules.h"
#include "game/platform/Font.h"
#include "game/platform/GdiBitmap.h"
#include "game/platform/SurfaceLock.h"
#include "game/platform/Surfaces.h"

#include <algorithm>
#include <vector>

namespace {

// Pages of the glyph sheets: one holds 256 glyphs of the 30-dot font.
constexpr int kSheetPage = 512;

// A glyph as GDI rendered it: its box, offset and extent (no place on a sheet yet) and the
// box's texels, opaque ink or 0.
struct RenderedGlyph {
    cGlyphSheet::Glyph glyph;
    std::vector<DWORD> vTexels;
};

// Where GDI puts a glyph of 1 or 2 bytes for the cell at (x, y), its box `extent` when centred.
POINT GlyphOrigin(const cFont& font, int x, int y, int nBytes, SIZE extent)
{
    if (font.m_bCenter)
        return {x + font.m_nCellW / 2 - extent.cx / 2, y + font.m_nCellH / 2 - extent.cy / 2};
    if (nBytes == 1)
        return {x + font.m_nCellW / 8, y + font.m_nCellH / 16 - 1};
    return {x, y};
}

// The paper DirectDraw renders text on: colour number 0, which clears its work surface.
DWORD PaperColour()
{
    const PALENTRY& e = g_DD.palSource[0];
    return OpaqueARGB(e.cbRed, e.cbGreen, e.cbBlue);
}

COLORREF GdiColour(DWORD argb) { return RGB(argb >> 16 & 0xFF, argb >> 8 & 0xFF, argb & 0xFF); }

// The ink of w x h rendered dots: the box of the dots that differ from the paper, each in the
// colour GDI left there (the smoothed edges in their shades), the others transparent.
void TakeInk(const DWORD* dots, int w, int h, DWORD dwPaper, int margin, RenderedGlyph& r)
{
    const DWORD paper = dwPaper & 0xFFFFFF;
    int left = w, top = h, right = 0, bottom = 0;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if ((dots[j * w + i] & 0xFFFFFF) != paper) {
                left = std::min(left, i);
                top = std::min(top, j);
                right = std::max(right, i + 1);
                bottom = std::max(bottom, j + 1);
            }
    if (left >= right)
        return;
    cGlyphSheet::Glyph& g = r.glyph;
    g.w = right - left;
    g.h = bottom - top;
    g.nInkLeft = left - margin;
    g.nInkTop = top - margin;
    r.vTexels.resize(static_cast<size_t>(g.w) * g.h);
    for (int j = 0; j < g.h; ++j)
        for (int i = 0; i < g.w; ++i) {
            const DWORD dot = dots[(top + j) * w + left + i] & 0xFFFFFF;
            r.vTexels[static_cast<size_t>(j) * g.w + i] = dot == paper ? 0 : 0xFF000000u | dot;
        }
}

// Renders a glyph as DirectDraw's text path does: GDI draws it with the font in the text colour
// on the paper colour, into a DIB with room for overhangs. False when GDI cannot.
bool RenderGlyph(const cFont& font, const char* glyph, int nBytes, DWORD dwPaper, RenderedGlyph& r)
{
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc)
        return false;
    HGDIOBJ oldFont = SelectObject(dc, font.m_hFont);
    SIZE extent = {0, 0};
    GetTextExtentPoint32A(dc, glyph, nBytes, &extent);
    r.glyph.nExtentW = extent.cx;
    r.glyph.nExtentH = extent.cy;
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
    const bool bRendered = dib && bits;
    if (bRendered) {
        DWORD* dots = static_cast<DWORD*>(bits);
        std::fill(dots, dots + static_cast<size_t>(w) * h, dwPaper & 0xFFFFFF);
        HGDIOBJ oldBitmap = SelectObject(dc, dib);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GdiColour(font.m_dwColor));
        TextOutA(dc, margin, margin, glyph, nBytes);
        GdiFlush();
        TakeInk(dots, w, h, dwPaper, margin, r);
        SelectObject(dc, oldBitmap);
    }
    if (dib)
        DeleteObject(dib);
    SelectObject(dc, oldFont);
    DeleteDC(dc);
    return bRendered;
}

bool AddPage(cGlyphSheet& sheet)
{
    std::unique_ptr<DDSURFACEDATA> page(new DDSURFACEDATA);
    if (!DDCreateSurface(page.get(), kSheetPage, kSheetPage, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0)) {
        DDReleaseSurface(page.get());
        return false;
    }
    DDNameSurface(page->szSurfaceType, "Font::Glyphs");
    DDFillSurface(page.get(), 0);
    sheet.m_vPages.push_back(std::move(page));
    return true;
}

// Writes a glyph's texels into its box on its page; the page's other dots stay as they are.
void WriteTexels(DDSURFACEDATA* lpPage, const cGlyphSheet::Glyph& g, const std::vector<DWORD>& texels)
{
    cSurfaceLock lock;
    if (!lock.Lock(lpPage, g_DD.nBpp))
        return;
    lock.LimitWrites(g.x, g.y, g.w, g.h);
    for (int j = 0; j < g.h; ++j)
        for (int i = 0; i < g.w; ++i) {
            const DWORD texel = texels[static_cast<size_t>(j) * g.w + i];
            BYTE* p = lock.PixelAt(g.x + i, g.y + j);
            if (lock.m_nBytes == 4)
                *reinterpret_cast<DWORD*>(p) = texel;
            else if (lock.m_nBytes == 2)
                *reinterpret_cast<WORD*>(p) = static_cast<WORD>(texel ? ToTextureFormat16(texel) : 0);
        }
}

// The glyph on the font's sheet, rendered and added the first time; null when it cannot be.
const cGlyphSheet::Glyph* SheetGlyph(cFont& font, const char* glyph, int nBytes)
{
    if (!font.m_lpGlyphSheet)
        font.m_lpGlyphSheet.reset(new cGlyphSheet(kSheetPage, kSheetPage, font.m_dwColor, PaperColour()));
    cGlyphSheet& sheet = *font.m_lpGlyphSheet;
    if (const cGlyphSheet::Glyph* found = sheet.Find(glyph, nBytes))
        return found;
    RenderedGlyph r;
    if (!RenderGlyph(font, glyph, nBytes, sheet.m_dwPaper, r))
        return nullptr;
    const cGlyphSheet::Glyph* g = sheet.Add(glyph, nBytes, r.glyph);
    if (!g || g->w == 0)
        return g;
    while (static_cast<int>(sheet.m_vPages.size()) < sheet.Pages())
        if (!AddPage(sheet))
            return nullptr;
    WriteTexels(sheet.m_vPages[g->nPage].get(), *g, r.vTexels);
    return g;
}

// The bytes of the character that begins at glyph[i] of nBytes: 2 for a double-byte character.
int CharBytes(const char* glyph, int i, int nBytes)
{
    const bool bDouble = i + 1 < nBytes && IsSjisLead(static_cast<uint8_t>(glyph[i])) &&
                         IsSjisTrail(static_cast<uint8_t>(glyph[i + 1]));
    return bDouble ? 2 : 1;
}

} // namespace

void cD3D9BackEnd::CreateFontObjects(cFont& font)
{
    ReleaseFontObjects(font);
    font.m_hFont = CreateGdiFont(font.m_szFace, font.m_nHeight, font.m_nWidth);
}

void cD3D9BackEnd::ReleaseFontObjects(cFont& font)
{
    font.m_lpGlyphSheet.reset();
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
    // Glyphs rendered in colours that are no longer the font's are rendered again.
    const cGlyphSheet* sheet = font.m_lpGlyphSheet.get();
    if (sheet && (sheet->m_dwInk != font.m_dwColor || sheet->m_dwPaper != PaperColour()))
        font.m_lpGlyphSheet.reset();
    // A target the device draws into gets the glyphs itself; any other gets them through the
    // work surface.
    const bool bDirect = lpTarget->lpDT && lpTarget->lpDT->nMemType == DTMEMORYTYPE_VIDEO_RT;
    DDSURFACEDATA* surface = bDirect ? lpTarget : &font.m_WorkSD;
    TextExtent extent = {0, 0};
    if (!bDirect) {
        extent = font.Measure(text);
        DDFillRect(&font.m_WorkSD, 0, 0, extent.nWidth, extent.nHeight, 0);
    }
    const int ox = bDirect ? x : 0, oy = bDirect ? y : 0;
    font.DrawClipped(surface, nullptr, ox, oy, text, lpTarget, x, y, font.UseCaches(), font.m_bLetter != 0);
    font.DrawCached(surface, ox, oy, text);
    if (!bDirect)
        DDBlt(lpTarget, x, y, extent.nWidth, extent.nHeight, &font.m_WorkSD, 0, 0, 1);
}

void cD3D9BackEnd::DrawGlyph(cFont& font, DDSURFACEDATA* lpSurface, HDC, int x, int y, const char* glyph, int nBytes,
                             bool)
{
    // One character, or a line of a font without a cell width, whose characters GDI sets side by
    // side, each at the sum of the advances before it.
    std::vector<const cGlyphSheet::Glyph*> glyphs;
    SIZE extent = {0, 0};
    for (int i = 0; i < nBytes;) {
        const int n = CharBytes(glyph, i, nBytes);
        const cGlyphSheet::Glyph* g = SheetGlyph(font, glyph + i, n);
        if (!g)
            return;
        glyphs.push_back(g);
        extent.cx += g->nExtentW;
        extent.cy = std::max<LONG>(extent.cy, g->nExtentH);
        i += n;
    }
    if (glyphs.empty())
        return;
    const cGlyphSheet& sheet = *font.m_lpGlyphSheet;
    POINT pen = GlyphOrigin(font, x, y, nBytes, extent);
    for (const cGlyphSheet::Glyph* g : glyphs) {
        if (g->w > 0 && g->nPage < static_cast<int>(sheet.m_vPages.size()))
            DDBlt(lpSurface, pen.x + g->nInkLeft, pen.y + g->nInkTop, g->w, g->h, sheet.m_vPages[g->nPage].get(), g->x,
                  g->y, 1);
        pen.x += g->nExtentW;
    }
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

void cD3D9BackEnd::FontLost(cFont& font) { font.m_lpGlyphSheet.reset(); }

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
