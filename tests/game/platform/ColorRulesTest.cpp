// 16-bit colour conversion, transparent-colour forms, key collisions and mirroring.
#include "game/platform/ColorRules.h"

#include <doctest/doctest.h>

TEST_CASE("16-bit conversion of palette colours")
{
    CHECK(ColorToPixel(255, 128, 0, g_chR5G6B5) == 0xFBE0);
    CHECK(ColorToPixel(255, 0, 255, g_chR5G6B5) == 0xF81F);
    CHECK(ColorToPixel(255, 255, 255, g_chA1R5G5B5) == 0x7FFF); // no alpha bit
    CHECK(ColorToPixel(8, 8, 8, g_chR5G6B5) == ((0u << 11) | (1u << 5) | 0u));
    CHECK(ScaleChannel(254, 31) == 30); // integer division, not rounding
}

TEST_CASE("every 16-bit field read into a palette channel converts back to itself")
{
    // By the 16-bit rule of fills and maps, and by taking the top bits as GDI's text output does.
    const int maxima[] = {31, 63};
    for (int nMax : maxima) {
        CAPTURE(nMax);
        int nDropped = nMax == 31 ? 3 : 2;
        for (uint32_t field = 0; field <= static_cast<uint32_t>(nMax); ++field) {
            CAPTURE(field);
            uint32_t c = FieldTo8(field, nMax);
            CHECK(c <= 255);
            CHECK(ScaleChannel(c, nMax) == field);
            CHECK((c >> nDropped) == field);
        }
    }
    CHECK(FieldTo8(31, 31) == 255);
    CHECK(FieldTo8(1, 31) == 9); // 8 would convert to 0
    CHECK(FieldTo8(0, 63) == 0);
    CHECK(FieldTo8(7, 0) == 0); // a missing channel stays empty
}

TEST_CASE("transparent-colour forms")
{
    CHECK(KeyTexel16(31, 0, 31, g_chA1R5G5B5) == 0xFC1F);
    CHECK(OpaqueARGB(31, 0, 31) == 0xFF1F001F);
    CHECK(OpaqueARGB(255, 0, 255) == 0xFFFF00FF);
    CHECK(ChannelTo8(0xF81F, CH_R, g_chR5G6B5) == 255);
    CHECK(ChannelTo8(0xF81F, CH_G, g_chR5G6B5) == 0);
    CHECK(ChannelTo8(0x0400, CH_G, g_chR5G6B5) == 32 * 255 / 63);
}

TEST_CASE("24-bit pixels written to 16 bits never collide with the colour key")
{
    const uint16_t wKey = 0xF81F; // magenta on R5G6B5
    // The transparent colour itself becomes the key.
    CHECK(BitmapPixelTo16(255, 0, 255, g_chR5G6B5, wKey, 255, 0, 255) == wKey);
    // A near-magenta that converts onto the key is moved off it; its blue field is at the
    // maximum, so one down.
    CHECK(BitmapPixelTo16(255, 4, 255, g_chR5G6B5, wKey, 255, 0, 255) == wKey - 1);
    // Key with the blue field below the maximum: one up.
    const uint16_t wKeyGreen = 0x07E0;
    CHECK(BitmapPixelTo16(1, 255, 0, g_chR5G6B5, wKeyGreen, 0, 255, 0) == wKeyGreen + 1);
    // Other colours convert plainly.
    CHECK(BitmapPixelTo16(255, 128, 0, g_chR5G6B5, wKey, 255, 0, 255) == 0xFBE0);
}

TEST_CASE("per-cell mirroring")
{
    struct Case { int x, cell, mirrored; };
    const Case cases[] = {{0, 32, 31}, {31, 32, 0}, {32, 32, 63}, {95, 32, 64}, {96, 32, 127}, {0, 4, 3}, {5, 4, 6}};
    for (const Case& c : cases) {
        CAPTURE(c.x);
        CHECK(MirrorIndex(c.x, c.cell) == c.mirrored);
    }
}

TEST_CASE("fade steps toward a colour")
{
    CHECK(FadeChannel(200, 10, 256) == 200); // all picture
    CHECK(FadeChannel(200, 10, 0) == 10);    // all colour
    CHECK(FadeChannel(200, 0, 128) == 100);
    // 16 bits: level 256 is nearly unchanged, as the expansion to 8 bits and back truncates.
    CHECK(FadeField16(31, 31, 0, 256) == 31);
    CHECK(FadeField16(30, 31, 0, 256) == 29);
    CHECK(FadeField16(63, 63, 255, 0) == 63);
    CHECK(FadeField16(0, 63, 255, 0) == 63);
    CHECK(FadeField16(5, 0, 255, 0) == 0); // a missing channel stays empty
}
