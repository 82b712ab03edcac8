// The DirectDraw 7 back end: the glyphs of a cFont. Cells of the glyph caches are blitted onto
// the target; GDI renders any other glyph once, onto the font's glyph sheet, from which it is
// blitted like any picture. So a text whose glyphs are cached or rendered takes no device context
// and leaves the work surface alone. Where copies cannot give the dots GDI draws (8 bits, glyphs
// whose boxes meet, paper that is not transparent, the caches being filled), the text's remaining
// glyphs go through the work surface as GDI draws them.
#include "game/platform/DD7BackEnd.h"

#include "game/platform/Blit.h"
#include "game/platform/GdiBitmap.h"
#include "game/platform/GlyphBoxes.h"
#include "game/platform/SurfaceLock.h"
#include "game/platform/Surfaces.h"

#include <algorithm>
#include <cstring>

namespace {

// Pages of the DirectDraw glyph sheets: one holds 256 glyphs of the 30-dot font.
constexpr int kDD7GlyphPage = 512;

long g_nTextGdiCalls = 0;

// A device context of a DirectDraw surface for text, counted; false when the surface gives none.
bool TakeTextDC(DDSURFACEDATA* lpSD, HDC& hdc)
{
    if (!lpSD->lpDD || !lpSD->lpDD->lpSurface)
        return false;
    DD7BeforeDeviceWrite(lpSD);
    ++g_nTextGdiCalls;
    return SUCCEEDED(lpSD->lpDD->lpSurface->GetDC(&hdc));
}

// Readies hdc to draw the font's text: the font, a transparent background, the text colour.
// Returns the font it replaced.
HGDIOBJ SelectTextFont(HDC hdc, const cFont& font)
{
    HGDIOBJ old = SelectObject(hdc, font.m_hFont);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, font.m_dwColor);
    return old;
}

// The bits of a pixel that DirectDraw compares with a colour key: not the fourth byte of 32 bits.
uint32_t KeyBits()
{
    const int nBytes = g_DD.nBpp / 8;
    return nBytes >= 3 ? 0xFFFFFFu : (1u << (8 * nBytes)) - 1;
}

// The colour key of the work surface when the paper it is cleared to (colour number 0) is that
// key, so that its keyed blit copies the dots GDI drew and nothing else; false otherwise.
bool PaperIsKey(cDirectDrawFormBackEnd& backEnd, DDSURFACEDATA& work, uint32_t& dwKey)
{
    DDCOLORKEY key = {};
    if (FAILED(work.lpDD->lpSurface->GetColorKey(DDCKEY_SRCBLT, &key)))
        return false;
    dwKey = key.dwColorSpaceLowValue & KeyBits();
    return ((backEnd.ColourOfNumber(0) ^ dwKey) & KeyBits()) == 0;
}

// Where TextOut puts a glyph run of nBytes bytes that the line drawer places at (x, y): centred in
// the cell by the run's box `extent`, else a single byte a little right of and above the cell's
// corner, anything longer at the corner.
POINT TextPen(const cFont& font, int x, int y, int nBytes, SIZE extent)
{
    if (font.m_bCenter)
        return {x + font.m_nCellW / 2 - extent.cx / 2, y + font.m_nCellH / 2 - extent.cy / 2};
    if (nBytes == 1)
        return {x + font.m_nCellW / 8, y + font.m_nCellH / 16 - 1};
    return {x, y};
}

void TextOutRun(const cFont& font, HDC hdc, int x, int y, const char* run, int nBytes)
{
    SIZE extent = {0, 0};
    if (font.m_bCenter)
        GetTextExtentPoint32A(hdc, run, nBytes, &extent);
    const POINT pen = TextPen(font, x, y, nBytes, extent);
    TextOutA(hdc, pen.x, pen.y, run, nBytes);
}

