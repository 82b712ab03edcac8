// Glyphs copied from a glyph sheet: the inked box of a rendered glyph under a colour key, and the
// boxes of a text cut to its area, refused where two of them share a dot.
#include "game/platform/GlyphBoxes.h"

#include <doctest/doctest.h>

#include <vector>

TEST_CASE("the inked box: dots whose keyed bits differ from the key, in the rectangle looked at")
{
    // 6 x 4 dots of 32 bits; the key is 0x00FF00FF, whose fourth byte DirectDraw does not compare.
    std::vector<uint32_t> dots(6 * 4, 0x00FF00FF);
    dots[1 * 6 + 2] = 0xFFFF00FF; // the key with another fourth byte: transparent
    dots[1 * 6 + 3] = 0x00FFFFFF;
    dots[2 * 6 + 1] = 0x00FF00FE;
    dots[3 * 6 + 5] = 0x00000000; // outside the rectangle looked at
    const LockedPixels pixels = {reinterpret_cast<uint8_t*>(dots.data()), 6, 6, 4, 4};
    const InkRect ink = FindInk(pixels, 0, 0, 5, 4, 0x00FF00FF, 0xFFFFFF);
    CHECK(ink.x == 1);
    CHECK(ink.y == 1);
    CHECK(ink.w == 3);
    CHECK(ink.h == 2);
    CHECK(FindInk(pixels, 0, 0, 1, 4, 0x00FF00FF, 0xFFFFFF).w == 0);

    std::vector<uint16_t> words(4 * 2, 0xF81F);
    words[1 * 4 + 3] = 0x001F;
    const LockedPixels pixels16 = {reinterpret_cast<uint8_t*>(words.data()), 4, 4, 2, 2};
    const InkRect ink16 = FindInk(pixels16, 0, 0, 4, 2, 0xF81F, 0xFFFF);
    CHECK((ink16.x == 3 && ink16.y == 1 && ink16.w == 1 && ink16.h == 1));
}

TEST_CASE("glyph boxes cut to the text's area, each page place moving with its box")
{
    struct Case {
        const char* name;
        GlyphBox box;
        bool bKept;
        GlyphBox expected;
    };
    const Case cases[] = {
        {"inside: unchanged", {2, 3, 4, 5, 1, 10, 20}, true, {2, 3, 4, 5, 1, 10, 20}},
        {"over the top-left corner", {-2, -1, 4, 5, 0, 10, 20}, true, {0, 0, 2, 4, 0, 12, 21}},
        {"over the bottom-right corner", {18, 8, 4, 5, 0, 10, 20}, true, {18, 8, 2, 2, 0, 10, 20}},
        {"above the area", {3, -6, 4, 5, 0, 10, 20}, false, {}},
        {"right of the area", {20, 0, 4, 5, 0, 10, 20}, false, {}},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        std::vector<GlyphBox> boxes = {c.box};
        CHECK(CutGlyphBoxes(boxes, 20, 10));
        REQUIRE(boxes.size() == (c.bKept ? 1u : 0u));
        if (!c.bKept)
            continue;
        const GlyphBox& b = boxes[0];
        CHECK((b.x == c.expected.x && b.y == c.expected.y && b.w == c.expected.w && b.h == c.expected.h));
        CHECK((b.nPage == c.expected.nPage && b.sx == c.expected.sx && b.sy == c.expected.sy));
    }
}

TEST_CASE("glyph boxes that share a dot are refused; boxes that only touch are not")
{
    std::vector<GlyphBox> touching = {{0, 0, 5, 5, 0, 0, 0}, {5, 0, 5, 5, 0, 5, 0}, {0, 5, 10, 2, 0, 0, 5}};
    CHECK(CutGlyphBoxes(touching, 20, 20));
    std::vector<GlyphBox> sharing = {{0, 0, 5, 5, 0, 0, 0}, {8, 0, 2, 2, 0, 5, 0}, {4, 4, 3, 3, 0, 0, 5}};
    CHECK_FALSE(CutGlyphBoxes(sharing, 20, 20));
    // Boxes that would share a dot outside the area do not once cut to it.
    std::vector<GlyphBox> cutApart = {{-4, 0, 5, 5, 0, 0, 0}, {-4, 0, 4, 5, 0, 5, 0}};
    CHECK(CutGlyphBoxes(cutApart, 20, 20));
    CHECK(cutApart.size() == 1);
}
