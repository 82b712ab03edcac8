// Palettes from swatches, DirectDraw fades and the Direct3D colour overlay.
#include "tests/game/platform/DisplayFixture.h"

#include "game/platform/Bitmaps.h"
#include "game/platform/Blit.h"
#include "game/platform/ColorOps.h"

#include <doctest/doctest.h>

TEST_CASE("Direct3D swatch palette leaves the entries of transparent pixels alone")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    DDSetTransmit(255, 0, 255);
    WriteBmp24("swatch.bmp", 16, 24, [](int x, int y) {
        return x == 0 && y == 8 ? 0xFF00FFu : static_cast<uint32_t>(x << 16 | y << 8 | 7);
    });
    DDSURFACEDATA sd;
    REQUIRE(DDCreateSurfaceFromFile(&sd, "swatch.bmp", 1, 32, 1, 1, 0, 0, 0, 0, 0) == 0);
    PALENTRY pal[256];
    for (PALENTRY& e : pal)
        e = {1, 2, 3, 4};
    CHECK(DDSetPalette_UnPal(pal, &sd) == 1);
    CHECK(pal[0].cbRed == 1); // transparent pixel: untouched
    CHECK(pal[0].cbFlags == 4);
    CHECK(pal[17].cbRed == 1);
    CHECK(pal[17].cbGreen == 9);
    CHECK(pal[17].cbBlue == 7);
    CHECK(pal[17].cbFlags == 0xFF);
    DDReleaseSurface(&sd);
}

TEST_CASE("DirectDraw: swatch palette overwrites every entry; fades mix source and colour")
{
    DisplayTest t;
    REQUIRE(t.Init(0));
    if (g_DD.nDesktopBpp != 32)
        return;
    g_DD.nBpp = 32;
    WriteBmp24("swatch.bmp", 16, 24, [](int x, int y) { return static_cast<uint32_t>(x << 16 | y << 8 | 7); });
    DDSURFACEDATA sd, dst;
    REQUIRE(DDCreateSurfaceFromFile(&sd, "swatch.bmp", 0, 32, 1, 1, 0, 0, 0, 0, 0) == 0);
    PALENTRY pal[256];
    for (PALENTRY& e : pal)
        e = {1, 2, 3, 4};
    DDSetPalette_UnPal(pal, &sd);
    CHECK(pal[0].cbRed == 0);
    CHECK(pal[0].cbGreen == 8);
    CHECK(pal[255].cbRed == 15);
    CHECK(pal[255].cbGreen == 23);

    REQUIRE(DDCreateSurface(&dst, 16, 24, 0, 1, 0, 0, 0));
    CHECK(DDFade_UnPal(&dst, 256, 200, 100, 50, &sd) == 1);
    CHECK((ReadPixel(&dst, 5, 9) & 0xFFFFFF) == 0x050907);
    CHECK(DDFade_UnPal(&dst, 0, 200, 100, 50, &sd) == 1);
    CHECK((ReadPixel(&dst, 5, 9) & 0xFFFFFF) == 0xC86432);
    CHECK(DDFade_UnPal(&dst, 128, 0, 0, 0, &sd) == 1);
    CHECK((ReadPixel(&dst, 6, 10) & 0xFFFFFF) == 0x030503);

    DDSURFACEDATA empty;
    CHECK(DDFade_UnPal(&dst, 128, 0, 0, 0, &empty) == 0); // a failed lock writes nothing

    CHECK(DDChangeColor(&dst, 0, 0, 16, 24, 0, 255, 0, 0) == 1);
    CHECK(t.Trace().find("DDrawでは DDChangeColor(") != std::string::npos);
    DDReleaseSurface(&sd);
    DDReleaseSurface(&dst);
}

TEST_CASE("Direct3D colour overlay: invisible at alpha 255, opaque at 0")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    DDFillRectRGB(&BackBuffer, 0, 0, 640, 480, 0xFF102030);
    CHECK(DDChangeColor(&BackBuffer, 0, 0, 640, 480, 255, 255, 0, 0) == 1);
    CHECK((ReadPixel(&BackBuffer, 320, 240) & 0xFFFFFF) == 0x102030);
    CHECK(DDChangeColor(&BackBuffer, 0, 0, 640, 480, 0, 255, 0, 0) == 1);
    CHECK((ReadPixel(&BackBuffer, 0, 0) & 0xFFFFFF) == 0xFF0000);
    CHECK((ReadPixel(&BackBuffer, 639, 479) & 0xFFFFFF) == 0xFF0000);

    DDSURFACEDATA a, b;
    CHECK(DDFade_UnPal(&a, 0, 0, 0, 0, &b) == 1);
    CHECK(t.Trace().find("D3DではDDFade_UnPalは未対応") != std::string::npos);
}
