// The transparent colour in every form, palettes from bitmaps and palette-index maps.
#include "tests/game/platform/DisplayFixture.h"

#include "game/platform/Bitmaps.h"

#include <doctest/doctest.h>

#ifdef _WIN32
namespace {

// Textures in A1R5G5B5 as in a 16-bit display (a windowed 16-bit device needs a 16-bit desktop).
void UseSixteenBitTextures()
{
    g_DD.nBpp = 16;
    g_DD.lpDTCon->fmtTexture = D3DFMT_A1R5G5B5;
    g_DD.chTexture = g_chA1R5G5B5;
}

std::vector<uint32_t> GreyTable()
{
    std::vector<uint32_t> table(256);
    for (uint32_t i = 0; i < 256; ++i)
        table[i] = i << 16 | i << 8 | (255 - i);
    return table;
}

} // namespace

TEST_CASE("Direct3D 32-bit transparent colour from a bitmap's top-left pixel")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    WriteBmp24("key.bmp", 4, 4, [](int x, int y) { return x + y == 0 ? 0xFF00FFu : 0x123456u; });
    REQUIRE(DDSetTransmitFromFile("key.bmp") == 1);
    const DTCONTEXT& con = *g_DD.lpDTCon;
    CHECK(con.rgbTransmit.rgbtRed == 255);
    CHECK(con.rgbTransmit.rgbtGreen == 0);
    CHECK(con.rgbTransmit.rgbtBlue == 255);
    CHECK(con.dwKeyColor_32 == 0xFFFF00FF);
    CHECK(con.dwTransmit_32 == 0);
    CHECK(g_DD.dwColorKey == 0);

    // Reading the colour again after it is set still sees the opaque key pixel.
    REQUIRE(DDSetTransmitFromFile("key.bmp") == 1);
    CHECK(con.dwKeyColor_32 == 0xFFFF00FF);
    CHECK(DDSetTransmitFromFile("none.bmp") == 0);
    CHECK(t.Trace().find("none.bmp 作成失敗！") != std::string::npos);
    CHECK(con.dwKeyColor_32 == 0xFFFF00FF); // unchanged by the failure
}

TEST_CASE("Direct3D 16-bit transparent colour: texel 0xFC1F")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    UseSixteenBitTextures();
    std::vector<uint32_t> table = GreyTable();
    table[0] = 0xFF00FF;
    WriteBmp8("key8.bmp", 4, 4, table, [](int x, int y) { return static_cast<uint8_t>(x + y == 0 ? 0 : 9); });
    REQUIRE(DDSetTransmitFromFile("key8.bmp") == 1);
    const DTCONTEXT& con = *g_DD.lpDTCon;
    CHECK(g_DD.dwColorKey == 0xFC1F);
    CHECK(con.rgbTransmit.rgbtRed == 31);
    CHECK(con.rgbTransmit.rgbtGreen == 0);
    CHECK(con.rgbTransmit.rgbtBlue == 31);
    CHECK(con.wKeyColor_16 == 0xFC1F);
    CHECK(con.dwKeyColor_32 == 0xFF1F001F);
    CHECK(con.wTransmit_16 == 0);
    CHECK(con.rgbTransmit_16.rgbtRed == 255); // colour-table entry 0 keys the 16-bit loads
    CHECK(con.rgbTransmit_16.rgbtBlue == 255);

    DDSURFACEDATA sd;
    REQUIRE(DDCreateSurfaceFromFile(&sd, "key8.bmp", 1, 16, 0, 0, 0, 0, 0, 0, 0) == 0);
    CHECK(ReadPixel(&sd, 0, 0) == 0);
    CHECK((ReadPixel(&sd, 1, 0) & 0x8000) != 0); // other colours stay opaque (D3DX converts them)
    DDReleaseSurface(&sd);
}
#endif

namespace {

void KeyOfTheDirectDrawForms(TestBackEnd kind)
{
    DisplayTest t;
    g_DD.chTexture = g_chR5G6B5; // before any display: the DirectDraw forms at 16 bits
    g_DD.nBpp = 16;
    DDSetTransmit(255, 0, 255);
    CHECK(g_DD.dwColorKey == 0xF81F);
    CHECK(t.Trace().find("Tr 63519 RGB32(255,0,255) -> RGB16(255,0,255)") != std::string::npos);
    CHECK(DDPalToRGB16(PALENTRY{255, 128, 0, 0}) == 0xFBE0);

    if (!t.Start(kind))
        return;
    DDSetTransmit(1, 2, 3);
    CHECK(g_DD.dwColorKey == 0x010203);
    CHECK(g_DD.lpDDCon->rgbTransmit32.rgbtRed == 1);
    WriteBmp24("key.bmp", 4, 4, [](int x, int y) { return x + y == 0 ? 0x00FF00u : 0x123456u; });
    REQUIRE(DDSetTransmitFromFile("key.bmp") == 1);
    CHECK((g_DD.dwColorKey & 0xFFFFFF) == 0x00FF00);
    CHECK(g_DD.lpDDCon->rgbTransmit32.rgbtGreen == 255);
}

} // namespace

