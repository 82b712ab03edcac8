// The memory back end: opened without a window, drawing in the pixel formats of every depth as
// DirectDraw does, with the Direct3D-only operations doing nothing; the 8- and 16-bit cases that a
// DirectDraw display can show only in full screen run here headless.
#include "tests/game/platform/DisplayFixture.h"
#include "tests/game/platform/PaletteFormCases.h"

#include "game/platform/Bitmaps.h"
#include "game/platform/BlendedBlits.h"
#include "game/platform/Blit.h"
#include "game/platform/ColorOps.h"
#include "game/platform/DrawBatch.h"
#include "game/platform/Font.h"
#include "game/platform/LostDevice.h"

#include <doctest/doctest.h>

namespace {

bool NothingLeft()
{
    return !g_DD.lpDDCon && !g_DD.lpDTCon && !g_DD.lpDirectDraw && !BackBuffer.lpMem && !FadeSD.lpMem &&
           g_DD.bInitialised == 0;
}

// A font of static storage, as the game's global fonts are: it is released after main returns,
// once the library's own objects made during the run may be gone (the sanitizers watch that exit).
cFont g_fontReleasedAtExit;

} // namespace

TEST_CASE("a font of static storage made before the display is released at exit")
{
    DisplayTest t;
    REQUIRE(t.Start(TestBackEnd::Memory));
    FONTDESC desc = {};
    desc.nHeight = 16;
    desc.nCellH = 16;
    REQUIRE(g_fontReleasedAtExit.Create(desc, 0, nullptr, nullptr));
}

TEST_CASE("the memory back end opens without a window and DDRelease leaves nothing of it")
{
    DisplayTest t;
    DDSURFACEDATA table[1];
    ImageDesc images[1] = {};
    std::snprintf(images[0].szPath, sizeof images[0].szPath, "E");
    images[0].nBlankWidth = images[0].nBlankHeight = 8;
    REQUIRE(DDInitMemory(320, 200, 32, table, images, 1));
    CHECK(g_DD.bInitialised == 1);
    CHECK(g_DD.hWnd == nullptr);
    CHECK(g_DD.nWindowMode == 1);
    CHECK_FALSE(DDIsD3D());
    CHECK(g_DD.lpDDCon != nullptr);
    CHECK(BackBuffer.nWidth == 320);
    CHECK(BackBuffer.nHeight == 200);
    CHECK(FadeSD.nDDMemType == 1);
    CHECK(g_DD.chTexture.nShift[CH_R] == 16);
    CHECK(g_DD.chTexture.nMax[CH_B] == 255);
    const int all[] = {0};
    REQUIRE(DDLoadImages(table, all, 1));
    CHECK(table[0].lpMem != nullptr);

    // A second start releases the first display, its surface table included.
    REQUIRE(DDInitMemory(320, 200, 16, nullptr, nullptr, 0));
    CHECK(g_DD.chTexture.nShift[CH_R] == 11);
    CHECK(g_DD.chTexture.nMax[CH_G] == 63);
    DDRelease();
    CHECK(NothingLeft());
    CHECK(table[0].lpMem == nullptr);
}

TEST_CASE("the memory back end refuses a depth it has no format for and a size that is not positive")
{
    DisplayTest t;
    CHECK_FALSE(DDInitMemory(640, 480, 15, nullptr, nullptr, 0));
    CHECK(t.Log().find("DDInitMemory Err 640 x 480 x 15\n") != std::string::npos);
    CHECK_FALSE(DDInitMemory(0, 480, 32, nullptr, nullptr, 0));
    DDRelease();
    CHECK(NothingLeft());
    DDSURFACEDATA sd;
    CHECK_FALSE(DDCreateSurface(&sd, 8, 8, 0, 0, 0, 0, 0)); // no display open: no surface
    CHECK(DDCreateSurfaceFromFile(&sd, "any.bmp", 0, 32, 0, 0, 0, 0, 0, 0, 0) == CREATESURFACE_ERR);
}

TEST_CASE("colour numbers fill in the pixel format of every depth")
{
    struct Case {
        int nBpp;
        uint32_t dwPixel;
    };
    const Case cases[] = {{8, 3}, {16, 0xFBE0}, {24, 0xFF8000}, {32, 0xFF8000}};
    for (const Case& c : cases) {
        CAPTURE(c.nBpp);
        DisplayTest t;
        REQUIRE(t.Start(TestBackEnd::Memory, c.nBpp));
        g_DD.palSource[3] = {255, 128, 0, 0};
        DDFillSurface(&BackBuffer, 0);
        DDFillRect(&BackBuffer, 2, 2, 3, 3, 3);
        CHECK(ReadPixel(&BackBuffer, 2, 2) == c.dwPixel);
        CHECK(ReadPixel(&BackBuffer, 4, 4) == c.dwPixel);
        CHECK(ReadPixel(&BackBuffer, 5, 5) == 0);
        DDFillRect(&BackBuffer, 630, 470, 100, 100, 300); // numbers above 255 fill with 0, clipped
        CHECK(ReadPixel(&BackBuffer, 639, 479) == 0);
    }
}

