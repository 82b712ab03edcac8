// Rotation, lens and circle strips over pixel memory: exact right angles, weak lenses, strip widths.
#include "game/platform/PixelEffects.h"
#include "game/platform/StripEffects.h"

#include <doctest/doctest.h>

#include <cstring>
#include <vector>

namespace {

struct Pixels32 {
    Pixels32(int w, int h, uint32_t fill = 0) : data(static_cast<size_t>(w) * h, fill)
    {
        view = {reinterpret_cast<uint8_t*>(data.data()), w, w, h, 4};
    }
    uint32_t& At(int x, int y) { return data[static_cast<size_t>(y) * view.nPitch + x]; }
    std::vector<uint32_t> data;
    LockedPixels view;
};

PixelLayout D3D32Layout()
{
    PixelLayout l = {};
    l.bD3D = true;
    l.nBpp = 32;
    l.chTexture = g_chA8R8G8B8;
    return l;
}

} // namespace

TEST_CASE("rotation by 0 and 90 degrees is exact; transparent pixels are skipped only when asked")
{
    Pixels32 src(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            src.At(x, y) = 0xFF000000u | static_cast<uint32_t>(y * 4 + x);
    Pixels32 dst(8, 8);
    RotatePixels(dst.view, 4, 4, 4, 4, 2, 2, 0, src.view, 0, 0, false, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            CHECK(dst.At(2 + x, 2 + y) == src.At(x, y));

    Pixels32 turned(8, 8);
    RotatePixels(turned.view, 4, 4, 4, 4, 2, 2, 90, src.view, 0, 0, false, 0);
    // Clockwise on screen: offset (a, b) from the pivot goes to (-b, a).
    for (int b = -2; b < 2; ++b)
        for (int a = -2; a < 2; ++a)
            CHECK(turned.At(4 - b, 4 + a) == src.At(2 + a, 2 + b));

    src.At(2, 2) = 0; // the transparent value of a 32-bit texture
    Pixels32 keyed(8, 8, 0x11111111);
    RotatePixels(keyed.view, 4, 4, 4, 4, 2, 2, 0, src.view, 0, 0, true, 0);
    CHECK(keyed.At(4, 4) == 0x11111111);
    RotatePixels(keyed.view, 4, 4, 4, 4, 2, 2, 0, src.view, 0, 0, false, 0);
    CHECK(keyed.At(4, 4) == 0);

    // A rectangle reaching past the source reads nothing outside it.
    Pixels32 edge(8, 8, 0x22222222);
    RotatePixels(edge.view, 4, 4, 6, 6, 3, 3, 45, src.view, 2, 2, false, 0);
    CHECK(edge.At(1, 1) == 0x22222222);
}

TEST_CASE("lens: too weak to draw, near copy with a deep lens, cleared corners")
{
    CHECK_FALSE(LensWouldDraw(3, 5)); // 9 < 2*5 + 1
    CHECK_FALSE(LensWouldDraw(0, 1));
    CHECK_FALSE(LensWouldDraw(-1, 5));
    CHECK_FALSE(LensWouldDraw(5, -1));
    CHECK(LensWouldDraw(4, 5));

    Pixels32 src(21, 21);
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 21; ++x)
            src.At(x, y) = 0xFF000000u | static_cast<uint32_t>(y << 8 | x);
    Pixels32 dst(21, 21, 0x33333333);
    LensPixels(dst.view, 10, 10, 8, 20, src.view, 10, 10, false, false, D3D32Layout());
    CHECK(dst.At(10, 10) == src.At(10, 10));
    CHECK(dst.At(14, 12) == src.At(14, 12));
    CHECK(dst.At(2, 2) == 0x33333333); // corner of the square outside the disc

    Pixels32 strong(21, 21, 0x33333333);
    LensPixels(strong.view, 10, 10, 8, 2, src.view, 10, 10, false, true, D3D32Layout());
    CHECK(strong.At(2, 2) == 0);                      // cleared outside the disc
    CHECK(strong.At(14, 10) == src.At(11, 10));       // the centre is enlarged
    CHECK(strong.At(0, 0) == 0x33333333);             // outside the square: untouched
}

TEST_CASE("circle strips: widths by row, the middle row one narrower, limits on every side")
{
    std::vector<StripBlit> s = CircleStrips(100, 100, 50, 50, 4, 1, 20, 20, 64);
    REQUIRE(s.size() == 7); // rows 3 .. -3; row -4 has no width
    CHECK(s.front().y == 103);
    CHECK(s.front().sy == 23);
    CHECK(s.back().y == 97);
    CHECK(s[3].y == 100); // t = 0
    CHECK(s[3].w == 6);
    CHECK(s[3].x == 97);
    CHECK(s[3].sx == 17);
    CHECK(s[0].w == 4); // t = 3: 2 * trunc(sqrt(7))
    CHECK(s[2].w == 6); // t = 1: 2 * trunc(sqrt(15))

    // Two columns and two rows from the centre at most.
    s = CircleStrips(100, 100, 2, 2, 4, 1, 20, 20, 64);
    REQUIRE(s.size() == 4); // t = 1, 0, -1, -2
    CHECK(s[1].sx == 18);
    CHECK(s[1].x == 98);
    CHECK(s[1].w == 4);
    for (const StripBlit& strip : s) {
        CHECK(strip.sx >= 18);
        CHECK(strip.sx + strip.w <= 22);
    }
    // The source's right edge.
    s = CircleStrips(100, 100, 50, 50, 4, 1, 62, 20, 64);
    for (const StripBlit& strip : s)
        CHECK(strip.sx + strip.w <= 64);

    s = CircleStrips(100, 100, 50, 50, 4, 2, 20, 20, 64);
    REQUIRE(s.size() == 4);
    CHECK((s[0].y == 102 && s[0].h == 2 && s[0].w == 4));
    CHECK((s[1].y == 100 && s[1].w == 6));
    CHECK((s[3].y == 96 && s[3].w == 4));
    CHECK(CircleStrips(0, 0, 5, 5, 0, 1, 0, 0, 10).empty());
    CHECK(CircleStrips(0, 0, 5, 5, 3, 0, 0, 0, 10).empty());
}
