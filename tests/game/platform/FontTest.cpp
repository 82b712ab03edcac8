// Glyph-cache fonts on every back end: cache cells, the first new glyph, letter pictures, window
// measurement; glyph ink where the back end has a rasterizer (the memory back end has none);
// restore after a lost device; a screenshot of text per back end; Direct3D text dot for dot and
// colour for colour as DirectDraw draws it, without locking the surface it draws on.
#include "tests/game/platform/DisplayFixture.h"

#include "game/platform/Bitmaps.h"
#include "game/platform/Blit.h"
#include "game/platform/Font.h"
#include "game/platform/LostDevice.h"

#include <doctest/doctest.h>

#include <cstdio>

namespace {

FONTDESC Desc(int nCell, int nHeight)
{
    FONTDESC d = {};
    std::snprintf(d.szFace, sizeof d.szFace, "%s", "ＭＳ ゴシック");
    d.nHeight = nHeight;
    d.nCellW = d.nCellH = nCell;
    d.nColorIndex = 241;
    d.nFrameWidth = 1;
    d.nFrameColor = 240;
    return d;
}

void SetUpColours()
{
    g_DD.palSource[241] = {255, 255, 255, 0};
    g_DD.palSource[240] = {0, 255, 0, 0};
    g_DD.palSource[0] = {255, 0, 255, 0};
    g_DD.palSource[5] = {0x20, 0x20, 0x40, 0};
    DDSetTransmit(255, 0, 255);
}

// Pixels of a 32-bit cell that are not transparent (alpha under Direct3D, the key elsewhere).
int InkIn(DDSURFACEDATA* lpSD, int x, int y, int w, int h)
{
    cSurfaceLock lock;
    if (!lock.Lock(lpSD, g_DD.nBpp))
        return -1;
    int ink = 0;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) {
            const BYTE* p = lock.PixelAt(i, j);
            uint32_t colour = static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16);
            ink += DDIsD3D() ? p[3] != 0 : colour != (g_DD.dwColorKey & 0xFFFFFF);
        }
    return ink;
}

int InkOnBack(int x, int y, int w, int h, uint32_t background)
{
    cSurfaceLock lock;
    if (!lock.Lock(&BackBuffer, g_DD.nBpp))
        return -1;
    int ink = 0;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) {
            const BYTE* p = lock.PixelAt(i, j);
            ink += static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16) != background;
        }
    return ink;
}

// Ink is expected where the back end rasterizes glyphs; the memory back end draws none.
void CheckInk(TestBackEnd kind, int ink)
{
    if (kind == TestBackEnd::Memory)
        CHECK(ink == 0);
    else
        CHECK(ink > 0);
}

void GlyphCachesOn(TestBackEnd kind, DisplayTest&)
{
    SetUpColours();
    cFont font;
    REQUIRE(font.Create(Desc(10, 9), 1, nullptr, nullptr));
    REQUIRE(font.m_lpFastFont_Half);
    REQUIRE(font.m_lpFastFont_FullAdd);
    DDSURFACEDATA* half = &font.m_lpFastFont_Half->m_SD;
    CHECK(half->nWidth == 160);
    CheckInk(kind, InkIn(half, 1 * 10, 4 * 10, 10, 10));  // 'A': column 1, row 4
    CheckInk(kind, InkIn(half, 1 * 10, 11 * 10, 10, 10)); // half-width katakana 0xB1: row 11
    CHECK(InkIn(half, 0, 2 * 10, 10, 10) == 0);           // the space stays empty

    cFastFont& full = *font.m_lpFastFont_FullAdd;
    CHECK(full.m_Index.m_nColumns == 32);
    CHECK(full.m_Index.m_nRows == (kind == TestBackEnd::D3D9 ? 32 : 30));
    CHECK(full.m_Index.m_nUsed == 256);
    CheckInk(kind, InkIn(&full.m_SD, 0, 0, 10, 10)); // "０"
    DDFillRectRGB(&BackBuffer, 0, 0, 640, 480, 0xFF202040);
    font.DrawText(&BackBuffer, 20, 20, "漢A");
    REQUIRE(full.m_Index.m_nUsed == 257);
    const cGlyphIndex::Entry& added = full.m_Index.m_vEntries.back();
    CHECK(added.nCell == 256);
    CHECK((added.x == 0 && added.y == 80));
    CheckInk(kind, InkIn(&full.m_SD, 0, 80, 10, 10));
    CheckInk(kind, InkOnBack(20, 20, 10, 10, 0x202040)); // the new glyph on screen
    CheckInk(kind, InkOnBack(30, 20, 10, 10, 0x202040)); // 'A' from the half-width cache
    font.DrawText(&BackBuffer, 20, 40, "漢");
    CHECK(full.m_Index.m_nUsed == 257); // found in the cache the second time
}

