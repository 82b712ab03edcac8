// DirectDraw draws fills and blits, scaled ones too, into off-screen surfaces in their system-memory
// copies: what later blits from such a surface, DirectDraw's own reads of it and locks see is what
// the memory back end draws.
#include "tests/game/platform/DisplayFixture.h"

#include "game/platform/Blit.h"
#include "game/platform/DirectDrawFrame.h"

#include <doctest/doctest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#ifdef _WIN32
namespace {

constexpr int kWork = 64;

// A work surface drawn into and drawn from in turns, as the character effects use theirs: filled
// with the colour key, a keyed sprite stretched into it by 3 × 2.5, copied keyed onto the screen
// twice, then an opaque picture copied over part of its transparent area and the work copied
// again (a copy by the opaque runs its first copies found would leave the new dots out), stretched
// onto the screen, and a blit within the work (DirectDraw's own, which must see the copy's dots).
// The screen and the work's pixels, one after the other.
std::vector<uint8_t> DrawnThroughWork()
{
    DDSetTransmit(255, 0, 255);
    g_DD.palSource[5] = {0x20, 0x20, 0x20, 0};
    WriteBmp24("sprite.bmp", 16, 16, [](int x, int y) {
        if (x < 3 || y < 2 || x > 12)
            return 0xFF00FFu;
        return static_cast<uint32_t>((x * 15) << 16 | (y * 15) << 8 | 0x80);
    });
    WriteBmp24("solid.bmp", 16, 16,
               [](int x, int y) { return static_cast<uint32_t>(0x30 << 16 | x * 16 << 8 | y * 16); });
    DDSURFACEDATA sprite, solid, work;
    REQUIRE(DDCreateSurfaceFromFile(&sprite, "sprite.bmp", 1, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
    REQUIRE(DDCreateSurfaceFromFile(&solid, "solid.bmp", 1, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
    REQUIRE(DDCreateSurface(&work, kWork, kWork, 1, 0, 0, 0, 0));
    DDFillRect(&BackBuffer, 0, 0, 640, 480, 5);
    DDFillRectRGB(&work, 0, 0, kWork, kWork, 0xFF00FF);
    DDBltEx(&work, 2, 4, 48, 40, &sprite, 0, 0, 16, 16, 1);
    DDBlt(&BackBuffer, 10, 10, kWork, kWork, &work, 0, 0, 1);
    DDBlt(&BackBuffer, 90, 10, kWork, kWork, &work, 0, 0, 1);
    DDBlt(&work, 40, 40, 16, 16, &solid, 0, 0, 0);
    DDBlt(&BackBuffer, 170, 10, kWork, kWork, &work, 0, 0, 1);
    DDBltEx(&BackBuffer, 250, 10, 96, 80, &work, 0, 0, kWork, kWork, 1);
    DDBlt(&work, 0, 48, 32, 16, &work, 32, 40, 0);
    DDBlt(&BackBuffer, 370, 10, kWork, kWork, &work, 0, 0, 0);
    DDPresentBackBuffer(0, 1);
    std::vector<uint8_t> pixels = SurfaceRGB(&BackBuffer, 640, 480);
    const std::vector<uint8_t> workPixels = SurfaceRGB(&work, kWork, kWork);
    pixels.insert(pixels.end(), workPixels.begin(), workPixels.end());
    for (DDSURFACEDATA* sd : {&sprite, &solid, &work})
        DDReleaseSurface(sd);
    return pixels;
}

// Where two pixel lists first differ, "pixel n: rrggbb rrggbb", or "" when they are the same.
std::string FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    if (a.size() != b.size())
        return "lists of different sizes";
    for (size_t i = 0; i + 2 < a.size(); i += 3) {
        if (a[i] == b[i] && a[i + 1] == b[i + 1] && a[i + 2] == b[i + 2])
            continue;
        char text[64];
        std::snprintf(text, sizeof text, "pixel %zu: %02x%02x%02x %02x%02x%02x", i / 3, a[i], a[i + 1], a[i + 2], b[i],
                      b[i + 1], b[i + 2]);
        return text;
    }
    return "";
}

// Scaled blits over each edge of the screen, enlarging by odd ratios and shrinking, keyed and
// not; the screen's pixels.
std::vector<uint8_t> ScaledOverEdges()
{
    DDSetTransmit(255, 0, 255);
    g_DD.palSource[5] = {0x20, 0x20, 0x20, 0};
    WriteBmp24("cells.bmp", 64, 48, [](int x, int y) {
        if ((x + y) % 7 == 0)
            return 0xFF00FFu;
        return static_cast<uint32_t>((x * 4) << 16 | (y * 5) << 8 | ((x * 3 + y) & 0x7F));
    });
    DDSURFACEDATA cells;
    REQUIRE(DDCreateSurfaceFromFile(&cells, "cells.bmp", 1, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
    DDFillRect(&BackBuffer, 0, 0, 640, 480, 5);
    DDBltEx(&BackBuffer, -37, -23, 150, 110, &cells, 3, 5, 61, 43, 0);
    DDBltEx(&BackBuffer, 300, -29, 45, 40, &cells, 0, 0, 64, 48, 1);
    DDBltEx(&BackBuffer, -31, 200, 41, 37, &cells, 0, 0, 64, 48, 0);
    DDBltEx(&BackBuffer, 587, 431, 101, 93, &cells, 1, 2, 60, 45, 1);
    DDPresentBackBuffer(0, 1);
    std::vector<uint8_t> pixels = SurfaceRGB(&BackBuffer, 640, 480);
    DDReleaseSurface(&cells);
    return pixels;
}

// The drawing on the memory back end and on DirectDraw, which composes its frame in memory.
void CheckSameAsMemory(const std::function<std::vector<uint8_t>()>& draw)
{
    std::vector<uint8_t> drawn[2];
    int started = 0;
    for (TestBackEnd kind : {TestBackEnd::Memory, TestBackEnd::DD7}) {
        DisplayTest t;
        if (!t.Start(kind))
            continue;
        drawn[kind == TestBackEnd::DD7] = draw();
        ++started;
    }
    if (started == 2)
        CHECK(FirstDifference(drawn[1], drawn[0]) == "");
}

} // namespace

TEST_CASE("DirectDraw draws into a work surface's copy and blits from it with the memory back end's dots")
{
    CheckSameAsMemory(DrawnThroughWork);
}

TEST_CASE("DirectDraw composing its frame shows a scaled blit over the screen's edges with the memory back end's dots")
{
    CheckSameAsMemory(ScaledOverEdges);
}
#endif
