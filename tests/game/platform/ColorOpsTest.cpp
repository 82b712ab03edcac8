// Palettes from swatches on every back end, fades of the DirectDraw forms and the Direct3D colour
// overlay.
#include "tests/game/platform/DisplayFixture.h"

#include "game/platform/Bitmaps.h"
#include "game/platform/Blit.h"
#include "game/platform/ColorOps.h"

#include <doctest/doctest.h>

namespace {

// Swatch n at (n mod 16, 8 + n / 16) has red x, green y, blue 7; (0, 8) is the key colour.
void WriteSwatch(const char* path)
{
    WriteBmp24(path, 16, 24, [](int x, int y) {
        return x == 0 && y == 8 ? 0xFF00FFu : static_cast<uint32_t>(x << 16 | y << 8 | 7);
    });
}

// Direct3D leaves the entry of a transparent (keyed) swatch alone and keeps each texel's alpha as
// flags; the DirectDraw forms overwrite every entry from the raw pixel.
void SwatchPaletteOn(TestBackEnd kind, DisplayTest&)
{
    bool bAlpha = kind == TestBackEnd::D3D9;
    DDSetTransmit(255, 0, 255);
    WriteSwatch("swatch.bmp");
    DDSURFACEDATA sd;
    REQUIRE(DDCreateSurfaceFromFile(&sd, "swatch.bmp", 1, 32, 1, 1, 0, 0, 0, 0, 0) == 0);
    PALENTRY pal[256];
    // A prefill unlike the sampled swatches lets the checks tell an entry left alone from one
    // overwritten.
    for (PALENTRY& e : pal)
        e = {1, 2, 3, 4};
    CHECK(DDSetPalette_UnPal(pal, &sd) == 1);
    if (bAlpha) {
        CHECK(pal[0].cbRed == 1); // transparent pixel: untouched
        CHECK(pal[0].cbFlags == 4);
    } else {
        // Here the raw magenta of pixel (0, 8) lands in entry 0, key colour or not.
        CHECK(pal[0].cbRed == 255);
        CHECK(pal[0].cbGreen == 0);
    }
    // Entry 17 is read at (1, 9), since 17 mod 16 = 1 and 8 + 17 / 16 = 9. Its red equals the
    // prefill, so green 9 and blue 7 are what prove the write.
    CHECK(pal[17].cbRed == 1);
    CHECK(pal[17].cbGreen == 9);
    CHECK(pal[17].cbBlue == 7);
    if (bAlpha)
        CHECK(pal[17].cbFlags == 0xFF);
    // The last entry comes from the block's last pixel, (15, 23).
    CHECK(pal[255].cbRed == 15);
    CHECK(pal[255].cbGreen == 23);
    DDReleaseSurface(&sd);
}

void FadeByPixelsOn(TestBackEnd, DisplayTest& t)
{
    WriteBmp24("swatch.bmp", 16, 24, [](int x, int y) { return static_cast<uint32_t>(x << 16 | y << 8 | 7); });
    DDSURFACEDATA sd, dst;
    // The two creators report success in opposite ways: loading from a file returns 0, while
    // DDCreateSurface returns nonzero.
    REQUIRE(DDCreateSurfaceFromFile(&sd, "swatch.bmp", 0, 32, 1, 1, 0, 0, 0, 0, 0) == 0);
    REQUIRE(DDCreateSurface(&dst, 16, 24, 0, 1, 0, 0, 0));
    // The level is the picture's share out of 256. At 256 pixel (5, 9) stays 0x050907; at 0 it is
    // the colour alone, 200, 100, 50 = 0xC86432.
    CHECK(DDFade_UnPal(&dst, 256, 200, 100, 50, &sd) == 1);
    CHECK((ReadPixel(&dst, 5, 9) & 0xFFFFFF) == 0x050907);
    CHECK(DDFade_UnPal(&dst, 0, 200, 100, 50, &sd) == 1);
    CHECK((ReadPixel(&dst, 5, 9) & 0xFFFFFF) == 0xC86432);
    // Half way to black, pixel (6, 10) goes from 6, 10, 7 to 3, 5, 3: the 3.5 of blue is cut, not
    // rounded.
    CHECK(DDFade_UnPal(&dst, 128, 0, 0, 0, &sd) == 1);
    CHECK((ReadPixel(&dst, 6, 10) & 0xFFFFFF) == 0x030503);

    DDSURFACEDATA empty;
    CHECK(DDFade_UnPal(&dst, 128, 0, 0, 0, &empty) == 0); // a failed lock writes nothing

    CHECK(DDChangeColor(&dst, 0, 0, 16, 24, 0, 255, 0, 0) == 1);
    // The call returns 1 here as well, so the trace message is what identifies this path.
    CHECK(t.Trace().find("DDrawでは DDChangeColor(") != std::string::npos);
    DDReleaseSurface(&sd);
    DDReleaseSurface(&dst);
}

} // namespace