// Calls step(character, bytes) for each character of a glyph run as GDI reads Shift-JIS. False
// (after the characters before it) at a lead byte without its trail byte in a run of several
// bytes, which GDI may read another way.
template <typename Step>
bool ForEachCharacter(const char* run, int nBytes, Step step)
{
    for (int i = 0; i < nBytes;) {
        const bool bLead = IsSjisLead(static_cast<uint8_t>(run[i]));
        const bool bPair = bLead && i + 1 < nBytes && IsSjisTrail(static_cast<uint8_t>(run[i + 1]));
        if (bLead && !bPair && nBytes > 1)
            return false;
        const int n = bPair ? 2 : 1;
        if (!step(run + i, n))
            return false;
        i += n;
    }
    return true;
}

// The run's width and height as its characters on the sheet give them; false when one is not there.
bool SheetExtent(cGlyphSheet& sheet, const char* run, int nBytes, SIZE& extent)
{
    extent = {0, 0};
    return ForEachCharacter(run, nBytes, [&](const char* c, int n) {
        const cGlyphSheet::Glyph* g = sheet.Find(c, n);
        if (!g)
            return false;
        extent.cx += g->nExtentW;
        extent.cy = std::max<LONG>(extent.cy, g->nExtentH);
        return true;
    });
}

// The font's sheet of glyphs in its colour on this paper, begun anew when its glyphs were
// rendered in other colours.
cGlyphSheet& SheetFor(cFont& font, uint32_t dwPaper)
{
    const cGlyphSheet* sheet = font.m_lpGlyphSheet.get();
    if (!sheet || sheet->m_dwInk != font.m_dwColor || sheet->m_dwPaper != dwPaper)
        font.m_lpGlyphSheet.reset(new cGlyphSheet(kDD7GlyphPage, kDD7GlyphPage, font.m_dwColor, dwPaper));
    return *font.m_lpGlyphSheet;
}

// A new page keyed as the work surface is, so that its transparent dots are the same.
bool AddGlyphPage(cGlyphSheet& sheet, uint32_t dwKey)
{
    std::unique_ptr<DDSURFACEDATA> page(new DDSURFACEDATA);
    if (!DDCreateSurface(page.get(), kDD7GlyphPage, kDD7GlyphPage, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0)) {
        DDReleaseSurface(page.get());
        return false;
    }
    DDNameSurface(page->szSurfaceType, "Font::Glyphs");
    DDCOLORKEY key = {dwKey, dwKey};
    page->lpDD->lpSurface->SetColorKey(DDCKEY_SRCBLT, &key);
    sheet.m_vPages.push_back(std::move(page));
    return true;
}

// A character GDI drew on the work surface: its bytes, its slot, where TextOut put it (the pen)
// and its extent.
struct RenderedCharacter {
    std::string bytes;
    InkRect slot;
    POINT pen;
    SIZE extent;
};

// GDI draws as many of the characters as fit on the work surface, cleared to the paper, each in a
// slot with a margin of the font's height around its box, so that its ink stays inside the slot.
bool DrawCharacters(cFont& font, const std::vector<std::string>& characters, size_t first,
                    std::vector<RenderedCharacter>& drawn)
{
    DDSURFACEDATA& work = font.m_WorkSD;
    DDFillRect(&work, 0, 0, work.nWidth, work.nHeight, 0);
    HDC hdc = nullptr;
    if (!TakeTextDC(&work, hdc))
        return false;
    HGDIOBJ old = SelectTextFont(hdc, font);
    const int margin = std::max(font.m_nHeight, 1);
    cGlyphShelves slots(work.nWidth, work.nHeight);
    for (size_t i = first; i < characters.size(); ++i) {
        const std::string& c = characters[i];
        SIZE extent = {0, 0};
        GetTextExtentPoint32A(hdc, c.data(), static_cast<int>(c.size()), &extent);
        const int w = extent.cx + 2 * margin, h = extent.cy + 2 * margin;
        cGlyphShelves::Place place = {};
        if (!slots.Add(w, h, place) || place.nPage > 0)
            break;
        const POINT pen = {place.x + margin, place.y + margin};
        TextOutA(hdc, pen.x, pen.y, c.data(), static_cast<int>(c.size()));
        drawn.push_back({c, {place.x, place.y, w, h}, pen, extent});
    }
    SelectObject(hdc, old);
    work.lpDD->lpSurface->ReleaseDC(hdc);
    return !drawn.empty();
}

