// Rotated, lens and circle blits on every back end, with screenshots.
#include "tests/game/platform/DisplayFixture.h"

#include "game/platform/Bitmaps.h"
#include "game/platform/Blit.h"
#include "game/platform/GeometricBlits.h"

#include <doctest/doctest.h>

namespace {

// 40x40: left half red, right half blue, top 4 rows green.
void GeometricBlitsWritePicture(const char* path)
{
    WriteBmp24(path, 40, 40, [](int x, int y) { return y < 4 ? 0x00FF00u : x < 20 ? 0xFF0000u : 0x0000FFu; });
}

uint32_t GeometricBlitsRgb(int x, int y) { return ReadPixel(&BackBuffer, x, y) & 0xFFFFFF; }

void DrawAndCheck(DDSURFACEDATA& picture)
{
    DDFillRectRGB(&BackBuffer, 0, 0, 640, 480, 0xFF202020);
    CHECK(DDBltRotate(&BackBuffer, 60, 60, 40, 40, 20, 20, 0, &picture, 0, 0, 0) == 1);
    CHECK(DDBltRotate(&BackBuffer, 160, 60, 40, 40, 20, 20, 90, &picture, 0, 0, 0) == 1);
    CHECK(DDBltRotate(&BackBuffer, 260, 60, 40, 40, 20, 20, 30, &picture, 0, 0, 0) == 1);
    CHECK(DDBltLens(&BackBuffer, 360, 60, 20, 12, &picture, 20, 20, 0, 0) == 1);
    CHECK(DDBltLens(&BackBuffer, 360, 60, 3, 5, &picture, 20, 20, 0, 0) == 0); // too weak
    DDBltCircle(&BackBuffer, 460, 60, 20, 20, 18, 1, &picture, 20, 20, 0);

    CHECK(GeometricBlitsRgb(60 - 15, 60 + 5) == 0xFF0000); // unturned: red left of the pivot
    CHECK(GeometricBlitsRgb(60 + 15, 60 + 5) == 0x0000FF);
    CHECK(GeometricBlitsRgb(60 - 5, 60 - 18) == 0x00FF00);
    CHECK(GeometricBlitsRgb(160 + 18, 60 - 5) == 0x00FF00); // turned clockwise: the green top is now on the right
    CHECK(GeometricBlitsRgb(160 - 5, 60 - 15) == 0xFF0000); // red left half now on top
    CHECK(GeometricBlitsRgb(360, 60) == 0x0000FF);          // lens centre shows the source centre
    CHECK(GeometricBlitsRgb(360 - 20, 60 - 20) == 0x202020);
    CHECK(GeometricBlitsRgb(460 - 10, 60) == 0xFF0000);     // inside the circle
    CHECK(GeometricBlitsRgb(460 - 17, 60 - 17) == 0x202020); // outside it
}

void RotateLensCircleOn(TestBackEnd kind, DisplayTest&)
{
    DDSetTransmit(255, 0, 255);
    GeometricBlitsWritePicture("picture.bmp");
    DDSURFACEDATA picture;
    REQUIRE(DDCreateSurfaceFromFile(&picture, "picture.bmp", 0, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
    DrawAndCheck(picture);
    SaveScreenshot("geometric", kind);
    DDReleaseSurface(&picture);
}

void RotateKeyedOn(TestBackEnd, DisplayTest&)
{
    DDSetTransmit(255, 0, 255);
    WriteBmp24("key.bmp", 4, 4, [](int x, int) { return x < 2 ? 0xFF00FFu : 0x00FF00u; });
    DDSURFACEDATA picture;
    REQUIRE(DDCreateSurfaceFromFile(&picture, "key.bmp", 1, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
    DDFillRectRGB(&BackBuffer, 0, 0, 16, 16, 0x202020);
    CHECK(DDBltRotate(&BackBuffer, 2, 2, 4, 4, 2, 2, 0, &picture, 0, 0, 1) == 1);
    CHECK(GeometricBlitsRgb(0, 0) == 0x202020);
    CHECK(GeometricBlitsRgb(2, 0) == 0x00FF00);
    CHECK(DDBltRotate(&BackBuffer, 2, 2, 4, 4, 2, 2, 0, &picture, 0, 0, 0) == 1);
    CHECK(GeometricBlitsRgb(0, 0) == 0xFF00FF);
    CHECK(DDBltRotate(&BackBuffer, 2, 2, 4, 4, 2, 2, 0, nullptr, 0, 0, 0) == 0);
    DDReleaseSurface(&picture);
}

} // namespace

TEST_CASE("rotated, lens and circle blits onto the back buffer of every back end")
{
    OnEachStartedBackEnd(DrawingBackEnds(), RotateLensCircleOn);
}

TEST_CASE("the DirectDraw forms: a rotation skips the colour key only when asked, a missing surface fails")
{
    OnEachStartedBackEnd(DirectDrawFormBackEnds(), RotateKeyedOn);
}

#ifdef _WIN32
TEST_CASE("Direct3D: rotation into a system-memory texture, a lens clearing its square")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    GeometricBlitsWritePicture("picture.bmp");
    DDSURFACEDATA picture, system, target;
    REQUIRE(DDCreateSurfaceFromFile(&picture, "picture.bmp", 0, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
    // Pixel path: into a system-memory texture, exact at 90 degrees.
    REQUIRE(DDCreateSurface(&system, 40, 40, 0, 0, DTMEMORYTYPE_SYSTEM, 0, 0));
    CHECK(DDBltRotate(&system, 20, 20, 40, 40, 20, 20, 90, &picture, 0, 0, 0) == 1);
    CHECK((ReadPixel(&system, 38, 5) & 0xFFFFFF) == 0x00FF00);
    CHECK((ReadPixel(&system, 5, 5) & 0xFFFFFF) == 0xFF0000);
    DDReleaseSurface(&system);
    // Lens clearing its square in a work texture.
    REQUIRE(DDCreateSurface(&target, 64, 64, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
    CHECK(DDBltLens(&target, 32, 32, 20, 12, &picture, 20, 20, 0, 1) == 1);
    CHECK(ReadPixel(&target, 13, 13) == 0);
    CHECK(ReadPixel(&target, 0, 0) == g_DD.lpDTCon->dwKeyColor_32);
    DDReleaseSurface(&target);
    CHECK(DDBltRotate(&BackBuffer, 2, 2, 4, 4, 2, 2, 0, nullptr, 0, 0, 0) == 1); // a missing surface: 1
    DDReleaseSurface(&picture);
}

TEST_CASE("Direct3D: a lens drawn without a lock of its target shows the dots of the locked lens and leaves the rest")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    // The picture's top-left quarter transparent, so that the disc holds dots it must not draw.
    WriteBmp24("keyed.bmp", 40, 40, [](int x, int y) {
        return x < 20 && y < 20 ? 0xFF00FFu : y < 4 ? 0x00FF00u : x < 20 ? 0xFF0000u : 0x0000FFu;
    });
    DDSURFACEDATA picture, kept, cleared;
    REQUIRE(DDCreateSurfaceFromFile(&picture, "keyed.bmp", 1, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
    REQUIRE(DDCreateSurface(&kept, 64, 64, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
    REQUIRE(DDCreateSurface(&cleared, 64, 64, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
    constexpr uint32_t grey = 0xFF404040;
    for (DDSURFACEDATA* target : {&kept, &cleared})
        DDFillRectRGB(target, 0, 0, 64, 64, grey);
    // The source's centre lies off centre, so that the disc also reads outside the picture.
    CHECK(DDBltLens(&kept, 30, 34, 22, 9, &picture, 12, 30, 1, 0) == 1);
    CHECK(DDBltLens(&cleared, 30, 34, 22, 9, &picture, 12, 30, 1, 1) == 1);
    int drawn = 0, left = 0, wrong = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const uint32_t lens = ReadPixel(&cleared, x, y);
            const bool inSquare = x >= 30 - 22 && x <= 30 + 22 && y >= 34 - 22 && y <= 34 + 22;
            const uint32_t expected = inSquare && lens != 0 ? lens : grey;
            drawn += inSquare && lens != 0;
            left += expected == grey;
            wrong += ReadPixel(&kept, x, y) != expected;
        }
    CHECK(wrong == 0);
    CHECK(drawn > 500);
    CHECK(left > 1000);
    for (DDSURFACEDATA* sd : {&picture, &kept, &cleared})
        DDReleaseSurface(sd);
}
#endif
