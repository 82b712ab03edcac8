// The Direct3D 9 back end: the glyphs of a cFont drawn with the dots and colours DirectDraw's GDI
// draws. GDI renders each glyph once onto the font's glyph sheet, the glyphs a text needs in one
// pass, and the device copies them from there like any picture, so drawing text locks no surface
// it draws on.
#include "game/platform/D3D9BackEnd.h"

#include "game/platform/Blit.h"
#include "game/platform/ColorRules.h"
#include "game/platform/Font.h"
#include "game/platform/GdiBitmap.h"
#include "game/platform/SurfaceLock.h"
#include "game/platform/Surfaces.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

int g_nPageFault = GLYPHPAGES_WORK;

// Pages of the glyph sheets: one holds 256 glyphs of the 30-dot font.
constexpr int kSheetPage = 512;
// The widest row of slots in the bitmap GDI renders glyphs into.
constexpr int kCanvasRow = 1024;

// A glyph GDI renders: its 1 or 2 bytes, its box, offset and extent as rendered, and the box's
// texels, opaque ink or 0.
struct RenderedGlyph {
    char bytes[2] = {};
    int nBytes = 0;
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

// The bitmap a pass of GDI renders glyphs into: one slot per glyph, its extent with a margin for
// overhangs all round, and slots a margin apart so that no glyph's overhang reaches another's slot.
struct GlyphCanvas {
    int nMargin = 0;
    int nWidth = 0, nHeight = 0;
    std::vector<RECT> vSlots;
};

GlyphCanvas LayOutCanvas(const std::vector<RenderedGlyph>& glyphs, int nMargin)
{
    GlyphCanvas canvas;
    canvas.nMargin = nMargin;
    int x = 0, y = 0, nRowH = 0;
    for (const RenderedGlyph& r : glyphs) {
        const int w = r.glyph.nExtentW + 2 * nMargin, h = r.glyph.nExtentH + 2 * nMargin;
        if (x > 0 && x + w > kCanvasRow) {
            x = 0;
            y += nRowH + nMargin;
            nRowH = 0;
        }
        canvas.vSlots.push_back({x, y, x + w, y + h});
        canvas.nWidth = std::max(canvas.nWidth, x + w);
        canvas.nHeight = std::max(canvas.nHeight, y + h);
        x += w + nMargin;
        nRowH = std::max(nRowH, h);
    }
    return canvas;
}

// The ink of a glyph rendered in its slot of dots `stride` dots wide: the box of the slot's dots
// that differ from the paper, each in the colour GDI left there (the smoothed edges in their
// shades), the others transparent.
void TakeInk(const DWORD* dots, int stride, const RECT& slot, int nMargin, DWORD dwPaper, RenderedGlyph& r)
{
    const DWORD paper = dwPaper & 0xFFFFFF;
    const auto dot = [&](int i, int j) { return dots[static_cast<size_t>(j) * stride + i] & 0xFFFFFF; };
    int left = slot.right, top = slot.bottom, right = slot.left, bottom = slot.top;
    for (int j = slot.top; j < slot.bottom; ++j)
        for (int i = slot.left; i < slot.right; ++i)
            if (dot(i, j) != paper) {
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
    g.nInkLeft = left - slot.left - nMargin;
    g.nInkTop = top - slot.top - nMargin;
    r.vTexels.resize(static_cast<size_t>(g.w) * g.h);
    for (int j = 0; j < g.h; ++j)
        for (int i = 0; i < g.w; ++i) {
            const DWORD ink = dot(left + i, top + j);
            r.vTexels[static_cast<size_t>(j) * g.w + i] = ink == paper ? 0 : 0xFF000000u | ink;
        }
}

// A device context with the font selected, released when this goes.
class cGlyphDC {
public:
    explicit cGlyphDC(HFONT hFont) : m_hDC(CreateCompatibleDC(nullptr))
    {
        if (m_hDC)
            m_hOldFont = SelectObject(m_hDC, hFont);
    }
    ~cGlyphDC()
    {
        if (!m_hDC)
            return;
        SelectObject(m_hDC, m_hOldFont);
        DeleteDC(m_hDC);
    }
    cGlyphDC(const cGlyphDC&) = delete;
    cGlyphDC& operator=(const cGlyphDC&) = delete;

    HDC m_hDC;
    HGDIOBJ m_hOldFont = nullptr;
};

// Draws each glyph in its slot of a top-down 32-bit DIB on the paper and takes its ink.
bool RenderOnCanvas(HDC dc, const cFont& font, const GlyphCanvas& canvas, DWORD dwPaper,
                    std::vector<RenderedGlyph>& glyphs)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = canvas.nWidth;
    info.bmiHeader.biHeight = -canvas.nHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!dib || !bits) {
        if (dib)
            DeleteObject(dib);
        return false;
    }
    DWORD* dots = static_cast<DWORD*>(bits);
    std::fill(dots, dots + static_cast<size_t>(canvas.nWidth) * canvas.nHeight, dwPaper & 0xFFFFFF);
    HGDIOBJ oldBitmap = SelectObject(dc, dib);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GdiColour(font.m_dwColor));
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const RECT& slot = canvas.vSlots[i];
        TextOutA(dc, slot.left + canvas.nMargin, slot.top + canvas.nMargin, glyphs[i].bytes, glyphs[i].nBytes);
    }
    GdiFlush();
    for (size_t i = 0; i < glyphs.size(); ++i)
        TakeInk(dots, canvas.nWidth, canvas.vSlots[i], canvas.nMargin, dwPaper, glyphs[i]);
    SelectObject(dc, oldBitmap);
    DeleteObject(dib);
    return true;
}

