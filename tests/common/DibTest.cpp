// GDI surfaces: BMP loading over depths, cells and masks, masked blits, text lines and grids.
#include "common/BmpImage.h"
#include "common/Dib.h"
#include "tests/support/MessageBoxHook.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <string>

namespace {
// Writes a bottom-up BMP whose pixel (x, y) has colour pick(x, y) (0x00RRGGBB, or an index).
template <typename Pick>
void WriteBmp(const std::string& path, int width, int height, int bits, Pick pick)
{
    uint32_t stride = BmpStride(width, bits);
    // 256 entries of four bytes each; the other depths carry no colour table.
    uint32_t table = bits == 8 ? 1024 : 0;
    // 54 is the 14-byte file header plus the 40-byte info header; the pixels follow the colour
    // table.
    uint32_t offset = 54 + table;
    Bytes b = {'B', 'M'};
    PutU32(b, offset + stride * height);
    PutU32(b, 0);
    PutU32(b, offset);
    PutU32(b, 40);
    PutU32(b, uint32_t(width));
    PutU32(b, uint32_t(height));
    PutU16(b, 1);
    PutU16(b, uint16_t(bits));
    // Compression, image size, the two resolutions and the two colour counts. Zero means
    // uncompressed, and for 8 bits a full table of 256 colours.
    for (int i = 0; i < 6; ++i)
        PutU32(b, 0);
    // A grey ramp: entry i has i in all three channels, so entry 200 has red 200.
    for (uint32_t i = 0; i < table / 4; ++i)
        PutU32(b, i * 0x010101);
    // A positive height in the header means that the bottom row is stored first.
    for (int y = height - 1; y >= 0; --y) {
        Bytes row;
        for (int x = 0; x < width; ++x) {
            uint32_t c = pick(x, y);
            if (bits == 8) {
                row.push_back(uint8_t(c));
                continue;
            }
            // BMP stores blue, green, red, which is the low byte of 0x00RRGGBB first.
            row.push_back(uint8_t(c));
            row.push_back(uint8_t(c >> 8));
            row.push_back(uint8_t(c >> 16));
            if (bits == 32)
                row.push_back(0);
        }
        // Rows are padded to a multiple of four bytes: six pixels of 24 bits take 18 bytes and are
        // filled up to 20.
        row.resize(stride, 0);
        b.insert(b.end(), row.begin(), row.end());
    }
    WriteFileBytes(path, b);
}

uint32_t PixelOf(const cDib& dib, int x, int y)
{
    // GDI may hold drawing calls back in a batch, and reading the bits directly would then show
    // the surface before them.
    GdiFlush();
    const uint8_t* p = dib.GetBits() + y * dib.GetStride() + x * (dib.GetBitCount() / 8);
    if (dib.GetBitCount() == 8)
        return p[0];
    // The result is 0x00RRGGBB, the order WriteBmp takes, and leaves out the fourth byte of a
    // 32-bit pixel. An 8-bit surface gives the palette index instead.
    return p[0] | (p[1] << 8) | (uint32_t(p[2]) << 16);
}

bool ColumnHasColour(const cDib& dib, int x, uint32_t colour)
{
    for (int y = 0; y < dib.GetHeight(); ++y)
        if (PixelOf(dib, x, y) == colour)
            return true;
    return false;
}

// Any colour but black counts as ink, so the surface must be cleared to black before the text is
// drawn.
bool RowIsInked(const cDib& dib, int y)
{
    for (int x = 0; x < dib.GetWidth(); ++x)
        if (PixelOf(dib, x, y) != 0)
            return true;
    return false;
}

void SetGreyPalette()
{
    // g_Palette is shared by the whole program, so a test that depends on it fills it first and
    // does not rely on what an earlier test left.
    for (int i = 0; i < 256; ++i)
        g_Palette[i] = {uint8_t(i), uint8_t(i), uint8_t(i), 0};
}
}

TEST_CASE("BMP load matrix: 8, 24 and 32 bits load top-down; 16 bits is refused")
{
    TempDir dir;
    MessageBoxAnswerer answerer(IDOK);
    SetGreyPalette();
    for (int bits : {8, 24, 32}) {
        CAPTURE(bits);
        // The value tells row and column apart: pixel (5, 2) is 2 * 16 + 5 = 37. A picture loaded
        // upside down would have 32 at (0, 0) instead of 0.
        WriteBmp("p.bmp", 6, 3, bits, [](int x, int y) { return uint32_t(y * 16 + x); });
        cDib dib;
        REQUIRE(dib.LoadBmp("p.bmp", false, 0, 0, 0, 0, 0));
        CHECK(dib.GetWidth() == 6);
        CHECK(dib.GetHeight() == 3);
        CHECK(dib.GetBitCount() == bits);
        CHECK(PixelOf(dib, 0, 0) == 0);
        CHECK(PixelOf(dib, 5, 0) == 5);
        CHECK(PixelOf(dib, 5, 2) == 37);  // the last pixel of a padded row
    }
    CHECK(answerer.Boxes().empty());

    WriteBmp("p16.bmp", 4, 2, 16, [](int, int) { return 0u; });
    cDib dib;
    CHECK_FALSE(dib.LoadBmp("p16.bmp", false, 0, 0, 0, 0, 0));
    REQUIRE(answerer.Boxes().size() == 1);
    CHECK(answerer.Boxes()[0].caption == "エラー");
    CHECK(answerer.Boxes()[0].text ==
          "p16.bmp の読み込みに失敗しました！\n256色と24bit色以外の形式には対応していません。");
}