TEST_CASE("palettes from the swatch block of a picture on every back end")
{
    OnEachStartedBackEnd(DrawingBackEnds(), SwatchPaletteOn);
}

TEST_CASE("the DirectDraw forms fade pixels toward a colour and lay no colour over a surface")
{
    OnEachStartedBackEnd(DirectDrawFormBackEnds(), FadeByPixelsOn);
}

TEST_CASE("memory back end at 16 bits: fades and swatches in R5G6B5 fields")
{
    DisplayTest t;
    REQUIRE(t.Start(TestBackEnd::Memory, 16));
    DDSURFACEDATA src, dst;
    REQUIRE(DDCreateSurface(&src, 16, 24, 0, 1, 0, 0, 0));
    REQUIRE(DDCreateSurface(&dst, 16, 24, 0, 1, 0, 0, 0));
    // At this depth the fill takes the raw 16-bit pixel. Its fields are all full or empty, values
    // that survive the trip to 8 bits and back; FadeField16 turns a field of 30 into 29 even at
    // level 256.
    DDFillSurfaceRGB(&src, 0xF81F); // magenta
    CHECK(DDFade_UnPal(&dst, 256, 0, 0, 0, &src) == 1);
    CHECK(ReadPixel(&dst, 3, 3) == 0xF81F);
    CHECK(DDFade_UnPal(&dst, 0, 255, 255, 255, &src) == 1);
    CHECK(ReadPixel(&dst, 3, 3) == 0xFFFF);
    // The surface is one colour, so each swatch is magenta; entry 40 is read at (8, 10). The
    // zeroed palette makes red and blue 255 proof of a write.
    PALENTRY pal[256] = {};
    CHECK(DDSetPalette_UnPal(pal, &src) == 1);
    CHECK(pal[40].cbRed == 255); // 8-bit channels, as at every depth
    CHECK(pal[40].cbGreen == 0);
    CHECK(pal[40].cbBlue == 255);
    DDReleaseSurface(&src);
    DDReleaseSurface(&dst);
}

#ifdef _WIN32
TEST_CASE("Direct3D colour overlay: invisible at alpha 255, opaque at 0")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    DDFillRectRGB(&BackBuffer, 0, 0, 640, 480, 0xFF102030);
    CHECK(DDChangeColor(&BackBuffer, 0, 0, 640, 480, 255, 255, 0, 0) == 1);
    CHECK((ReadPixel(&BackBuffer, 320, 240) & 0xFFFFFF) == 0x102030);
    CHECK(DDChangeColor(&BackBuffer, 0, 0, 640, 480, 0, 255, 0, 0) == 1);
    // Opposite corners show that the overlay reaches the whole 640 × 480 rectangle.
    CHECK((ReadPixel(&BackBuffer, 0, 0) & 0xFFFFFF) == 0xFF0000);
    CHECK((ReadPixel(&BackBuffer, 639, 479) & 0xFFFFFF) == 0xFF0000);

    // Neither surface is created: on Direct3D the call returns 1 without needing them and leaves a
    // trace message that it is unsupported.
    DDSURFACEDATA a, b;
    CHECK(DDFade_UnPal(&a, 0, 0, 0, 0, &b) == 1);
    CHECK(t.Trace().find("D3DではDDFade_UnPalは未対応") != std::string::npos);
}
#endif
