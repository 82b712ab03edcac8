// Fonts of the game with glyph caches, letter pictures and framed text windows: what every back
// end shares; the glyphs themselves are drawn by the live back end.
#include "game/platform/Font.h"

#include "base/ReportLog.h"
#include "game/platform/Blit.h"
#include "game/platform/Composite.h"
#include "game/platform/DisplayBoxes.h"
#include "game/platform/DrawBatch.h"
#include "game/platform/LostDevice.h"
#include "game/platform/SurfaceBackEnd.h"
#include "game/platform/Surfaces.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// Never destroyed: the game's global fonts are released while static objects are destroyed.
std::list<cFont*>& g_fonts = *new std::list<cFont*>;

// Create hands this and FontsRestore to the lost-device code as hooks. Both walk the list of
// created fonts, so a font that has been released is no longer reached.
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

} // namespace

std::list<cFont*>& FontList() { return g_fonts; }

cFastFont::cFastFont(int nKind, int nCellW, int nCellH, int nColumns, int nRows)
    : m_nKind(nKind), m_Index(nCellW, nCellH, nColumns, nRows)
{
}

cFastFont::~cFastFont() { DDReleaseSurface(&m_SD); }

// The surface holds the whole grid of cells: 16 columns and 16 rows of 8 x 16 cells need 128 x 256
// pixels. It must exist before the fill functions draw into it.
bool cFastFont::CreateSurface()
{
    return DDCreateSurface(&m_SD, m_Index.m_nColumns * m_Index.m_nCellW, m_Index.m_nRows * m_Index.m_nCellH, 1, 0,
                           DTMEMORYTYPE_VIDEO_RT, 0, 0);
}

bool cFastFont::Add(GlyphCode code) { return m_Index.Add(code); }

void cFastFont::DrawHalf(DDSURFACEDATA* lpTarget, int x, int y, uint8_t code)
{
    int cw = m_Index.m_nCellW, ch = m_Index.m_nCellH;
    // The code itself gives the cell, so no index lookup is needed. Code 65 lies in column 1, row
    // 4, which is (8, 64) with 8 x 16 cells. This holds only for a grid 16 columns wide, as Create
    // builds the half-width cache.
    DDBlt(lpTarget, x, y, cw, ch, &m_SD, code % 16 * cw, code / 16 * ch, 1);
}

// Searches the entries one by one. False means the character has no cell yet and nothing was
// drawn; DrawClipped then adds it or draws it directly.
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

namespace {

// Single-byte codes stay below 0x100; double-byte characters have a lead byte of 0x81 or more.
GlyphCode SheetCode(const char* glyph, int nBytes)
{
    const uint8_t b0 = static_cast<uint8_t>(glyph[0]);
    // The casts to uint8_t keep bytes of 0x80 and above from being sign-extended where char is
    // signed. The bytes 0x82 0xA0 give 0x82A0.
    return nBytes == 1 ? b0 : static_cast<GlyphCode>(b0 << 8 | static_cast<uint8_t>(glyph[1]));
}

} // namespace

cGlyphSheet::cGlyphSheet(int nPageWidth, int nPageHeight, DWORD dwInk, DWORD dwPaper)
    : m_dwInk(dwInk), m_dwPaper(dwPaper), m_Shelves(nPageWidth, nPageHeight)
{
}

cGlyphSheet::~cGlyphSheet()
{
    for (std::unique_ptr<DDSURFACEDATA>& page : m_vPages)
        DDReleaseSurface(page.get());
}

cGlyphSheet::Glyph* cGlyphSheet::Find(const char* glyph, int nBytes)
{
    auto it = m_Glyphs.find(SheetCode(glyph, nBytes));
    return it == m_Glyphs.end() ? nullptr : &it->second;
}

// Stores a copy of the rendered glyph with its place filled in, replacing an entry with the same
// code. A glyph of zero width takes no shelf room and is still recorded, so Find succeeds for it
// next time. Null means the shelves had no place, and the map is then unchanged.
cGlyphSheet::Glyph* cGlyphSheet::Add(const char* glyph, int nBytes, const Glyph& rendered)
{
    Glyph g = rendered;
    cGlyphShelves::Place place = {};
    if (g.w > 0 && !m_Shelves.Add(g.w, g.h, place))
        return nullptr;
    g.nPage = place.nPage;
    g.x = place.x;
    g.y = place.y;
    return &(m_Glyphs[SheetCode(glyph, nBytes)] = g);
}