// A glyph added to the sheet and the box of its ink on the work surface.
using InkCopy = std::pair<const cGlyphSheet::Glyph*, InkRect>;

// Adds each drawn character to the sheet with the box of its ink: the dots of its slot that the
// work surface's keyed blit would copy. The inked ones are to be copied onto their pages.
bool AddDrawnGlyphs(cGlyphSheet& sheet, const cSurfaceLock& work, uint32_t dwKey,
                    const std::vector<RenderedCharacter>& drawn, std::vector<InkCopy>& copies)
{
    for (const RenderedCharacter& r : drawn) {
        const InkRect ink = FindInk(work.View(), r.slot.x, r.slot.y, r.slot.w, r.slot.h, dwKey, KeyBits());
        cGlyphSheet::Glyph rendered;
        rendered.w = ink.w;
        rendered.h = ink.h;
        rendered.nInkLeft = ink.x - r.pen.x;
        rendered.nInkTop = ink.y - r.pen.y;
        rendered.nExtentW = r.extent.cx;
        rendered.nExtentH = r.extent.cy;
        const cGlyphSheet::Glyph* g = sheet.Add(r.bytes.data(), static_cast<int>(r.bytes.size()), rendered);
        if (!g)
            return false;
        if (g->w > 0)
            copies.push_back({g, ink});
    }
    return true;
}

// Copies the inked boxes onto their pages byte for byte (a device blit may convert the dots),
// each page that receives some locked once.
bool WriteGlyphPages(cGlyphSheet& sheet, const cSurfaceLock& work, uint32_t dwKey, const std::vector<InkCopy>& copies)
{
    while (static_cast<int>(sheet.m_vPages.size()) < sheet.Pages())
        if (!AddGlyphPage(sheet, dwKey))
            return false;
    for (int nPage = 0; nPage < sheet.Pages(); ++nPage) {
        const auto onPage = [nPage](const InkCopy& copy) { return copy.first->nPage == nPage; };
        if (std::none_of(copies.begin(), copies.end(), onPage))
            continue;
        cSurfaceLock page;
        if (!page.Lock(sheet.m_vPages[nPage].get(), g_DD.nBpp))
            return false;
        for (const InkCopy& copy : copies) {
            if (!onPage(copy))
                continue;
            const cGlyphSheet::Glyph& g = *copy.first;
            for (int j = 0; j < g.h; ++j)
                std::memcpy(page.PixelAt(g.x, g.y + j), work.PixelAt(copy.second.x, copy.second.y + j),
                            static_cast<size_t>(g.w) * work.m_nBytes);
        }
    }
    return true;
}

// The drawn characters as glyphs of the sheet, their ink read from the work surface.
bool TakeGlyphs(cFont& font, cGlyphSheet& sheet, uint32_t dwKey, const std::vector<RenderedCharacter>& drawn)
{
    cSurfaceLock work;
    std::vector<InkCopy> copies;
    return work.Lock(&font.m_WorkSD, g_DD.nBpp, true) && AddDrawnGlyphs(sheet, work, dwKey, drawn, copies) &&
           WriteGlyphPages(sheet, work, dwKey, copies);
}

// Renders the characters onto the sheet, as many at a time as the work surface holds.
bool RenderCharacters(cFont& font, cGlyphSheet& sheet, uint32_t dwKey, const std::vector<std::string>& characters)
{
    for (size_t first = 0; first < characters.size();) {
        std::vector<RenderedCharacter> drawn;
        if (!DrawCharacters(font, characters, first, drawn) || !TakeGlyphs(font, sheet, dwKey, drawn))
            return false;
        first += drawn.size();
    }
    return true;
}

// The characters of the runs not yet on the sheet, each once; false when a run cannot be read
// character by character as GDI reads it.
bool MissingCharacters(cGlyphSheet& sheet, const std::vector<DD7GlyphRun>& runs,
                       std::vector<std::string>& missing)
{
    const auto note = [&](const char* c, int n) {
        const std::string bytes(c, n);
        if (!sheet.Find(c, n) && std::find(missing.begin(), missing.end(), bytes) == missing.end())
            missing.push_back(bytes);
        return true;
    };
    for (const DD7GlyphRun& run : runs)
        if (!ForEachCharacter(run.bytes.data(), static_cast<int>(run.bytes.size()), note))
            return false;
    return true;
}