TEST_CASE("transparent colour and palette conversion of the DirectDraw forms at 16 and 32 bits")
{
    OnEachBackEnd(DirectDrawFormBackEnds(), KeyOfTheDirectDrawForms);
}

#ifdef _WIN32
TEST_CASE("Direct3D: DirectDraw-only conversions refuse")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    CHECK(DDPalToRGB16(PALENTRY{255, 128, 0, 0}) == 0);
    CHECK(t.Trace().find("DDPalToRGB16はDirect3Dでは未対応") != std::string::npos);
    DDSURFACEDATA sd;
    CHECK(CopyBitmap(&sd, "any.bmp", 32, 0, 0, 0));
    CHECK(DDReloadSurface(&sd, 32));
}

TEST_CASE("palettes from an 8-bit colour table and from the pixels of a 24-bit picture")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    // The swatch block at (0, 8) shows entry n at its own place, so both readings agree.
    WriteBmp8("pal8.bmp", 16, 24, GreyTable(),
              [](int x, int y) { return static_cast<uint8_t>(y < 8 ? 0 : (y - 8) * 16 + x); });
    PALENTRY pal[256] = {};
    REQUIRE(DDLoadPaletteFromFile(pal, "pal8.bmp"));
    CHECK(pal[7].cbRed == 7);
    CHECK(pal[7].cbBlue == 248);
    CHECK(pal[7].cbFlags == 0xFF);

    // 24-bit: entry n takes pixel (n mod 16, 8 + n / 16); under Direct3D a transparent pixel
    // leaves its entry alone, but the palette picture is loaded without the colour key.
    g_DD.lpDTCon->rgbTransmit = {0xFF, 0x00, 0xFF};
    WriteBmp24("pal24.bmp", 20, 30, [](int x, int y) {
        return x == 1 && y == 8 ? 0xFF00FFu : static_cast<uint32_t>(x << 16 | y << 8 | 0x40);
    });
    REQUIRE(DDLoadPaletteFromFile(pal, "pal24.bmp"));
    CHECK(pal[2 * 16 + 3].cbRed == 3);
    CHECK(pal[2 * 16 + 3].cbGreen == 10);
    CHECK(pal[2 * 16 + 3].cbBlue == 0x40);
    CHECK(pal[2 * 16 + 3].cbFlags == 0xFF);
    CHECK(pal[255].cbGreen == 23);
    CHECK(pal[1].cbRed == 255);
    CHECK_FALSE(DDLoadPaletteFromFile(pal, "none.bmp"));

    // A picture without the whole swatch block is read only where it has pixels.
    WriteBmp24("small.bmp", 2, 9, [](int, int) { return 0x010101u; });
    pal[2] = {9, 9, 9, 9};
    pal[16] = {9, 9, 9, 9};
    REQUIRE(DDLoadPaletteFromFile(pal, "small.bmp"));
    CHECK(pal[1].cbRed == 1);
    CHECK(pal[2].cbRed == 9);
    CHECK(pal[16].cbRed == 9);
}

TEST_CASE("palette-index map of a 32-bit texture: first matching entry, 0 for no match")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    g_DD.palSource[4] = {0x10, 0x20, 0x30, 0};
    g_DD.palSource[9] = {0x10, 0x20, 0x30, 0};
    g_DD.palSource[5] = {0xAA, 0xBB, 0xCC, 0};
    WriteBmp24("map.bmp", 3, 2, [](int x, int) { return x == 0 ? 0x102030u : x == 1 ? 0xAABBCCu : 0x777777u; });
    DDSURFACEDATA sd;
    REQUIRE(DDCreateSurfaceFromFile(&sd, "map.bmp", 0, 32, 0, 0, 0, 1, 0, 0, 0) == 0);
    REQUIRE(sd.lpDT->lpPalIndex != nullptr);
    CHECK(sd.lpDT->lpPalIndex[0] == 4);
    CHECK(sd.lpDT->lpPalIndex[1] == 5);
    CHECK(sd.lpDT->lpPalIndex[2] == 0);
    DDReleaseSurface(&sd);
}
#endif