cFont::~cFont() { Release(); }

void cFont::Release()
{
    // Leaving the list comes first, so the recovery hooks cannot reach a font whose objects are
    // going. Every back end is asked to release its objects, not just the live one. Calling
    // Release again finds nothing left in the list or the caches.
    g_fonts.remove(this);
    for (cSurfaceBackEnd* lpBackEnd : AllSurfaceBackEnds())
        lpBackEnd->ReleaseFontObjects(*this);
    m_lpFastFont_Half.reset();
    m_lpFastFont_FullAdd.reset();
    m_lpGlyphSheet.reset();
    DDReleaseSurface(&m_WorkSD);
}

// Can be called again on the same font: the work surface is kept, the list entry is not doubled,
// and the caches are rebuilt. False means a surface could not be created, and the program has then
// already been asked to close.
bool cFont::Create(const FONTDESC& desc, int bFastFont, DDSURFACEDATA* lpWindowSD, DDSURFACEDATA* lpLetterSD)
{
    cSurfaceBackEnd& backEnd = SurfaceBackEnd();
    std::snprintf(m_szFace, sizeof m_szFace, "%s", desc.szFace);
    m_nWidth = desc.nWidth;
    m_nHeight = desc.nHeight;
    m_nCellW = desc.nCellW;
    m_nCellH = desc.nCellH;
    m_nColorIndex = desc.nColorIndex;
    m_nFrameWidth = desc.nFrameWidth;
    m_nFrameColor = desc.nFrameColor;
    // Without a colour depth the palette entry is not converted, and m_dwColor keeps its earlier
    // value. The mask keeps the index within 0 to 255.
    if (g_DD.nBpp)
        m_dwColor = backEnd.FontColour(g_DD.palSource[m_nColorIndex & 0xFF]);
    m_lpWindowSD = lpWindowSD;
    m_lpLetterSD = lpLetterSD;
    m_bLetter = lpLetterSD != nullptr;
    backEnd.CreateFontObjects(*this);
    if (!DDHasPart(&m_WorkSD)) {
        if (!DDCreateSurface(&m_WorkSD, g_DD.nWidth, g_DD.nHeight, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0)) {
            ECLogWrite("DDCreateSurface Font::Work");
            DDPostClose();
            return false;
        }
        DDNameSurface(m_WorkSD.szSurfaceType, "Font::Work");
    }
    // Each successful pass takes a new number from the live back end's counter, so creating a font
    // again changes its id.
    m_nId = backEnd.FontCount()++;
    if (std::find(g_fonts.begin(), g_fonts.end(), this) == g_fonts.end())
        g_fonts.push_back(this);
    SetFontRecoveryHooks({FontsLost, FontsRestore});

    m_lpFastFont_Half.reset();
    m_lpFastFont_FullAdd.reset();
    m_bFastFont = 0;
    if (!bFastFont)
        return true;
    // The cache grids are sized from the cell, so a zero side would give them no area. The font
    // still counts as created and draws without caches.
    if (!m_nCellW || !m_nCellH) {
        ECLogWrite("※フォントクラスで文字間が未設定！");
        return true;
    }
    int nColumns = 0, nRows = 0;
    backEnd.FullCacheSize(m_nCellW, m_nCellH, nColumns, nRows);
    m_lpFastFont_Half.reset(new cFastFont(cFastFont::HALF, m_nCellW, m_nCellH, 16, 16));
    m_lpFastFont_FullAdd.reset(new cFastFont(cFastFont::FULL, m_nCellW, m_nCellH, nColumns, nRows));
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
    // Set only once both surfaces exist, so a failed creation leaves the font marked as having no
    // caches.
    m_bFastFont = 1;
    FillHalfCache();
    FillFullCache(0);
    return true;
}

