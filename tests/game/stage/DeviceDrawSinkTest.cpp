// The device draw sink under Direct3D: while a batch is open the blits queue, and every other call
// (a fill, a text, a batch begun inside it, an effect) lands after the blits made before it and
// under those made after it, as if nothing had been queued.
#include "tests/game/platform/DisplayFixture.h"

#include "game/platform/Bitmaps.h"
#include "game/platform/Blit.h"
#include "game/platform/Font.h"
#include "game/stage/DeviceDrawSink.h"

#include <doctest/doctest.h>

#include <cstdio>
#include <functional>

#ifdef _WIN32
namespace {

constexpr unsigned kGreen = 5;

// What is made between the blits of a batch, over the 3 × 8 spot at (x, y).
struct Between {
    const char* name;
    std::function<void(cDeviceDrawSink&, int x, int y)> make;
    uint32_t expected; // the spot's colour where the call drew
};

FONTDESC LetterFont()
{
    FONTDESC d = {};
    std::snprintf(d.szFace, sizeof d.szFace, "%s", "ＭＳ ゴシック");
    d.nHeight = 16;
    d.nColorIndex = kGreen;
    return d;
}

} // namespace

TEST_CASE("Direct3D: the device sink shows the calls made in an open batch in the order made")
{
    DisplayTest t;
    if (!t.Start(TestBackEnd::D3D9))
        return;
    DDSetTransmit(255, 0, 255);
    g_DD.palSource[kGreen] = {0, 255, 0, 0};
    WriteBmp24("red.bmp", 8, 8, [](int, int) { return 0xFF0000u; });
    WriteBmp24("blue.bmp", 8, 8, [](int, int) { return 0x0000FFu; });
    WriteBmp24("white.bmp", 8, 8, [](int, int) { return 0xFFFFFFu; });
    DDSURFACEDATA red, blue, white;
    REQUIRE(DDCreateSurfaceFromFile(&red, "red.bmp", 1, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
    REQUIRE(DDCreateSurfaceFromFile(&blue, "blue.bmp", 1, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
    REQUIRE(DDCreateSurfaceFromFile(&white, "white.bmp", 1, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
    cFont font;
    REQUIRE(font.Create(LetterFont(), 0, nullptr, nullptr));
    const Between calls[] = {
        {"a fill", [](cDeviceDrawSink& sink, int x, int y) { sink.FillRect(&BackBuffer, x, y, 3, 8, kGreen); },
         0x00FF00},
        {"a blend of another picture",
         [&](cDeviceDrawSink& sink, int x, int y) { sink.BltBlend(&BackBuffer, x, y, 3, 8, &white, 0, 0, 1, 128); },
         0},
        {"a mosaic", [&](cDeviceDrawSink& sink, int x, int y) { sink.Mosaic(&BackBuffer, x, y, 3, 8, 4, &white, 0, 0, 1); },
         0xFFFFFF},
        {"a text (which batches its own glyphs)",
         [&](cDeviceDrawSink& sink, int, int) { sink.Text(&BackBuffer, font, 300, 300, "A"); }, 0xFF0000},
        {"a batch begun inside it", [&](cDeviceDrawSink& sink, int x, int y) {
             sink.BeginBatch();
             sink.Blt(&BackBuffer, x, y, 3, 8, &white, 0, 0, 1);
             sink.EndBatch();
         },
         0xFFFFFF},
    };
    cDeviceDrawSink sink;
    int y = 10;
    for (const Between& call : calls) {
        CAPTURE(std::string(call.name));
        DDFillSurfaceRGB(&BackBuffer, 0xFF000000);
        // Red under the call's spot and beyond it, blue over the red's right half after the call.
        sink.BeginBatch();
        sink.Blt(&BackBuffer, 10, y, 8, 8, &red, 0, 0, 1);
        call.make(sink, 10, y);
        sink.Blt(&BackBuffer, 14, y, 8, 8, &blue, 0, 0, 1);
        sink.Blt(&BackBuffer, 40, y, 8, 8, &red, 0, 0, 1);
        sink.EndBatch();
        const uint32_t left = ReadPixel(&BackBuffer, 11, y + 2) & 0xFFFFFF;
        if (call.expected)
            CHECK(left == call.expected);
        else
            CHECK((left != 0xFF0000 && left != 0xFFFFFF && left != 0)); // half red, half white
        CHECK((ReadPixel(&BackBuffer, 13, y + 2) & 0xFFFFFF) == 0xFF0000); // queued before the call
        CHECK((ReadPixel(&BackBuffer, 15, y + 2) & 0xFFFFFF) == 0x0000FF);
        CHECK((ReadPixel(&BackBuffer, 41, y + 2) & 0xFFFFFF) == 0xFF0000); // queued after the call
        y += 20;
    }
    DDReleaseSurface(&white);
    DDReleaseSurface(&blue);
    DDReleaseSurface(&red);
}
#endif