// The inked boxes of the runs' characters, all on the sheet, where TextOut would put them on the
// work surface: each run from its pen, each character at the advances before it.
std::vector<GlyphBox> SheetBoxes(const cFont& font, cGlyphSheet& sheet, const std::vector<DD7GlyphRun>& runs)
{
    std::vector<GlyphBox> boxes;
    for (const DD7GlyphRun& run : runs) {
        const int nBytes = static_cast<int>(run.bytes.size());
        SIZE extent = {0, 0};
        SheetExtent(sheet, run.bytes.data(), nBytes, extent);
        POINT pen = TextPen(font, run.x, run.y, nBytes, extent);
        ForEachCharacter(run.bytes.data(), nBytes, [&](const char* c, int n) {
            const cGlyphSheet::Glyph& g = *sheet.Find(c, n);
            if (g.w > 0)
                boxes.push_back({pen.x + g.nInkLeft, pen.y + g.nInkTop, g.w, g.h, g.nPage, g.x, g.y});
            pen.x += g.nExtentW;
            return true;
        });
    }
    return boxes;
}

// Whether the text fills one of the font's caches: that happens once, all of a cache's glyphs in
// one pass of GDI, which a sheet would only copy again.
bool FillsCache(const cFont& font, const DDSURFACEDATA* lpTarget)
{
    return (font.m_lpFastFont_Half && lpTarget == &font.m_lpFastFont_Half->m_SD) ||
           (font.m_lpFastFont_FullAdd && lpTarget == &font.m_lpFastFont_FullAdd->m_SD);
}

bool RestoreIfLost(DDSURFACEDATA& sd)
{
    if (!sd.lpDD || !sd.lpDD->lpSurface)
        return false;
    if (sd.lpDD->lpSurface->IsLost() == DDERR_SURFACELOST)
        sd.lpDD->lpSurface->Restore();
    return true;
}

} // namespace

long DD7TextGdiCalls() { return g_nTextGdiCalls; }

void cDD7BackEnd::CreateFontObjects(cFont& font)
{
    ReleaseFontObjects(font);
    font.m_hFont = CreateGdiFont(font.m_szFace, font.m_nHeight, font.m_nWidth);
}

void cDD7BackEnd::ReleaseFontObjects(cFont& font)
{
    font.m_lpGlyphSheet.reset();
    if (font.m_hFont)
        DeleteObject(font.m_hFont);
    font.m_hFont = nullptr;
}

void cDD7BackEnd::DrawFontText(cFont& font, DDSURFACEDATA* lpTarget, int x, int y, const char* text)
{
    if (!HasSurface(font.m_WorkSD))
        return;
    const TextExtent extent = font.Measure(text);
    m_vTextGlyphs.clear();
    // Cells of the caches go onto the target now; the glyphs left to GDI are gathered, to come
    // over them as the work surface's blit would bring them.
    font.DrawClipped(&font.m_WorkSD, nullptr, 0, 0, text, lpTarget, x, y, font.UseCaches(), font.m_bLetter != 0);
    uint32_t dwKey = 0;
    const bool bClearPaper = PaperIsKey(*this, font.m_WorkSD, dwKey);
    const bool bDrawn = bClearPaper && (m_vTextGlyphs.empty() || BlitFromSheet(font, lpTarget, x, y, extent, dwKey));
    if (bDrawn || DrawOnWorkSurface(font, lpTarget, x, y, extent))
        font.DrawCached(lpTarget, x, y, text);
}