// With a cell width the size follows from the cell grid. Otherwise the back end measures each
// line, the widest gives the width, and each line adds m_nCellH to the height.
TextExtent cFont::Measure(const char* text) const
{
    if (m_nCellW)
        return MeasureCellText(text, m_nCellW, m_nCellH);
    TextExtent extent = {0, 0};
    cSurfaceBackEnd& backEnd = SurfaceBackEnd();
    const char* line = text;
    while (line) {
        const char* end = std::strchr(line, '\n');
        int n = std::min<int>(end ? static_cast<int>(end - line) : static_cast<int>(std::strlen(line)), GLYPH_LINE_BYTES);
        // An empty line counts as 20 pixels wide, so empty text still measures 20 by one line. A
        // trailing line break adds such a line as well.
        int width = n > 0 ? backEnd.MeasureLine(*this, line, n) : 20;
        extent.nWidth = std::max<int>(extent.nWidth, width);
        extent.nHeight += m_nCellH;
        line = end ? end + 1 : nullptr;
    }
    return extent;
}

// Works with two destinations: glyphs drawn by the back end go to lpSurface and hdc at x, y, while
// cached cells are blitted to lpDest at dx, dy. When bLetters is set and the letter picture
// exists, letters laid out as pictures match neither branch below and stay undrawn here;
// DrawCached draws that kind.
void cFont::DrawClipped(DDSURFACEDATA* lpSurface, HDC hdc, int x, int y, const char* text, DDSURFACEDATA* lpDest,
                        int dx, int dy, bool bUseCaches, bool bLetters)
{
    cSurfaceBackEnd& backEnd = SurfaceBackEnd();
    DDBeginBatch(1);
    bool bOwnSprite = bUseCaches;
    // Without a cell width there is no grid to place characters on, so each line goes to the back
    // end whole. Empty lines draw nothing but still move the next line down.
    if (!m_nCellW) {
        int line = 0;
        for (const char* p = text; p;) {
            const char* end = std::strchr(p, '\n');
            int n = std::min<int>(end ? static_cast<int>(end - p) : static_cast<int>(std::strlen(p)), GLYPH_LINE_BYTES);
            if (n > 0)
                backEnd.DrawGlyph(*this, lpSurface, hdc, x - m_nCellW / 8, y + line * m_nCellH, p, n, bOwnSprite);
            ++line;
            p = end ? end + 1 : nullptr;
        }
        DDFlushBatch();
        return;
    }
    bool bPictures = bLetters && DDHasPart(m_lpLetterSD);
    // The cache pointers are not tested below, so bUseCaches may be set with an lpDest only on a
    // font whose caches were created.
    bool bCache = bUseCaches && lpDest;
    for (const GlyphPlace& g : LayOutGlyphs(text, m_nCellW, m_nCellH, bPictures)) {
        char glyph[2] = {static_cast<char>(g.b0), static_cast<char>(g.b1)};
        if (g.kind == GLYPH_HALF) {
            if (bCache)
                m_lpFastFont_Half->DrawHalf(lpDest, dx + g.x, dy + g.y, g.b0);
            else
                backEnd.DrawGlyph(*this, lpSurface, hdc, x + g.x, y + g.y, glyph, 1, bOwnSprite);
        } else if (g.kind == GLYPH_FULL) {
            GlyphCode code = static_cast<GlyphCode>(g.b0 << 8 | g.b1);
            if (!bCache) {
                backEnd.DrawGlyph(*this, lpSurface, hdc, x + g.x, y + g.y, glyph, 2, bOwnSprite);
            } else if (!m_lpFastFont_FullAdd->DrawFull(lpDest, dx + g.x, dy + g.y, code)) {
                // A missing character gets a cell, is rendered into it, and is then blitted like
                // the others, so later uses hit the cache. Once the index accepts no more, the
                // character is drawn directly each time.
                if (m_lpFastFont_FullAdd->Add(code)) {
                    backEnd.RenderFullCell(*this, m_lpFastFont_FullAdd->m_Index.m_vEntries.back());
                    m_lpFastFont_FullAdd->DrawFull(lpDest, dx + g.x, dy + g.y, code);
                } else {
                    backEnd.DrawGlyph(*this, lpSurface, hdc, x + g.x, y + g.y, glyph, 2, bOwnSprite);
                }
            }
        }
    }
    DDFlushBatch();
}

void cFont::DrawCached(DDSURFACEDATA* lpTarget, int x, int y, const char* text)
{
    if (!m_bLetter || !m_nCellW || !DDHasPart(m_lpLetterSD))
        return;
    DDBeginBatch(0);
    for (const GlyphPlace& g : LayOutGlyphs(text, m_nCellW, m_nCellH, true)) {
        // The pictures lie side by side in one row starting at 'a', so with 16-pixel cells 'c' is
        // taken from x = 32. Other glyph kinds are skipped but still hold their places in the
        // layout.
        if (g.kind == GLYPH_LETTER)
            DDBlt(lpTarget, x + g.x, y + g.y, m_nCellW, m_nCellH, m_lpLetterSD, m_nCellW * (g.b0 - 'a'), 0, 1);
    }
    DDFlushBatch();
}