void LetterPicturesOn(TestBackEnd kind, DisplayTest&)
{
    SetUpColours();
    WriteBmp24("letters.bmp", 26 * 16, 16, [](int x, int) { return x % 16 < 2 ? 0xFF00FFu : 0xFFAA00u; });
    DDSURFACEDATA letters;
    REQUIRE(DDCreateSurfaceFromFile(&letters, "letters.bmp", 1, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
    cFont font;
    REQUIRE(font.Create(Desc(16, 16), 1, nullptr, &letters));
    DDFillRectRGB(&BackBuffer, 0, 0, 640, 480, 0xFF202040);
    font.DrawText(&BackBuffer, 100, 100, "ab\nab");
    CHECK((ReadPixel(&BackBuffer, 100 + 8, 100 + 8) & 0xFFFFFF) == 0xFFAA00);
    CHECK((ReadPixel(&BackBuffer, 116 + 8, 116 + 8) & 0xFFFFFF) == 0xFFAA00);
    CHECK((ReadPixel(&BackBuffer, 100, 100) & 0xFFFFFF) == 0x202040); // the picture's own transparent frame

    cFont plain;
    REQUIRE(plain.Create(Desc(16, 16), 1, nullptr, nullptr));
    plain.DrawText(&BackBuffer, 200, 100, "ab");
    CheckInk(kind, InkOnBack(200, 100, 32, 16, 0x202040));
    CHECK((ReadPixel(&BackBuffer, 200 + 8, 100 + 8) & 0xFFFFFF) != 0xFFAA00);
    DDReleaseSurface(&letters);
}

void TextWindowsOn(TestBackEnd kind, DisplayTest&)
{
    SetUpColours();
    DDSURFACEDATA window;
    REQUIRE(DDCreateSurface(&window, 200, 100, 0, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
    DDFillSurfaceRGB(&window, 0xFF000080);
    cFont font;
    REQUIRE(font.Create(Desc(16, 16), 0, &window, nullptr));
    DDFillRectRGB(&BackBuffer, 0, 0, 640, 480, 0xFF202040);
    font.DrawTextWindow(&BackBuffer, 300, 300, 0, 0, "ABC", 8);
    CHECK((ReadPixel(&BackBuffer, 300 + 55, 305) & 0xFFFFFF) == 0x000080); // box width 8 + 48
    CHECK((ReadPixel(&BackBuffer, 300 + 56, 305) & 0xFFFFFF) == 0x00FF00); // the frame right of it
    CHECK((ReadPixel(&BackBuffer, 300 + 57, 305) & 0xFFFFFF) == 0x202040);
    CheckInk(kind, InkOnBack(308, 300, 48, 16, 0x000080));

    font.DrawBox(&BackBuffer, 10000, 10000, 40, 20);
    CHECK((ReadPixel(&BackBuffer, 80, 40) & 0xFFFFFF) == 0x000080); // (100 - 20, 50 - 10)
    CHECK((ReadPixel(&BackBuffer, 79, 40) & 0xFFFFFF) == 0x00FF00);

    std::string longText(2000, 'W');
    font.DrawTextF(&BackBuffer, 0, 400, "%s", longText.c_str());        // cut at 255 characters
    font.DrawTextWindowF(&BackBuffer, 0, 420, 0, 0, "%s%%", longText.c_str()); // cut at 511
    SaveScreenshot("font", kind);
    DDReleaseSurface(&window);
}

void GdiFormFontsOn(TestBackEnd kind, DisplayTest&)
{
    SetUpColours();
    cFont font;
    REQUIRE(font.Create(Desc(16, 16), 1, nullptr, nullptr));
    CHECK(font.m_dwColor == 0xFFFFFF); // red | green << 8 | blue << 16
    CHECK(font.m_lpFastFont_FullAdd->m_Index.m_nColumns == 32);
    CHECK(font.m_lpFastFont_FullAdd->m_Index.m_nRows == 30);
    CheckInk(kind, InkIn(&font.m_lpFastFont_Half->m_SD, 16, 64, 16, 16));
    DDFillRectRGB(&BackBuffer, 0, 0, 640, 480, 0x202040);
    font.DrawText(&BackBuffer, 20, 20, "Aあ漢");
    CheckInk(kind, InkOnBack(20, 20, 16, 16, 0x202040));
    CheckInk(kind, InkOnBack(36, 20, 16, 16, 0x202040));
    CheckInk(kind, InkOnBack(52, 20, 16, 16, 0x202040));
    cFont direct;
    REQUIRE(direct.Create(Desc(16, 16), 0, nullptr, nullptr));
    direct.DrawText(&BackBuffer, 20, 60, "Aあ");
    CheckInk(kind, InkOnBack(20, 60, 32, 16, 0x202040));
    CHECK(DDRestore()); // nothing lost
}

} // namespace

TEST_CASE("glyph caches: half-width rows, the full-width set, the first new glyph in cell 256")
{
    OnEachStartedBackEnd(DrawingBackEnds(), GlyphCachesOn);
}

TEST_CASE("letter pictures replace a-z, one cell height per line; without one they are glyphs")
{
    OnEachStartedBackEnd(DrawingBackEnds(), LetterPicturesOn);
}

TEST_CASE("text windows: measured width, centring on the window picture, bounded formatting")
{
    OnEachStartedBackEnd(DrawingBackEnds(), TextWindowsOn);
}

TEST_CASE("fonts of the DirectDraw forms: GDI colour value, caches of screen size, text without caches")
{
    OnEachStartedBackEnd(DirectDrawFormBackEnds(), GdiFormFontsOn);
}

TEST_CASE("memory back end: a font without a cell width measures half-width cells")
{
    DisplayTest t;
    REQUIRE(t.Start(TestBackEnd::Memory));
    FONTDESC d = Desc(0, 16);
    d.nCellH = 16;
    cFont font;
    REQUIRE(font.Create(d, 0, nullptr, nullptr));
    TextExtent extent = font.Measure("ABCD\nAB\n");
    CHECK(extent.nWidth == 32);
    CHECK(extent.nHeight == 48);
}

#ifdef _WIN32
TEST_CASE("Direct3D glyph caches and glyphs drawn without them are drawn again the same after a lost device")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    SetUpColours();
    cFont font;
    REQUIRE(font.Create(Desc(10, 9), 1, nullptr, nullptr));
    font.DrawText(&BackBuffer, 20, 20, "漢A");
    cFont large;
    REQUIRE(large.Create(Desc(32, 30), 0, nullptr, nullptr));
    const auto label = [&large] {
        DDFillRectRGB(&BackBuffer, 0, 0, 640, 480, 0xFF202040);
        large.DrawText(&BackBuffer, 16, 16, "はじめから");
        return SurfaceRGB(&BackBuffer, 640, 64);
    };
    const std::vector<uint8_t> before = label();
    DDSURFACEDATA* half = &font.m_lpFastFont_Half->m_SD;
    cFastFont& full = *font.m_lpFastFont_FullAdd;
    SetCooperativeLevelProbe([] { return D3DERR_DEVICENOTRESET; });
    REQUIRE(DDRestoreSurface() == 1);
    SetCooperativeLevelProbe(nullptr);
    CHECK(half->bLost == 0);
    CHECK(InkIn(half, 1 * 10, 4 * 10, 10, 10) > 0);
    CHECK(InkIn(&full.m_SD, 0, 80, 10, 10) > 0); // same characters in the same cells
    CHECK(label() == before);                     // the glyphs rendered anew after the reset cleared them
}
#endif

#ifdef _WIN32
namespace {

// A label drawn white on black at (16, 16) on a back end, as rows of '#' (lit) and '.' dots over
// its cells and a 4-dot border; empty when the back end does not open here (reported).
std::string LabelDots(TestBackEnd kind, const char* text, int bFastFont, int bCenter)
{
    DisplayTest t;
    if (!t.Start(kind))
        return "";
    SetUpColours();
    cFont font;
    REQUIRE(font.Create(Desc(16, 16), bFastFont, nullptr, nullptr));
    font.m_bCenter = bCenter;
    DDFillRectRGB(&BackBuffer, 0, 0, 640, 480, 0xFF000000);
    font.DrawText(&BackBuffer, 16, 16, text);
    const int width = font.Measure(text).nWidth;
    const std::vector<uint8_t> rgb = SurfaceRGB(&BackBuffer, 640, 480);
    std::string dots;
    for (int y = 12; y < 16 + 16 + 4; ++y) {
        for (int x = 12; x < 16 + width + 4; ++x) {
            const uint8_t* dot = &rgb[(static_cast<size_t>(y) * 640 + x) * 3];
            dots += dot[0] | dot[1] | dot[2] ? '#' : '.';
        }
        dots += '\n';
    }
    return dots;
}

} // namespace

TEST_CASE("Direct3D draws a label with the dots DirectDraw draws, in the same place")
{
    struct Case {
        const char* name;
        int bFastFont, bCenter;
    };
    const Case cases[] = {
        {"from the glyph caches", 1, 0},
        {"without caches", 0, 0},
        {"centred in their cells", 1, 1},
    };
    for (const Case& c : cases) {
        INFO(std::string(c.name));
        const std::string text = "lbH残りＨＰ";
        const std::string directDraw = LabelDots(TestBackEnd::DD7, text.c_str(), c.bFastFont, c.bCenter);
        const std::string direct3D = LabelDots(TestBackEnd::D3D9, text.c_str(), c.bFastFont, c.bCenter);
        if (directDraw.empty() || direct3D.empty())
            continue; // reported by the display's start
        CHECK(directDraw.find('#') != std::string::npos);
        CHECK(direct3D == directDraw);
    }
}
#endif

#ifdef _WIN32
namespace {

struct LabelFont {
    int nCell, nHeight; // cell width 0: a font measured and drawn line by line
    int bFastFont, bCenter;
};

// The dots (0xRRGGBB) of a label drawn on black at (16, 16) on a back end, over its cells and a
// 4-dot border, row by row; width 0 when the back end does not open here (reported).
struct LabelImage {
    int nWidth = 0, nHeight = 0;
    std::vector<uint32_t> vDots;
};

LabelImage LabelColours(TestBackEnd kind, const LabelFont& f, const char* text)
{
    DisplayTest t;
    LabelImage image;
    if (!t.Start(kind))
        return image;
    SetUpColours();
    FONTDESC desc = Desc(f.nCell, f.nHeight);
    desc.nCellH = f.nCell ? f.nCell : f.nHeight;
    cFont font;
    REQUIRE(font.Create(desc, f.bFastFont, nullptr, nullptr));
    font.m_bCenter = f.bCenter;
    DDFillRectRGB(&BackBuffer, 0, 0, 640, 480, 0xFF000000);
    font.DrawText(&BackBuffer, 16, 16, text);
    const TextExtent extent = font.Measure(text);
    image.nWidth = extent.nWidth + 8;
    image.nHeight = extent.nHeight + 8;
    const std::vector<uint8_t> rgb = SurfaceRGB(&BackBuffer, 640, 480);
    for (int y = 12; y < 12 + image.nHeight; ++y)
        for (int x = 12; x < 12 + image.nWidth; ++x) {
            const uint8_t* dot = &rgb[(static_cast<size_t>(y) * 640 + x) * 3];
            image.vDots.push_back(static_cast<uint32_t>(dot[0] << 16 | dot[1] << 8 | dot[2]));
        }
    return image;
}

// Dots drawn neither in the background's black nor in the full text colour: GDI's smoothed edges.
int SmoothedDots(const LabelImage& image)
{
    int n = 0;
    for (uint32_t dot : image.vDots)
        n += dot != 0 && dot != 0xFFFFFF;
    return n;
}

} // namespace

TEST_CASE("Direct3D draws every dot of a label in the colour DirectDraw draws it, smoothed edges included")
{
    struct Case {
        const char* name;
        LabelFont font;
        const char* text;
        bool bSmoothed; // a size at which GDI smooths the face's edges
    };
    const Case cases[] = {
        {"the title menu's 30-dot font", {32, 30, 0, 0}, "はじめからＳＴＡＲＴ", true},
        {"the 30-dot font centred in its cells", {32, 30, 0, 1}, "つづきから", true},
        {"the 16-dot font without caches", {16, 16, 0, 0}, "lbH残りＨＰ", false},
        {"the 10-dot font from its caches", {10, 9, 1, 0}, "残りＨＰ 120 漢", false},
        {"a font without a cell width, line by line", {0, 30, 0, 0}, "Ab残り\nHP", true},
    };
    for (const Case& c : cases) {
        INFO(std::string(c.name));
        const LabelImage directDraw = LabelColours(TestBackEnd::DD7, c.font, c.text);
        const LabelImage direct3D = LabelColours(TestBackEnd::D3D9, c.font, c.text);
        if (!directDraw.nWidth || !direct3D.nWidth)
            continue; // reported by the display's start
        REQUIRE(direct3D.vDots.size() == directDraw.vDots.size());
        if (c.bSmoothed && !CanRunHere(SmoothedDots(directDraw) > 0, "GDI does not smooth this face at 30 dots here"))
            continue;
        int nDiffer = 0, nFirst = -1;
        for (size_t i = 0; i < directDraw.vDots.size(); ++i) {
            if (direct3D.vDots[i] == directDraw.vDots[i])
                continue;
            if (nFirst < 0)
                nFirst = static_cast<int>(i);
            ++nDiffer;
        }
        INFO("first differing dot: (" << nFirst % directDraw.nWidth << ", " << nFirst / directDraw.nWidth
                                      << ") of the label's box, " << directDraw.vDots.size() << " dots");
        CHECK(nDiffer == 0);
    }
}

TEST_CASE("Direct3D text locks neither the back buffer nor the work surface, and drawn again locks nothing")
{
    struct Case {
        const char* name;
        int nCell, nHeight, bFastFont;
        const char* text;
    };
    const Case cases[] = {
        {"the status bar's 10-dot font without caches", 10, 9, 0, "残りＨＰ 120"},
        {"the 16-dot font without caches", 16, 16, 0, "lbH残りＨＰ"},
        {"the title menu's 30-dot font", 32, 30, 0, "はじめから"},
        {"a new glyph of a font with caches", 10, 9, 1, "漢A"},
    };
    for (const Case& c : cases) {
        INFO(std::string(c.name));
        DisplayTest t;
        REQUIRE(t.Init(1));
        SetUpColours();
        cFont font;
        REQUIRE(font.Create(Desc(c.nCell, c.nHeight), c.bFastFont, nullptr, nullptr));
        DDFillRectRGB(&BackBuffer, 0, 0, 640, 480, 0xFF202040);
        const int backLocks = BackBuffer.lpDT->nLocks, workLocks = font.m_WorkSD.lpDT->nLocks;
        font.DrawText(&BackBuffer, 16, 16, c.text);
        CHECK(BackBuffer.lpDT->nLocks == backLocks);
        CHECK(font.m_WorkSD.lpDT->nLocks == workLocks);
        const int locks = D3DLockCount();
        font.DrawText(&BackBuffer, 16, 16 + 2 * c.nCell, c.text);
        CHECK(D3DLockCount() == locks); // every glyph is on the font's textures by now
        const int width = font.Measure(c.text).nWidth;
        CHECK(InkOnBack(16, 16, width, c.nCell, 0x202040) > 0);
        CHECK(InkOnBack(16, 16 + 2 * c.nCell, width, c.nCell, 0x202040) > 0);
    }
}
#endif