// Renders glyphs as DirectDraw's text path does, all in one pass: GDI draws each with the font in
// the text colour on the paper colour. False when GDI cannot.
bool RenderGlyphs(const cFont& font, DWORD dwPaper, std::vector<RenderedGlyph>& glyphs)
{
    cGlyphDC dc(font.m_hFont);
    if (!dc.m_hDC)
        return false;
    for (RenderedGlyph& r : glyphs) {
        SIZE extent = {0, 0};
        GetTextExtentPoint32A(dc.m_hDC, r.bytes, r.nBytes, &extent);
        r.glyph.nExtentW = extent.cx;
        r.glyph.nExtentH = extent.cy;
    }
    return RenderOnCanvas(dc.m_hDC, font, LayOutCanvas(glyphs, font.m_nHeight / 2 + 1), dwPaper, glyphs);
}

// Pages are textures the device only draws from and locks alone write: a reset keeps them.
bool AddPage(cGlyphSheet& sheet)
{
    if (g_nPageFault == GLYPHPAGES_NOT_MADE)
        return false;
    std::unique_ptr<DDSURFACEDATA> page(new DDSURFACEDATA);
    if (!D3DCreateManagedTexture(page.get(), kSheetPage, kSheetPage)) {
        DDReleaseSurface(page.get());
        return false;
    }
    DDNameSurface(page->szSurfaceType, "Font::Glyphs");
    sheet.m_vPages.push_back(std::move(page));
    return true;
}

// A placed glyph of the sheet with the texels rendered for its box.
struct PlacedGlyph {
    cGlyphSheet::Glyph* lpGlyph;
    const std::vector<DWORD>* lpTexels;
};

// Writes the texels of the glyphs placed on a page into their boxes, under one lock, and marks
// them written; the page's other dots stay as they are. False when the page cannot be locked.
bool WritePage(DDSURFACEDATA* lpPage, const std::vector<PlacedGlyph>& glyphs)
{
    cSurfaceLock lock;
    if (g_nPageFault == GLYPHPAGES_NOT_LOCKED || !lock.Lock(lpPage, g_DD.nBpp))
        return false;
    for (const PlacedGlyph& placed : glyphs) {
        cGlyphSheet::Glyph& g = *placed.lpGlyph;
        for (int j = 0; j < g.h; ++j)
            for (int i = 0; i < g.w; ++i) {
                const DWORD texel = (*placed.lpTexels)[static_cast<size_t>(j) * g.w + i];
                BYTE* p = lock.PixelAt(g.x + i, g.y + j);
                if (lock.m_nBytes == 4)
                    *reinterpret_cast<DWORD*>(p) = texel;
                else if (lock.m_nBytes == 2)
                    *reinterpret_cast<WORD*>(p) = static_cast<WORD>(texel ? ToTextureFormat16(texel) : 0);
            }
        g.bWritten = true;
    }
    return true;
}

