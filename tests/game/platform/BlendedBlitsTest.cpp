// Washed and translucent blits on the device and pixel paths of every back end, the blend table.
#include "tests/game/platform/DisplayFixture.h"

#include "game/platform/BlendedBlits.h"
#include "game/platform/Bitmaps.h"
#include "game/platform/Blit.h"

#include <doctest/doctest.h>

#include <cstdlib>

namespace {

uint32_t Rgb(DDSURFACEDATA* lpSD, int x, int y) { return ReadPixel(lpSD, x, y) & 0xFFFFFF; }

bool Near(uint32_t a, uint32_t b)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255)) > 1)
            return false;
    return true;
}

void WriteRed(const char* path) { WriteBmp24(path, 16, 16, [](int x, int) { return x < 2 ? 0xFF00FFu : 0xC80000u; }); }

// Onto the back buffer: Direct3D draws on the device (the tint keeps 80/255 of the picture at
// level 2, nAlpha makes the blend translucent); the DirectDraw forms mix pixels (two halvings
// toward the wash colour, a half-and-half blend whatever nAlpha, unmixed over the colour key).
void WashAndBlendOn(TestBackEnd kind, DisplayTest&)
{
    bool bDevice = kind == TestBackEnd::D3D9;
    DDSetTransmit(255, 0, 255);
    g_DD.palDisplay[5] = {0, 0, 200, 0};
    WriteRed("red.bmp");
    DDSURFACEDATA red;
    REQUIRE(DDCreateSurfaceFromFile(&red, "red.bmp", 1, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
    DDFillRectRGB(&BackBuffer, 0, 0, 640, 480, 0xFF000000);

    CHECK(DDBltTint(&BackBuffer, 10, 10, 16, 16, &red, 0, 0, 1, g_DD.palDisplay, g_BlendTable, 5, 2) == 1);
    if (bDevice)
        CHECK(Near(Rgb(&BackBuffer, 14, 14), 0x3E0089)); // 200*80/255, 200*175/255
    else
        CHECK(Rgb(&BackBuffer, 14, 14) == 0x320096);
    CHECK(Rgb(&BackBuffer, 10, 14) == 0); // transparent column
    CHECK(DDBltTint(&BackBuffer, 10, 10, 16, 16, &red, 0, 0, 1, g_DD.palDisplay, g_BlendTable, 5, 0) == 1);

    DDFillRectRGB(&BackBuffer, 40, 10, 16, 16, 0xFF0000C8);
    CHECK(DDBltHalfBlend(&BackBuffer, 40, 10, 16, 16, &red, 0, 0, 1, g_BlendTable) == 1);
    CHECK(Near(Rgb(&BackBuffer, 44, 14), 0x640064));
    DDFillRectRGB(&BackBuffer, 70, 10, 16, 16, 0xFF0000C8);
    CHECK(DDBltBlend(&BackBuffer, 70, 10, 16, 16, &red, 0, 0, 1, g_BlendTable, 255) == 1);
    CHECK(Rgb(&BackBuffer, 74, 14) == (bDevice ? 0x0000C8u : 0x640064u)); // invisible on the device
    DDFillRectRGB(&BackBuffer, 100, 10, 16, 16, bDevice ? 0xFF0000C8 : 0xFF00FF);
    CHECK(DDBltHalfBlend(&BackBuffer, 100, 10, 16, 16, &red, 0, 0, 1, g_BlendTable) == 1);
    if (!bDevice)
        CHECK(Rgb(&BackBuffer, 104, 14) == 0xC80000); // over the colour key: unmixed
    SaveScreenshot("blended", kind);

    // A failed lock is a failure under every back end.
    DDSURFACEDATA empty;
    CHECK(DDBltBlend(&BackBuffer, 0, 0, 4, 4, &empty, 0, 0, 1, g_BlendTable, 0) == 0);
    DDReleaseSurface(&red);
}

void ReadBlendTableOn(TestBackEnd, DisplayTest&)
{
    static BYTE table[65536];
    table[100] = 9;
    CHECK(DDLoadBlendTable(table, "none.dat") == 0);
    CHECK(table[100] == 9);
    WriteFileBytes("short.dat", Bytes(10, 3));
    CHECK(DDLoadBlendTable(table, "short.dat") == 1);
    CHECK(table[9] == 3);
    CHECK(table[100] == 9); // a short file leaves the rest
}

} // namespace

TEST_CASE("washed and translucent blits onto the back buffer of every back end")
{
    OnEachStartedBackEnd(DrawingBackEnds(), WashAndBlendOn);
}

TEST_CASE("the DirectDraw forms read the blend table file, a short one only in part")
{
    OnEachStartedBackEnd(DirectDrawFormBackEnds(), ReadBlendTableOn);
}

#ifdef _WIN32
TEST_CASE("Direct3D: pixel paths into a system-memory texture, a failed lock, no blend table")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    DDSetTransmit(255, 0, 255);
    g_DD.palDisplay[5] = {0, 0, 200, 0};
    WriteRed("red.bmp");
    DDSURFACEDATA red, system;
    REQUIRE(DDCreateSurfaceFromFile(&red, "red.bmp", 1, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
    REQUIRE(DDCreateSurface(&system, 16, 16, 0, 0, DTMEMORYTYPE_SYSTEM, 0, 0));
    DDFillSurfaceRGB(&system, 0xFF0000C8);
    CHECK(DDBltHalfBlend(&system, 0, 0, 16, 16, &red, 0, 0, 1, g_BlendTable) == 1);
    CHECK(ReadPixel(&system, 4, 4) == 0xFF640064);
    CHECK(ReadPixel(&system, 0, 4) == 0xFF0000C8);
    CHECK(DDBltTint(&system, 0, 0, 16, 16, &red, 0, 0, 1, g_DD.palDisplay, g_BlendTable, 5, 1) == 1);
    CHECK(ReadPixel(&system, 4, 4) == 0xFF640064);

    DDSURFACEDATA empty;
    CHECK(DDBltHalfBlend(&system, 0, 0, 4, 4, &empty, 0, 0, 1, g_BlendTable) == 0);
    CHECK(DDLoadBlendTable(g_BlendTable, "none.dat") == 1); // Direct3D reads nothing
    DDReleaseSurface(&system);
    DDReleaseSurface(&red);
}
#endif
