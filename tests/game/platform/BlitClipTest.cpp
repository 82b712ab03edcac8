// Blit clipping against both surfaces, unscaled, scaled and flipped, for both back ends.
#include "game/platform/BlitClip.h"

#include <doctest/doctest.h>

namespace {

// Checks ClipBlitRect, which trims a blit in place against a destination and a source and returns
// 0 when nothing is left to draw. A table compares exact results for the Direct3D and DirectDraw
// variants, and a sweep then checks only the bounds over many positions. Rectangles list x, y, w,
// h on the destination, then sx, sy, sw, sh on the source, where a negative sw is a mirrored span
// running left from sx.
struct ClipCase {
    const char* name;
    bool bDevice; // Direct3D: the device clips the destination of scaled blits
    BlitRect in;
    int result;
    BlitRect out;
};

} // namespace

TEST_CASE("blit clipping keeps every read and write inside both surfaces")
{
    // Destination 640x480, source 64x64.
    const ClipCase cases[] = {
        {"left overhang moves the source", true, {-10, 0, 32, 32, 0, 0, 32, 32}, 1, {0, 0, 22, 32, 10, 0, 22, 32}},
        {"right overhang", false, {630, 470, 32, 32, 0, 0, 32, 32}, 1, {630, 470, 10, 10, 0, 0, 10, 10}},
        {"negative source start is cut, destination stays", true, {5, 5, 32, 32, -5, -6, 32, 32}, 1,
         {5, 5, 27, 26, 0, 0, 27, 26}},
        {"source right edge", true, {0, 0, 32, 32, 50, 40, 32, 32}, 1, {0, 0, 14, 24, 50, 40, 14, 24}},
        {"both edges at once stay inside", false, {-10, -10, 64, 64, 0, 0, 64, 64}, 1,
         {0, 0, 54, 54, 10, 10, 54, 54}},
        {"entirely right of the destination", true, {700, 0, 32, 32, 0, 0, 32, 32}, 0, {}},
        {"entirely left of the destination", true, {-40, 0, 32, 32, 0, 0, 32, 32}, 0, {}},
        {"zero width", true, {0, 0, 0, 32, 0, 0, 0, 32}, 0, {}},
        {"zero source height", true, {0, 0, 32, 32, 0, 0, 32, 0}, 0, {}},
        {"flipped under Direct3D", true, {0, 0, 32, 32, 32, 0, -32, 32}, 1, {0, 0, 32, 32, 32, 0, -32, 32}},
        {"flipped under DirectDraw", false, {0, 0, 32, 32, 32, 0, -32, 32}, 1, {0, 0, 32, 32, 32, 0, -32, 32}},
        {"flipped span cut at the source's right", true, {0, 0, 32, 32, 80, 0, -32, 32}, 1,
         {0, 0, 16, 32, 64, 0, -16, 32}},
        {"flipped span outside the source", true, {0, 0, 32, 32, -10, 0, -5, 32}, 0, {}},
        {"scaled source cut scales the destination", true, {0, 0, 64, 64, 48, 0, 32, 32}, 1,
         {0, 0, 32, 64, 48, 0, 16, 32}},
        {"scaled, device clips the destination", true, {-32, 0, 64, 64, 0, 0, 32, 32}, 1,
         {-32, 0, 64, 64, 0, 0, 32, 32}},
        {"scaled, DirectDraw clips the left", false, {-32, 0, 64, 64, 0, 0, 32, 32}, 1,
         {0, 0, 32, 64, 16, 0, 16, 32}},
        {"scaled, DirectDraw clips the right", false, {600, 0, 80, 64, 0, 0, 32, 32}, 1,
         {600, 0, 40, 64, 0, 0, 16, 32}},
        {"scaled, DirectDraw destination beyond the width", false, {640, 0, 64, 64, 0, 0, 32, 32}, 0, {}},
        {"scaled, DirectDraw entirely left", false, {-100, 0, 64, 64, 0, 0, 32, 32}, 0, {}},
    };
    for (const ClipCase& c : cases) {
        CAPTURE(c.name);
        BlitRect r = c.in;
        int result = ClipBlitRect(r, 640, 480, 64, 64, c.bDevice);
        CHECK(result == c.result);
        // A rejected blit is judged by its result alone, so its out is left empty.
        if (!c.result)
            continue;
        CHECK(r.x == c.out.x);
        CHECK(r.y == c.out.y);
        CHECK(r.w == c.out.w);
        CHECK(r.h == c.out.h);
        CHECK(r.sx == c.out.sx);
        CHECK(r.sy == c.out.sy);
        CHECK(r.sw == c.out.sw);
        CHECK(r.sh == c.out.sh);
    }
}

TEST_CASE("unscaled clipping never reads or writes outside either surface")
{
    // Every position of a 40x40 blit around a 32x24 destination from a 16x16 source.
    for (int x = -50; x <= 40; x += 3) {
        for (int sx = -20; sx <= 20; sx += 3) {
            // At 40x40 the blit is larger than either surface and can hang over opposite edges at
            // once. The ranges also reach positions wholly outside, such as x = -50 or sx = 19,
            // which are skipped when rejected.
            BlitRect r = {x, x / 2, 40, 40, sx, sx, 40, 40};
            if (!ClipBlitRect(r, 32, 24, 16, 16, false))
                continue;
            CAPTURE(x);
            CAPTURE(sx);
            CHECK(r.x >= 0);
            CHECK(r.x + r.w <= 32);
            CHECK(r.y >= 0);
            CHECK(r.y + r.h <= 24);
            CHECK(r.sx >= 0);
            CHECK(r.sx + r.sw <= 16);
            CHECK(r.sy >= 0);
            CHECK(r.sy + r.sh <= 16);
        }
    }
}