void cFont::DrawText(DDSURFACEDATA* lpTarget, int x, int y, const char* text)
{
    if (lpTarget && text)
        SurfaceBackEnd().DrawFontText(*this, lpTarget, x, y, text);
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
    // The value 10000 asks for centring, which is measured on the window picture and not on the
    // target: with a picture 640 wide, a box of 200 starts at 320 - 100 = 220.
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
    // A zero size means fit to the text. It has to be settled before the centring below, which
    // uses it. The margin is added once, as space to the left of the text.
    if (nWidth == 0)
        nWidth = nMargin + extent.nWidth;
    if (nHeight == 0)
        nHeight = extent.nHeight;
    // DrawBox would centre the frame by itself, but the text needs the same resolved position. If
    // 10000 were passed on, the text would be drawn at 10000 + nMargin, away from its frame.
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

// Used to draw text into the cache surfaces themselves. The flags are cleared so that the drawing
// does not take glyphs from the cache being filled or swap letters for pictures, and they are put
// back afterwards.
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
    // The text has to break after every 16 codes, because DrawHalf computes a cell's position from
    // the code alone.
    DrawWithoutExtras(&m_lpFastFont_Half->m_SD, HalfCacheText().c_str());
}

void cFont::FillFullCache(int bRestore)
{
    if (!m_lpFastFont_FullAdd)
        return;
    cFastFont& cache = *m_lpFastFont_FullAdd;
    // On a restore the index is kept, so characters added during play are drawn again into the
    // cells they already have. A first fill adds the initial set until the cache is full.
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
        // The line breaks make the text follow the grid: with 4 columns, 10 entries give lines of
        // 4, 4 and 2. Each glyph then lands in its entry's cell, provided the entries are in row
        // order.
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
    // Finds the font's position in the list for the log line only. A font not in the list is
    // reported with the list's length.
    int i = 0;
    for (cFont* font : g_fonts) {
        if (font == this)
            break;
        ++i;
    }
    ECLogPrintf("Font i = %d", i);
    SurfaceBackEnd().FontLost(*this);
}

void cFont::Restore() { SurfaceBackEnd().RestoreFont(*this); }

int CreateFonts(cFont* lpFonts, const FONTDESC* lpDescs, int nCount, DDSURFACEDATA* lpSurfaceTable)
{
    for (int i = 0; i < nCount; ++i) {
        const FONTDESC& d = lpDescs[i];
        // Without a table the font gets neither picture: DrawBox then returns at once and
        // m_bLetter is 0. With one, both picture numbers must be valid indices into it.
        DDSURFACEDATA* window = lpSurfaceTable ? &lpSurfaceTable[d.nWindowPicture] : nullptr;
        DDSURFACEDATA* letter = lpSurfaceTable ? &lpSurfaceTable[d.nLetterPicture] : nullptr;
        lpFonts[i].Create(d, d.nFastFont, window, letter);
    }
    return 1;
}

int CreateDigitSurfaces(DDSURFACEDATA* lpSurfaces, const ImageDesc* lpImages, int nCount, const FONTDESC* lpDescs)
{
    for (int i = 0; i < nCount; ++i) {
        const ImageDesc& image = lpImages[i];
        // Ten cells in one row, one for each digit: a 12-pixel cell gives a width of 120. No
        // digits are drawn here, and the surface is marked lost.
        DDCreateSurface(&lpSurfaces[i], 10 * lpDescs[i].nCellW, lpDescs[i].nCellH, image.bColorKey, image.nDDMemType,
                        image.nMemType, 0, 0);
        lpSurfaces[i].bLost = 1;
    }
    return 1;
}

// With a font of the same cell size as the surface, digit d starts at d times the cell width: 7 is
// at x = 84 with 12-pixel cells. The fill first removes whatever the surface held.
void DrawDigits(DDSURFACEDATA* lpSurface, cFont& font)
{
    DDFillSurface(lpSurface, 0);
    font.DrawText(lpSurface, 0, 0, "0123456789");
}
