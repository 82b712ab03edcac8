// Glyph-cache layout: characters, measuring, letters, cache geometry and cell assignment.
#include "game/platform/GlyphLayout.h"

#include <doctest/doctest.h>

#include <string>

namespace {

// Joins the first two bytes of a literal into one code, the lead byte in the high half: 0x82, 0xA0
// gives 0x82A0. The casts to uint8_t keep bytes from 0x80 up from being sign-extended where char
// is signed. The literals must be compiled as two-byte characters, since a third byte would be
// ignored.
GlyphCode Code(const char* sjis)
{
    return static_cast<GlyphCode>(static_cast<uint8_t>(sjis[0]) << 8 | static_cast<uint8_t>(sjis[1]));
}

} // namespace

TEST_CASE("the initial full-width set: 256 distinct characters in syllabary order")
{
    const std::vector<GlyphCode>& set = InitialFullWidthSet();
    REQUIRE(set.size() == 256);
    CHECK(set[0] == Code("０"));
    CHECK(set[255] == Code("："));
    // Stays -1 if the character is missing, so the REQUIRE below ends the test before de is used
    // as an index.
    int de = -1;
    for (int i = 0; i < 256; ++i)
        if (set[i] == Code("デ"))
            de = i;
    REQUIRE(de >= 0);
    CHECK(set[de + 1] == Code("ド"));
    CHECK(set[de + 2] == Code("バ"));
}

TEST_CASE("cell measuring counts characters, not bytes, and cuts long lines")
{
    TextExtent e = MeasureCellText("ABC", 16, 16);
    CHECK(e.nWidth == 48);
    CHECK(e.nHeight == 16);
    // Five bytes before the line break but three characters, so 3 * 10 wide; two lines give 2 * 12
    // high.
    e = MeasureCellText("あいA\nB", 10, 12);
    CHECK(e.nWidth == 30);
    CHECK(e.nHeight == 24);
    CHECK(MeasureCellText("", 10, 10).nWidth == 0);
    // With cells one dot wide the measured width equals the number of characters kept, which
    // exposes the cut directly.
    std::string longLine(600, 'x');
    CHECK(MeasureCellText(longLine.c_str(), 1, 1).nWidth == GLYPH_LINE_BYTES);
}

TEST_CASE("glyph placement: spaces, letters, half-width kana and full-width characters")
{
    std::vector<GlyphPlace> g = LayOutGlyphs("ab\ncd", 10, 12, true);
    REQUIRE(g.size() == 4);
    CHECK(g[0].kind == GLYPH_LETTER);
    CHECK((g[2].x == 0 && g[2].y == 12));
    CHECK(LayOutGlyphs("ab", 10, 12, false)[1].kind == GLYPH_HALF);

    // Seven bytes make five places, and x advances one cell per character, so Z lands at 4 * 10. Z
    // also ends the \x40 escape; a letter from A to F there would be read as part of it.
    g = LayOutGlyphs(" \xB1\x82\xA0\x81\x40Z", 10, 10, true);
    REQUIRE(g.size() == 5);
    CHECK(g[0].kind == GLYPH_SPACE);
    CHECK((g[1].kind == GLYPH_HALF && g[1].b0 == 0xB1)); // half-width katakana
    CHECK((g[2].kind == GLYPH_FULL && g[2].b0 == 0x82 && g[2].b1 == 0xA0 && g[2].x == 20));
    CHECK(g[3].kind == GLYPH_FULL_SPACE);
    CHECK((g[4].kind == GLYPH_HALF && g[4].x == 40));
    // A lead byte at the end of the text is drawn as a single byte.
    g = LayOutGlyphs("\x82", 10, 10, false);
    REQUIRE(g.size() == 1);
    CHECK(g[0].kind == GLYPH_HALF);
}