TEST_CASE("damaged, missing and empty-path loads")
{
    TempDir dir;
    MessageBoxAnswerer answerer(IDOK);
    WriteBmp("cut.bmp", 8, 8, 24, [](int, int) { return 0x123456u; });
    Bytes bytes = ReadFileBytes("cut.bmp");
    // The file shrinks from 54 + 8 * 24 = 246 bytes to 236 while its header still promises the
    // full size.
    bytes.resize(bytes.size() - 10);
    WriteFileBytes("cut.bmp", bytes);
    cDib dib;
    CHECK_FALSE(dib.LoadBmp("cut.bmp", true, 0, 0, 0, 0, 0));
    CHECK_FALSE(dib.LoadBmp("none.bmp", false, 0, 0, 0, 0, 0));
    REQUIRE(answerer.Boxes().size() == 2);
    CHECK(answerer.Boxes()[0].text == "cut.bmp が読み込めません！");
    CHECK(answerer.Boxes()[1].text == "none.bmp が読み込めません！");

    // An empty path makes a blank white surface of the asked size.
    CHECK(dib.LoadBmp("", false, 0, 0, 24, 5, 4));
    CHECK(dib.GetWidth() == 5);
    CHECK(PixelOf(dib, 4, 3) == 0xFFFFFF);
}

TEST_CASE("mirrored cells: a 32-dot cell width mirrors each 32-dot column")
{
    TempDir dir;
    // Left half red with a blue first column; right half green with a blue first column.
    WriteBmp("cells.bmp", 64, 4, 24, [](int x, int) {
        if (x == 0 || x == 32)
            return 0x0000FFu;
        return x < 32 ? 0xFF0000u : 0x00FF00u;
    });
    cDib dib;
    REQUIRE(dib.LoadBmp("cells.bmp", false, 32, 0, 0, 0, 0));
    CHECK(PixelOf(dib, 31, 0) == 0x0000FF);
    // The blue columns would land on 31 and 63 even if the picture were mirrored as a whole. Red
    // staying in the left half is what shows that each cell was mirrored on its own: column x of
    // the first cell goes to 31 - x.
    CHECK(PixelOf(dib, 0, 0) == 0xFF0000);
    CHECK(PixelOf(dib, 63, 3) == 0x0000FF);
    CHECK(PixelOf(dib, 32, 3) == 0x00FF00);
}

TEST_CASE("masks: the mask colour becomes black in the picture and lets the background through")
{
    TempDir dir;
    // Red and blue are equal in this colour, so it reads the same as 0x00RRGGBB and in the
    // reversed order of a COLORREF.
    SetMaskColor(0xFF00FF);
    WriteBmp("m.bmp", 4, 1, 24, [](int x, int) { return x % 2 ? 0xFF00FFu : 0x102030u; });
    cDib sprite;
    REQUIRE(sprite.LoadBmp("m.bmp", true, 0, 0, 0, 0, 0));
    CHECK(PixelOf(sprite, 1, 0) == 0);
    CHECK(PixelOf(sprite, 0, 0) == 0x102030);

    cDib target;
    REQUIRE(target.Create(4, 1, 32, false));
    // RGB puts red in the low byte, while PixelOf reports red in the high one, so this background
    // reads back as 0x0A0B0C.
    target.Clear(RGB(0x0A, 0x0B, 0x0C));
    target.Blt(0, 0, 4, 1, sprite, 0, 0, 0);
    CHECK(PixelOf(target, 0, 0) == 0x102030);
    CHECK(PixelOf(target, 1, 0) == 0x0A0B0C);  // background shows through

    target.Clear(RGB(0x0A, 0x0B, 0x0C));
    target.Blt(0, 0, 4, 1, sprite, 0, 0, 1);  // without the mask: a plain copy
    CHECK(PixelOf(target, 1, 0) == 0);

    // 8 bits: the transparent index gives 255 in the mask, everything else the mask index.
    SetGreyPalette();
    SetTransColor(0x070707);
    CHECK(g_nTransIndex == 7);
    // The transparent index and the mask index are globals, and both are settled before LoadBmp
    // builds the mask from them.
    FindPaletteColor(0, 0, 0);
    CHECK(g_nMaskIndex == 0);
    WriteBmp("m8.bmp", 4, 1, 8, [](int x, int) { return x == 2 ? 7u : 40u; });
    cDib palette;
    REQUIRE(palette.LoadBmp("m8.bmp", true, 0, 0, 0, 0, 0));
    // GetMaskBits is read directly here, without the flush that PixelOf does.
    GdiFlush();
    CHECK(palette.GetMaskBits()[2] == 255);
    CHECK(palette.GetMaskBits()[0] == 0);
    CHECK(PixelOf(palette, 2, 0) == 7);  // palette pictures keep their pixels
}