// Writes the placed glyphs page by page, making the pages they need first. A glyph whose page
// cannot be made or locked stays unwritten.
void WriteGlyphs(cGlyphSheet& sheet, const std::vector<PlacedGlyph>& placed)
{
    while (static_cast<int>(sheet.m_vPages.size()) < sheet.Pages())
        if (!AddPage(sheet))
            break;
    for (size_t page = 0; page < sheet.m_vPages.size(); ++page) {
        std::vector<PlacedGlyph> onPage;
        for (const PlacedGlyph& p : placed)
            if (p.lpGlyph->nPage == static_cast<int>(page))
                onPage.push_back(p);
        if (!onPage.empty())
            WritePage(sheet.m_vPages[page].get(), onPage);
    }
}

cGlyphSheet& SheetOf(cFont& font)
{
    if (!font.m_lpGlyphSheet)
        font.m_lpGlyphSheet.reset(new cGlyphSheet(kSheetPage, kSheetPage, font.m_dwColor, PaperColour()));
    return *font.m_lpGlyphSheet;
}

// A glyph that is on the sheet, ready to be copied.
bool IsReady(const cGlyphSheet::Glyph* g) { return g && g->bWritten; }

// Puts on the font's sheet the glyphs of `glyphs` that are not there yet or were not written:
// GDI renders them in one pass, they are placed (a glyph placed before keeps its place), and each
// page they are on is locked once. One that does not fit on a page, or whose page cannot be made
// or locked, is not ready and is rendered again the next time it is asked for.
void PrepareGlyphs(cFont& font, std::vector<RenderedGlyph>& glyphs)
{
    cGlyphSheet& sheet = SheetOf(font);
    glyphs.erase(std::remove_if(glyphs.begin(), glyphs.end(),
                                [&](const RenderedGlyph& r) { return IsReady(sheet.Find(r.bytes, r.nBytes)); }),
                 glyphs.end());
    if (glyphs.empty() || !RenderGlyphs(font, sheet.m_dwPaper, glyphs))
        return;
    std::vector<PlacedGlyph> placed;
    for (const RenderedGlyph& r : glyphs) {
        cGlyphSheet::Glyph* g = sheet.Find(r.bytes, r.nBytes);
        if (!g)
            g = sheet.Add(r.bytes, r.nBytes, r.glyph);
        if (!g)
            continue;
        if (g->w == 0)
            g->bWritten = true;
        else
            placed.push_back({g, &r.vTexels});
    }
    WriteGlyphs(sheet, placed);
}

// The bytes of the character that begins at glyph[i] of nBytes: 2 for a double-byte character.
int CharBytes(const char* glyph, int i, int nBytes)
{
    const bool bDouble = i + 1 < nBytes && IsSjisLead(static_cast<uint8_t>(glyph[i])) &&
                         IsSjisTrail(static_cast<uint8_t>(glyph[i + 1]));
    return bDouble ? 2 : 1;
}

// Adds the character of n bytes at p to the glyphs to render, once.
void AddGlyph(std::vector<RenderedGlyph>& glyphs, const char* p, int n)
{
    for (const RenderedGlyph& r : glyphs)
        if (r.nBytes == n && r.bytes[0] == p[0] && (n == 1 || r.bytes[1] == p[1]))
            return;
    RenderedGlyph r;
    r.bytes[0] = p[0];
    r.bytes[1] = n == 2 ? p[1] : 0;
    r.nBytes = n;
    glyphs.push_back(std::move(r));
}