TEST_CASE("half-width cache text and full-width cache geometry")
{
    std::string text = HalfCacheText();
    // One leading line break, then 15 rows of 17 bytes. Row r starts at 1 + (r - 1) * 17, so row
    // 10, column 1 holds 10 * 16 + 1 = 0xA1.
    CHECK(text.size() == 1 + 15 * 17);
    CHECK(text[0] == '\n');
    CHECK(static_cast<uint8_t>(text[1 + 9 * 17 + 1]) == 0xA1); // row 10, column 1
    CHECK(FullCacheColumns(true, 10, 640) == 32);
    CHECK(FullCacheRows(true, 10, 480) == 32);
    CHECK(FullCacheColumns(true, 32, 640) == 32);
    CHECK(FullCacheColumns(false, 32, 640) == 20);
    // 480 / 10 would allow 48 rows, but the result stops at 30; at size 32 the division decides,
    // 480 / 32 = 15.
    CHECK(FullCacheRows(false, 10, 480) == 30);
    CHECK(FullCacheRows(false, 32, 480) == 15);
    CHECK(FullCacheColumns(true, 0, 640) == 0);
}

TEST_CASE("the first new glyph of the 10-pixel font lands in cell 256: column 0, row 8")
{
    // 32 columns by 32 rows. The initial set takes cells 0 to 255, so the next cell is 256: 256 /
    // 32 = row 8, at y = 8 * 10.
    cGlyphIndex index(10, 10, FullCacheColumns(true, 10, 640), FullCacheRows(true, 10, 480));
    for (GlyphCode code : InitialFullWidthSet())
        REQUIRE(index.Add(code));
    CHECK(index.Find(Code("ド")) >= 0);
    CHECK(index.Find(Code("漢")) == -1);
    REQUIRE(index.Add(Code("漢")));
    const cGlyphIndex::Entry& e = index.m_vEntries.back();
    CHECK(e.nCell == 256);
    CHECK(e.x == 0);
    CHECK(e.y == 80);

    cGlyphIndex tiny(8, 8, 1, 2);
    CHECK(tiny.Add(1));
    CHECK(tiny.Add(2));
    CHECK_FALSE(tiny.Add(3)); // full: drawn directly from then on
    CHECK(tiny.Full());
}

TEST_CASE("glyph sheet rows: boxes side by side, a new row below the tallest, a new page when full")
{
    cGlyphShelves shelves(32, 24);
    struct Step {
        const char* name;
        int w, h;
        cGlyphShelves::Place expected;
    };
    // The steps share one cGlyphShelves, so each expected place depends on those before it and the
    // order matters. The first row fills 10 + 12 + 10 = 32 dots and its tallest box puts the next
    // row at y = 12; that row ends at 24, the page height.
    const Step steps[] = {
        {"the first box begins page 0", 10, 8, {0, 0, 0}},
        {"beside it, taller", 12, 12, {0, 10, 0}},
        {"filling the row exactly", 10, 5, {0, 22, 0}},
        {"no room beside: a row below the tallest box", 1, 1, {0, 0, 12}},
        {"the last row fits exactly", 30, 12, {0, 1, 12}},
        {"no row below fits: a new page", 4, 4, {1, 0, 0}},
        {"a box as large as a page takes a page of its own", 32, 24, {2, 0, 0}},
    };
    for (const Step& s : steps) {
        INFO(s.name);
        // Starts at -1, which no expected place contains, so a field left unwritten by Add fails
        // the checks.
        cGlyphShelves::Place place = {-1, -1, -1};
        REQUIRE(shelves.Add(s.w, s.h, place));
        CHECK(place.nPage == s.expected.nPage);
        CHECK(place.x == s.expected.x);
        CHECK(place.y == s.expected.y);
    }
    CHECK(shelves.Pages() == 3);
    cGlyphShelves::Place place = {};
    CHECK_FALSE(shelves.Add(33, 1, place)); // wider than a page
    CHECK_FALSE(shelves.Add(1, 25, place)); // taller than a page
    CHECK_FALSE(shelves.Add(0, 5, place));  // an empty glyph has no place
    // Refused boxes must not open a page.
    CHECK(shelves.Pages() == 3);
}