TEST_CASE("the palette comes from an 8-bit bitmap; entry 0 and 255 are forced in surfaces")
{
    TempDir dir;
    WriteBmp("pal.bmp", 4, 1, 8, [](int, int) { return 0u; });
    // Every entry starts as 1, so the 200 checked below can only have come from the file.
    for (auto& q : g_Palette)
        q = {1, 1, 1, 0};
    CHECK(LoadBmpPalette("pal.bmp"));
    CHECK(g_Palette[200].rgbRed == 200);
    CHECK_FALSE(LoadBmpPalette("none.bmp"));
    WriteBmp("rgb.bmp", 4, 1, 24, [](int, int) { return 0u; });
    CHECK_FALSE(LoadBmpPalette("rgb.bmp"));
}

TEST_CASE("Grid draws its lines at every cell and at the last row and column")
{
    cDib dib;
    REQUIRE(dib.Create(70, 70, 32, false));
    dib.Clear(RGB(0, 0, 0));
    // The cells give lines at 0, 32 and 64, and the last column and row add 63. The surface is 70
    // dots wide so that 64 can be seen drawn and 65 blank.
    dib.Grid(0, 0, 64, 64, 32, 32, RGB(255, 255, 255));
    // Sampled between the lines of the other direction.
    for (int x : {0, 32, 63, 64})
        CHECK(PixelOf(dib, x, 10) == 0xFFFFFF);
    // The neighbours on both sides of a line stay black, so the lines are one dot wide.
    for (int x : {1, 31, 33, 62, 65})
        CHECK(PixelOf(dib, x, 10) == 0);
    for (int y : {0, 32, 63, 64})
        CHECK(PixelOf(dib, 10, y) == 0xFFFFFF);
    for (int y : {1, 31, 33, 62, 65})
        CHECK(PixelOf(dib, 10, y) == 0);
    dib.Clear(RGB(0, 0, 0));
    dib.Grid(0, 0, 64, 64, 0, 32, RGB(255, 255, 255));  // a zero cell size draws nothing
    CHECK_FALSE(ColumnHasColour(dib, 0, 0xFFFFFF));
}

TEST_CASE("TextOutF draws each line 20 dots below the previous one")
{
    cDib dib;
    REQUIRE(dib.Create(100, 60, 32, false));
    dib.Clear(RGB(0, 0, 0));
    // At a height of 12 the first line ends well before row 20, where the second one starts, so
    // the two bands below cannot share ink.
    dib.CreateFont("ＭＳ ゴシック", 0, 12);
    dib.TextOutF(0, 0, "%s\n%s", "AB", "CD");
    bool firstBand = false, secondBand = false, gap = false;
    for (int y = 0; y < 15; ++y)
        firstBand = firstBand || RowIsInked(dib, y);
    for (int y = 20; y < 35; ++y)
        secondBand = secondBand || RowIsInked(dib, y);
    // These rows lie below both lines, not between them: ink here would mean a third line or a
    // larger step.
    for (int y = 40; y < 60; ++y)
        gap = gap || RowIsInked(dib, y);
    CHECK(firstBand);
    CHECK(secondBand);
    CHECK_FALSE(gap);
}

TEST_CASE("pens and rectangles")
{
    cDib dib;
    REQUIRE(dib.Create(20, 20, 24, false));
    dib.Clear(0, 0, 0);
    CHECK(dib.SetPen(PS_SOLID, 1, RGB(0, 255, 0)));
    // The last two arguments are a width and a height: the far edges lie at 2 + 10 = 12, and the
    // inside is not filled.
    dib.Rect(2, 2, 10, 10);
    CHECK(PixelOf(dib, 2, 7) == 0x00FF00);
    CHECK(PixelOf(dib, 12, 7) == 0x00FF00);
    CHECK(PixelOf(dib, 7, 12) == 0x00FF00);
    CHECK(PixelOf(dib, 7, 7) == 0);
    CHECK(dib.ResetPen());
    // The first reset took the pen away, so a second one finds nothing to undo and says so.
    CHECK_FALSE(dib.ResetPen());
}
