// The device draw sink under Direct3D: while a batch is open the blits queue, and every other call
// (a fill, a text, a batch begun inside it, a character effect) lands after the blits made before
// it and under those made after it, as if nothing had been queued; the effects that draw as blits
// join the batch.
#include "tests/game/platform/DisplayFixture.h"

#include "game/platform/Bitmaps.h"
#include "game/platform/Blit.h"
#include "game/platform/D3D9BackEnd.h"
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
        // The character effects: some queue as blits, some draw at once (a rotation), some as
        // dots computed in memory (drawn as new dots, then from a kept texture).
        {"a burst", [&](cDeviceDrawSink& sink, int x, int y) { sink.BltBurst(&BackBuffer, x, y, 3, 8, &white, 0, 0, 0, 1); },
         0xFFFFFF},
        {"a split", [&](cDeviceDrawSink& sink, int x, int y) {
             sink.BltSplit(&BackBuffer, x, y, 3, 8, 2, 0, &white, 0, 0, 1, 0);
         },
         0xFFFFFF},
        {"a wave", [&](cDeviceDrawSink& sink, int x, int y) {
             sink.BltWave(&BackBuffer, x, y, 3, 8, 2, 0.0, 0, 2, &white, 0, 0, 1, 0);
         },
         0xFFFFFF},
        {"a circle", [&](cDeviceDrawSink& sink, int x, int y) {
             sink.BltCircle(&BackBuffer, x + 1, y + 4, 1, 4, 8, 1, &white, 4, 4, 1);
         },
         0xFFFFFF},
        {"a card flip", [&](cDeviceDrawSink& sink, int x, int y) {
             sink.BltCardFlip(&BackBuffer, x, y, 3, 8, &white, 0, 0, &white, 0, 0, 3, 8, 1, 0, 0);
         },
         0xFFFFFF},
        {"a rotation", [&](cDeviceDrawSink& sink, int x, int y) {
             sink.BltRotate(&BackBuffer, x + 1, y + 4, 3, 8, 1, 4, 0, &white, 0, 0, 1);
         },
         0xFFFFFF},
        {"a lens", [&](cDeviceDrawSink& sink, int x, int y) { sink.BltLens(&BackBuffer, x + 1, y + 2, 1, 0, &white, 4, 4, 1); },
         0xFFFFFF},
        {"a blur", [&](cDeviceDrawSink& sink, int x, int y) { sink.Blur(&BackBuffer, x, y, 3, 8, 1, 1, &white, 0, 0, 1); },
         0xFFFFFF},
        {"a blur drawn a second time (from its kept texture)", [&](cDeviceDrawSink& sink, int x, int y) {
             sink.Blur(&BackBuffer, x + 100, y, 3, 8, 1, 1, &white, 0, 0, 1);
             sink.Blur(&BackBuffer, x, y, 3, 8, 1, 1, &white, 0, 0, 1);
         },
         0xFFFFFF},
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
        D3DReleaseKeptDots();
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
TEST_CASE("Direct3D: character effects that draw as blits of the batch's picture join the open batch, all in one "
          "device draw")
{
    DisplayTest t;
    if (!t.Start(TestBackEnd::D3D9))
        return;
    DDSetTransmit(255, 0, 255);
    WriteBmp24("white.bmp", 8, 8, [](int, int) { return 0xFFFFFFu; });
    DDSURFACEDATA white;
    REQUIRE(DDCreateSurfaceFromFile(&white, "white.bmp", 1, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
    DDFillSurfaceRGB(&BackBuffer, 0xFF000000);
    cDeviceDrawSink sink;
    sink.BeginBatch();
    const long before = D3DDeviceDraws();
    sink.Blt(&BackBuffer, 10, 10, 8, 8, &white, 0, 0, 1);
    sink.BltBurst(&BackBuffer, 20, 10, 8, 8, &white, 0, 0, 0, 1);
    sink.BltSplit(&BackBuffer, 30, 10, 8, 8, 2, 0, &white, 0, 0, 1, 1);
    sink.BltWave(&BackBuffer, 40, 10, 8, 8, 2, 0.0, 0, 2, &white, 0, 0, 1, 0);
    sink.BltCircle(&BackBuffer, 54, 14, 4, 4, 8, 2, &white, 4, 4, 1);
    sink.BltCardFlip(&BackBuffer, 60, 10, 8, 8, &white, 0, 0, &white, 0, 0, 8, 8, 1, 0, 0);
    sink.Blt(&BackBuffer, 70, 10, 8, 8, &white, 0, 0, 1);
    sink.EndBatch();
    CHECK(D3DDeviceDraws() - before == 1);
    for (int x : {10, 20, 30, 40, 50, 60, 70}) {
        CAPTURE(x);
        CHECK((ReadPixel(&BackBuffer, x + 3, 13) & 0xFFFFFF) == 0xFFFFFF);
    }
    DDReleaseSurface(&white);
}
#endif
