// Glyph-cache fonts on every back end: cache cells, the first new glyph, letter pictures, window
// measurement; glyph ink where the back end has a rasterizer (the memory back end has none); a
// screenshot of text per back end.
#include "tests/game/platform/FontFixture.h"

#include "game/platform/Bitmaps.h"
#include "game/platform/LostDevice.h"

#include <doctest/doctest.h>

namespace {

// Ink is expected where the back end rasterizes glyphs; the memory back end draws none.
void CheckInk(TestBackEnd kind, int ink)
{
    // Both branches also reject -1, the value the ink counters return when a surface can't be
    // locked, so a failed lock fails here instead of passing as "no ink".
    if (kind == TestBackEnd::Memory)
        CHECK(ink == 0);
    else
        CHECK(ink > 0);
}

void GlyphCachesOn(TestBackEnd kind, DisplayTest&)
{
    // The descriptor names its colours by palette index (241 and 240), so the palette entries and
    // the transparent colour are set before a font is created from it.
    SetUpFontColours();
    cFont font;
    REQUIRE(font.Create(FontDesc(10, 9), 1, nullptr, nullptr));
    REQUIRE(font.m_lpFastFont_Half);
    REQUIRE(font.m_lpFastFont_FullAdd);
    DDSURFACEDATA* half = &font.m_lpFastFont_Half->m_SD;
    // 16 columns of 10 dots. A character's code gives its cell: the high hex digit is the row, the
    // low one the column, so 'A' (0x41) lies at (10, 40) and the space (0x20) at (0, 20).
    CHECK(half->nWidth == 160);
    CheckInk(kind, InkIn(half, 1 * 10, 4 * 10, 10, 10));  // 'A': column 1, row 4
    CheckInk(kind, InkIn(half, 1 * 10, 11 * 10, 10, 10)); // half-width katakana 0xB1: row 11
    CHECK(InkIn(half, 0, 2 * 10, 10, 10) == 0);           // the space stays empty

    cFastFont& full = *font.m_lpFastFont_FullAdd;
    CHECK(full.m_Index.m_nColumns == 32);
    CHECK(full.m_Index.m_nRows == (kind == TestBackEnd::D3D9 ? 32 : 30));
    // The full-width cache starts with 256 glyphs in cells 0 to 255, so the next glyph drawn that
    // is not among them takes cell 256.
    CHECK(full.m_Index.m_nUsed == 256);
    CheckInk(kind, InkIn(&full.m_SD, 0, 0, 10, 10)); // "０"
    DDFillRectRGB(&BackBuffer, 0, 0, 640, 480, 0xFF202040);
    font.DrawText(&BackBuffer, 20, 20, "漢A");
    // Drawing 漢 added exactly one entry; 'A' comes from the half-width cache and adds none here.
    // REQUIRE stops the case before back() could return one of the first 256 entries.
    REQUIRE(full.m_Index.m_nUsed == 257);
    const cGlyphIndex::Entry& added = full.m_Index.m_vEntries.back();
    CHECK(added.nCell == 256);
    // Cell 256 in 32 columns is column 256 % 32 = 0 and row 256 / 32 = 8, and 8 rows of 10 dots
    // give y = 80.
    CHECK((added.x == 0 && added.y == 80));
    CheckInk(kind, InkIn(&full.m_SD, 0, 80, 10, 10));
    CheckInk(kind, InkOnBack(20, 20, 10, 10, 0x202040)); // the new glyph on screen
    CheckInk(kind, InkOnBack(30, 20, 10, 10, 0x202040)); // 'A' from the half-width cache
    font.DrawText(&BackBuffer, 20, 40, "漢");
    CHECK(full.m_Index.m_nUsed == 257); // found in the cache the second time
}

void LetterPicturesOn(TestBackEnd kind, DisplayTest&)
{
    SetUpFontColours();
    // A strip of 26 pictures of 16 × 16. The two left columns of each are magenta, the transparent
    // colour, and the other 14 are 0xFFAA00, a colour no glyph is drawn in.
    WriteBmp24("letters.bmp", 26 * 16, 16, [](int x, int) { return x % 16 < 2 ? 0xFF00FFu : 0xFFAA00u; });
    DDSURFACEDATA letters;
    REQUIRE(DDCreateSurfaceFromFile(&letters, "letters.bmp", 1, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
    cFont font;
    REQUIRE(font.Create(FontDesc(16, 16), 1, nullptr, &letters));
    DDFillRectRGB(&BackBuffer, 0, 0, 640, 480, 0xFF202040);
    font.DrawText(&BackBuffer, 100, 100, "ab\nab");
    CHECK((ReadPixel(&BackBuffer, 100 + 8, 100 + 8) & 0xFFFFFF) == 0xFFAA00);
    // The middle of the second line's 'b': one 16-dot cell to the right for the letter and one
    // down for the line feed, so this dot fails if either step is wrong.
    CHECK((ReadPixel(&BackBuffer, 116 + 8, 116 + 8) & 0xFFFFFF) == 0xFFAA00);
    CHECK((ReadPixel(&BackBuffer, 100, 100) & 0xFFFFFF) == 0x202040); // the picture's own transparent frame

    // The same descriptor without a letter picture. Its text goes to x = 200, clear of the first
    // font's two letters, which end at x = 131.
    cFont plain;
    REQUIRE(plain.Create(FontDesc(16, 16), 1, nullptr, nullptr));
    plain.DrawText(&BackBuffer, 200, 100, "ab");
    CheckInk(kind, InkOnBack(200, 100, 32, 16, 0x202040));
    CHECK((ReadPixel(&BackBuffer, 200 + 8, 100 + 8) & 0xFFFFFF) != 0xFFAA00);
    // The font was given the address of this surface and the test still owns it, so it is released
    // only after the last text drawn with it.
    DDReleaseSurface(&letters);
}

void TextWindowsOn(TestBackEnd kind, DisplayTest&)
{
    SetUpFontColours();
    DDSURFACEDATA window;
    REQUIRE(DDCreateSurface(&window, 200, 100, 0, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
    DDFillSurfaceRGB(&window, 0xFF000080);
    cFont font;
    REQUIRE(font.Create(FontDesc(16, 16), 0, &window, nullptr));
    DDFillRectRGB(&BackBuffer, 0, 0, 640, 480, 0xFF202040);
    font.DrawTextWindow(&BackBuffer, 300, 300, 0, 0, "ABC", 8);
    // Three half-width cells of 16 dots make 48, and the 8 passed to the call makes 56, so the box
    // covers x = 300 to 355. The next two checks step outwards over the frame, one dot wide, onto
    // the untouched screen.
    CHECK((ReadPixel(&BackBuffer, 300 + 55, 305) & 0xFFFFFF) == 0x000080); // box width 8 + 48
    CHECK((ReadPixel(&BackBuffer, 300 + 56, 305) & 0xFFFFFF) == 0x00FF00); // the frame right of it
    CHECK((ReadPixel(&BackBuffer, 300 + 57, 305) & 0xFFFFFF) == 0x202040);
    // The counted area ends at x = 355, just inside the frame. One column more would count the
    // green frame as ink and break the zero expected of the memory back end.
    CheckInk(kind, InkOnBack(308, 300, 48, 16, 0x000080));

    // The position 10000 asks for centring: half the 200 × 100 window picture less half the 40 ×
    // 20 box puts its corner at (80, 40), with the frame one dot further left.
    font.DrawBox(&BackBuffer, 10000, 10000, 40, 20);
    CHECK((ReadPixel(&BackBuffer, 80, 40) & 0xFFFFFF) == 0x000080); // (100 - 20, 50 - 10)
    CHECK((ReadPixel(&BackBuffer, 79, 40) & 0xFFFFFF) == 0x00FF00);

    // Even after the cut the first line is 255 × 16 = 4080 dots wide, so it also runs far past the
    // right edge of the 640-dot screen.
    std::string longText(2000, 'W');
    font.DrawTextF(&BackBuffer, 0, 400, "%s", longText.c_str());        // cut at 255 characters
    font.DrawTextWindowF(&BackBuffer, 0, 420, 0, 0, "%s%%", longText.c_str()); // cut at 511
    SaveScreenshot("font", kind);
    DDReleaseSurface(&window);
}

void GdiFormFontsOn(TestBackEnd kind, DisplayTest&)
{
    SetUpFontColours();
    cFont font;
    REQUIRE(font.Create(FontDesc(16, 16), 1, nullptr, nullptr));
    // White has the same value in either channel order, so this pins the 24 colour bits and a top
    // byte of zero, without alpha.
    CHECK(font.m_dwColor == 0xFFFFFF); // red | green << 8 | blue << 16
    CHECK(font.m_lpFastFont_FullAdd->m_Index.m_nColumns == 32);
    CHECK(font.m_lpFastFont_FullAdd->m_Index.m_nRows == 30);
    CheckInk(kind, InkIn(&font.m_lpFastFont_Half->m_SD, 16, 64, 16, 16));
    DDFillRectRGB(&BackBuffer, 0, 0, 640, 480, 0x202040);
    // Each character advances by the same 16-dot cell, half-width 'A' included, so the three cells
    // start at x = 20, 36 and 52.
    font.DrawText(&BackBuffer, 20, 20, "Aあ漢");
    CheckInk(kind, InkOnBack(20, 20, 16, 16, 0x202040));
    CheckInk(kind, InkOnBack(36, 20, 16, 16, 0x202040));
    CheckInk(kind, InkOnBack(52, 20, 16, 16, 0x202040));
    cFont direct;
    // With 0 as the second argument the font draws without glyph caches; the text must still fill
    // the same 16-dot cells.
    REQUIRE(direct.Create(FontDesc(16, 16), 0, nullptr, nullptr));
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
    FONTDESC d = FontDesc(0, 16);
    // Only the height is given back. The cell width stays 0, which makes Measure work from the
    // half-width characters instead.
    d.nCellH = 16;
    cFont font;
    REQUIRE(font.Create(d, 0, nullptr, nullptr));
    TextExtent extent = font.Measure("ABCD\nAB\n");
    // The longest line decides: "ABCD" is 4 cells of 8 dots, half the font height of 16.
    CHECK(extent.nWidth == 32);
    // The line feed at the end opens a third, empty line that counts too: 3 × 16 = 48.
    CHECK(extent.nHeight == 48);
}