// The characters of a text the line drawer draws from the sheet, each once: with a cell width
// those it does not leave blank or take from a letter picture, else every character of every line.
std::vector<RenderedGlyph> GlyphsOfText(const cFont& font, const char* text)
{
    std::vector<RenderedGlyph> glyphs;
    if (!font.m_nCellW) {
        for (const char* line = text; line;) {
            const char* end = std::strchr(line, '\n');
            const int n = std::min<int>(end ? static_cast<int>(end - line) : static_cast<int>(std::strlen(line)),
                                        GLYPH_LINE_BYTES);
            for (int i = 0; i < n; i += CharBytes(line, i, n))
                AddGlyph(glyphs, line + i, CharBytes(line, i, n));
            line = end ? end + 1 : nullptr;
        }
        return glyphs;
    }
    const bool bPictures = font.m_bLetter && DDHasPart(font.m_lpLetterSD);
    for (const GlyphPlace& g : LayOutGlyphs(text, font.m_nCellW, font.m_nCellH, bPictures)) {
        const char bytes[2] = {static_cast<char>(g.b0), static_cast<char>(g.b1)};
        if (g.kind == GLYPH_HALF || g.kind == GLYPH_FULL)
            AddGlyph(glyphs, bytes, g.kind == GLYPH_FULL ? 2 : 1);
    }
    return glyphs;
}

// The cache whose surface lpSurface is, or null.
cFastFont* CacheOf(cFont& font, const DDSURFACEDATA* lpSurface)
{
    for (cFastFont* cache : {font.m_lpFastFont_Half.get(), font.m_lpFastFont_FullAdd.get()})
        if (cache && &cache->m_SD == lpSurface)
            return cache;
    return nullptr;
}

} // namespace

void SetGlyphPageFault(int nFault) { g_nPageFault = nFault; }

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
    // A cache that was left with blank cells is filled again before text is drawn from it.
    if (!CacheOf(font, lpTarget))
        RestoreFont(font);
    std::vector<RenderedGlyph> glyphs = GlyphsOfText(font, text);
    PrepareGlyphs(font, glyphs);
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
    // side, each at the sum of the advances before it. DrawFontText put the glyphs of its text on
    // the sheet; one it did not is put there now.
    cGlyphSheet& sheet = SheetOf(font);
    std::vector<const cGlyphSheet::Glyph*> glyphs;
    SIZE extent = {0, 0};
    for (int i = 0; i < nBytes;) {
        const int n = CharBytes(glyph, i, nBytes);
        if (!IsReady(sheet.Find(glyph + i, n))) {
            std::vector<RenderedGlyph> missing;
            AddGlyph(missing, glyph + i, n);
            PrepareGlyphs(font, missing);
        }
        const cGlyphSheet::Glyph* g = sheet.Find(glyph + i, n);
        if (!IsReady(g)) {
            // A cache cell left blank is filled again at the next text.
            if (cFastFont* cache = CacheOf(font, lpSurface))
                cache->m_SD.bLost = 1;
            return;
        }
        glyphs.push_back(g);
        extent.cx += g->nExtentW;
        extent.cy = std::max<LONG>(extent.cy, g->nExtentH);
        i += n;
    }
    if (glyphs.empty())
        return;
    POINT pen = GlyphOrigin(font, x, y, nBytes, extent);
    for (const cGlyphSheet::Glyph* g : glyphs) {
        if (g->w > 0)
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

void cD3D9BackEnd::RestoreFont(cFont& font)
{
    // Each mark is cleared before the filling, which marks its cache again when it leaves a cell
    // blank.
    for (cFastFont* cache : {font.m_lpFastFont_Half.get(), font.m_lpFastFont_FullAdd.get()}) {
        if (!cache || !cache->m_SD.bLost)
            continue;
        cache->m_SD.bLost = 0;
        if (cache == font.m_lpFastFont_Half.get())
            font.FillHalfCache();
        else
            font.FillFullCache(1);
    }
}