TEST_CASE("the operations of Direct3D alone do nothing on the memory back end")
{
    DisplayTest t;
    REQUIRE(t.Start(TestBackEnd::Memory));
    DDUseVirtualBackBuffer(1);
    DDSURFACEDATA* lpSD = &BackBuffer;
    CHECK(DDResolveBackBuffer(&lpSD) == 0);
    CHECK(lpSD == &BackBuffer);
    CHECK(DDPresent(60, 0, 0) == 1);
    CHECK(DDRestore());
    CHECK(DDRestoreSurface() == 1);
    CHECK(t.Trace().find("DDではDDRestoreSurfaceは未対応") != std::string::npos);
    CHECK(DDSetDialogMode(1) == 1);
    CHECK(DDMesBox("本文", "警告", MB_OK) == 1);
    REQUIRE(ShownBoxes().size() == 1);
    CHECK(ShownBoxes()[0].hOwner == nullptr);
    CHECK(DDLoadBlendTable(g_BlendTable, "none.dat") == 0); // the DirectDraw forms read the table
}

TEST_CASE("8 bits: the colour table is the palette, indices copied at the bitmap's size, cells mirrored")
{
    DisplayTest t;
    REQUIRE(t.Start(TestBackEnd::Memory, 8));
    std::vector<uint32_t> table(256, 0x808080);
    table[7] = 0x102030;
    WriteBmp8("table.bmp", 8, 2, table, [](int x, int) { return static_cast<uint8_t>(x); });
    PALENTRY pal[256] = {};
    REQUIRE(DDLoadPaletteFromFile(pal, "table.bmp"));
    CHECK(pal[7].cbRed == 0x10);
    CHECK(pal[7].cbBlue == 0x30);
    CHECK(pal[7].cbFlags == 2);   // PC_EXPLICIT
    CHECK(pal[100].cbFlags == 1); // PC_RESERVED
    REQUIRE(DDSetTransmitFromFile("table.bmp") == 1);
    CHECK(g_DD.dwColorKey == 0); // the top-left index
    CheckIndexCopies8(t);
}

TEST_CASE("16 bits: colour key, key collisions and palette-index map")
{
    DisplayTest t;
    REQUIRE(t.Start(TestBackEnd::Memory, 16));
    CheckKeysAndPaletteMap16();
    WriteBmp24("key.bmp", 2, 1, [](int x, int) { return x == 0 ? 0x0000FFu : 0xFFFFFFu; });
    REQUIRE(DDSetTransmitFromFile("key.bmp") == 1);
    CHECK(g_DD.dwColorKey == 0x001F); // the top-left word
}

TEST_CASE("16 bits: a colour number shows its palette picture's colour in fills, maps, text and washes")
{
    DisplayTest t;
    REQUIRE(t.Start(TestBackEnd::Memory, 16));
    CheckPaletteNumbers16();
}

TEST_CASE("a palette read from the palette picture fills a colour number with one colour at every depth")
{
    struct Case {
        int nBpp;
        uint32_t dwPixel;
    };
    // The 16-bit pixel is the 32-bit colour 0xFF8040 in R5G6B5.
    const Case cases[] = {{8, 3}, {16, 0xFBE7}, {32, 0xFF8040}};
    std::vector<uint32_t> table(256, 0x000000);
    table[3] = 0xFF8040;
    for (const Case& c : cases) {
        CAPTURE(c.nBpp);
        DisplayTest t;
        REQUIRE(t.Start(TestBackEnd::Memory, c.nBpp));
        WriteBmp8("palette.bmp", 16, 24, table,
                  [](int x, int y) { return static_cast<uint8_t>(y < 8 ? 0 : (y - 8) * 16 + x); });
        REQUIRE(DDLoadPaletteFromFile(g_DD.palSource, "palette.bmp"));
        DDFillRect(&BackBuffer, 2, 2, 3, 3, 3);
        CHECK((ReadPixel(&BackBuffer, 3, 3) & 0xFFFFFF) == c.dwPixel);
    }
}

TEST_CASE("a keyed 16-bit blit skips the key the surface was made with")
{
    DisplayTest t;
    REQUIRE(t.Start(TestBackEnd::Memory, 16));
    DDSetTransmit(255, 0, 255);
    DDSURFACEDATA sprite;
    REQUIRE(DDCreateSurface(&sprite, 4, 1, 1, 1, 0, 0, 0));
    DDFillRectRGB(&sprite, 0, 0, 2, 1, 0xF81F);
    DDFillRectRGB(&sprite, 2, 0, 2, 1, 0x07E0);
    DDSetTransmit(0, 0, 0); // a later colour does not change the surface's key
    DDFillSurfaceRGB(&BackBuffer, 0x001F);
    DDBlt(&BackBuffer, 0, 0, 4, 1, &sprite, 0, 0, 1);
    CHECK(ReadPixel(&BackBuffer, 0, 0) == 0x001F);
    CHECK(ReadPixel(&BackBuffer, 3, 0) == 0x07E0);
    DDReleaseSurface(&sprite);
}
