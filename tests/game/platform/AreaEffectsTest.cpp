// Blur and mosaic through locked surfaces under Direct3D 9 and DirectDraw 7, with screenshots.
#include "tests/game/platform/DisplayFixture.h"

#include "game/platform/AreaEffects.h"
#include "game/platform/Bitmaps.h"
#include "game/platform/Blit.h"

#include <doctest/doctest.h>

namespace {

// A 64x64 picture: red stripes 8 pixels wide on blue, and a magenta (transparent) corner.
void WritePicture(const char* path)
{
    WriteBmp24(path, 64, 64, [](int x, int y) {
        if (x < 8 && y < 8)
            return 0xFF00FFu;
        return (x / 8) % 2 ? 0xFF0000u : 0x0000FFu;
    });
}

void DrawEffects(DDSURFACEDATA& picture)
{
    DDFillRectRGB(&BackBuffer, 0, 0, 640, 480, g_DD.lpDTCon ? 0xFF303030 : 0x303030);
    DDBlt(&BackBuffer, 20, 20, 64, 64, &picture, 0, 0, 1);
    CHECK(DDBlur(&BackBuffer, 100, 20, 64, 64, 4, 4, &picture, 0, 0, 1) == 1);
    CHECK(DDMosaic(&BackBuffer, 180, 20, 64, 64, 16, &picture, 0, 0, 1) == 1);
    CHECK(DDMosaic(&BackBuffer, 260, 20, 64, 64, 5, &picture, 0, 0, 0) == 1);
}

uint32_t Rgb(int x, int y) { return ReadPixel(&BackBuffer, x, y) & 0xFFFFFF; }

} // namespace

TEST_CASE("Direct3D blur and mosaic onto the back buffer")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    DDSetTransmit(255, 0, 255);
    WritePicture("picture.bmp");
    DDSURFACEDATA picture;
    REQUIRE(DDCreateSurfaceFromFile(&picture, "picture.bmp", 1, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
    DrawEffects(picture);
    CHECK(Rgb(100 + 12, 30) == 0xFF0000);          // inside a stripe the blur keeps the colour
    CHECK(Rgb(100 + 16, 30) == 0x7F007F);          // across an edge it mixes (2rx = 8 columns)
    CHECK(Rgb(102, 22) == 0x303030);               // transparent corner untouched
    CHECK(Rgb(180 + 20, 40) == 0x7F007F);          // a 16-pixel cell over two stripes
    CHECK(Rgb(180 + 2, 22) == 0xAA0055);           // the transparent corner is left out of the average
    CHECK(Rgb(180 + 2, 22 + 16) == 0x7F007F);
    SaveScreenshot("effects_blur_mosaic_d3d9.png");
    CHECK(DDBlur(&BackBuffer, 0, 0, 8, 8, 0, 2, &picture, 0, 0, 0) == 1);
    DDReleaseSurface(&picture);
    DDSURFACEDATA none;
    CHECK(DDMosaic(&BackBuffer, 0, 0, 8, 8, 2, &none, 0, 0, 0) == 0); // a failed lock
}

TEST_CASE("DirectDraw blur and mosaic onto the back buffer")
{
    DisplayTest t;
    REQUIRE(t.Init(0));
    if (g_DD.nDesktopBpp != 32)
        return;
    g_DD.nBpp = 32;
    DDSetTransmit(255, 0, 255);
    WritePicture("picture.bmp");
    DDSURFACEDATA picture;
    REQUIRE(DDCreateSurfaceFromFile(&picture, "picture.bmp", 1, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
    DrawEffects(picture);
    CHECK(Rgb(100 + 12, 30) == 0xFF0000);
    CHECK(Rgb(100 + 16, 30) == 0x7F007F);
    CHECK(Rgb(102, 22) == 0x303030);
    CHECK(Rgb(180 + 20, 40) == 0x7F007F);
    CHECK(Rgb(180 + 2, 22) == 0xAA0055);
    SaveScreenshot("effects_blur_mosaic_ddraw.png");
    DDReleaseSurface(&picture);
}