bool cDD7BackEnd::BlitFromSheet(cFont& font, DDSURFACEDATA* lpTarget, int x, int y, const TextExtent& extent,
                                uint32_t dwKey)
{
    // At 8 bits GDI picks the text colour's index from the palette the device shows at the time.
    if (g_DD.nBpp <= 8 || FillsCache(font, lpTarget))
        return false;
    cGlyphSheet& sheet = SheetFor(font, dwKey);
    std::vector<std::string> missing;
    if (!MissingCharacters(sheet, m_vTextGlyphs, missing))
        return false;
    if (!RenderCharacters(font, sheet, dwKey, missing)) {
        font.m_lpGlyphSheet.reset(); // it may hold glyphs whose dots never reached their page
        return false;
    }
    std::vector<GlyphBox> boxes = SheetBoxes(font, sheet, m_vTextGlyphs);
    DDSURFACEDATA& work = font.m_WorkSD;
    if (!CutGlyphBoxes(boxes, std::min(extent.nWidth, work.nWidth), std::min(extent.nHeight, work.nHeight)))
        return false;
    for (const GlyphBox& box : boxes)
        DDBlt(lpTarget, x + box.x, y + box.y, box.w, box.h, sheet.m_vPages[box.nPage].get(), box.sx, box.sy, 1);
    return true;
}

bool cDD7BackEnd::DrawOnWorkSurface(cFont& font, DDSURFACEDATA* lpTarget, int x, int y, const TextExtent& extent)
{
    DDSURFACEDATA& work = font.m_WorkSD;
    DDFillRect(&work, 0, 0, extent.nWidth, extent.nHeight, 0);
    if (!m_vTextGlyphs.empty()) {
        HDC hdc = nullptr;
        if (!TakeTextDC(&work, hdc))
            return false;
        HGDIOBJ old = SelectTextFont(hdc, font);
        for (const DD7GlyphRun& run : m_vTextGlyphs)
            TextOutRun(font, hdc, run.x, run.y, run.bytes.data(), static_cast<int>(run.bytes.size()));
        SelectObject(hdc, old);
        work.lpDD->lpSurface->ReleaseDC(hdc);
    }
    DDBlt(lpTarget, x, y, extent.nWidth, extent.nHeight, &work, 0, 0, 1);
    return true;
}

void cDD7BackEnd::DrawGlyph(cFont& font, DDSURFACEDATA*, HDC hdc, int x, int y, const char* glyph, int nBytes, bool)
{
    if (hdc)
        TextOutRun(font, hdc, x, y, glyph, nBytes);
    else
        m_vTextGlyphs.push_back({x, y, std::string(glyph, nBytes)});
}

void cDD7BackEnd::RenderFullCell(cFont& font, const cGlyphIndex::Entry& entry)
{
    DDSURFACEDATA* cache = &font.m_lpFastFont_FullAdd->m_SD;
    char glyph[2] = {static_cast<char>(entry.code >> 8), static_cast<char>(entry.code & 0xFF)};
    HDC hdc = nullptr;
    if (!TakeTextDC(cache, hdc))
        return;
    int nIndex = font.m_nColorIndex & 0xFF;
    bool bPalette = g_DD.nBpp == 8;
    if (bPalette)
        SetDevicePalette(nIndex, 1, &g_DD.palSource[nIndex]);
    HGDIOBJ old = SelectTextFont(hdc, font);
    TextOutRun(font, hdc, entry.x, entry.y, glyph, 2);
    SelectObject(hdc, old);
    cache->lpDD->lpSurface->ReleaseDC(hdc);
    if (bPalette)
        SetDevicePalette(nIndex, 1, &g_DD.palDisplay[nIndex]);
}

int cDD7BackEnd::MeasureLine(const cFont& font, const char* line, int nBytes)
{
    SIZE extent = {0, 0};
    if (font.m_lpGlyphSheet && SheetExtent(*font.m_lpGlyphSheet, line, nBytes, extent))
        return extent.cx;
    ++g_nTextGdiCalls;
    return GdiTextWidth(font.m_hFont, line, nBytes);
}

void cDD7BackEnd::RestoreFont(cFont& font)
{
    // The sheet's pages lost their dots with the device's surfaces: its glyphs are rendered anew.
    font.m_lpGlyphSheet.reset();
    RestoreIfLost(font.m_WorkSD);
    if (font.m_lpFastFont_Half && RestoreIfLost(font.m_lpFastFont_Half->m_SD))
        font.FillHalfCache();
    if (font.m_lpFastFont_FullAdd && RestoreIfLost(font.m_lpFastFont_FullAdd->m_SD))
        font.FillFullCache(1);
}
