// The stage frame benchmark's comparisons of read-back dots: a blit's shown dots against what
// landed, later draws covering earlier ones, mirrored cells, and a text's ink against its font's.
#include "bench/DotMatch.h"

#include <doctest/doctest.h>

namespace {

// Builds expected draws and read-back rectangles by hand and checks how they are compared.
// MatchDraws returns one DotMatch per draw, in draw order, counting the dots compared and those
// that matched; MatchInk does the same for a text from two renders of its font. Whole() needs
// every compared dot to match and at least one to be compared, so an empty comparison does not
// pass. SourceShows and MirroredColumn are checked alone, from tables.
constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kGrey = 0xFF808080;
// Stands for what was in the frame before any draw; it differs from the drawn colours below the
// top byte, so an untouched dot cannot match.
constexpr uint32_t kOld = 0xFF101010;

// A w × h draw at (x, y) of one colour, showing every dot but those listed.
ExpectedDraw Solid(int x, int y, int w, int h, uint32_t colour, std::vector<int> leftOut = {})
{
    ExpectedDraw draw;
    draw.expected = {x, y, w, h, std::vector<uint32_t>(static_cast<size_t>(w * h), colour)};
    draw.shown.assign(static_cast<size_t>(w * h), 1);
    // Each entry is an index counted row by row from the draw's own corner: in a 2 × 2 draw, 3 is
    // the lower right dot. The expected colour stays in place; only the mark is cleared.
    for (int dot : leftOut)
        draw.shown[static_cast<size_t>(dot)] = 0;
    return draw;
}

DotRect Read(int x, int y, int w, int h, uint32_t colour)
{
    return {x, y, w, h, std::vector<uint32_t>(static_cast<size_t>(w * h), colour)};
}

// Takes frame coordinates, not offsets into the rectangle, and does no range check, so the dot
// must lie inside. In a 4-wide rectangle at (0, 0), (2, 2) is index 2 * 4 + 2 = 10.
void Put(DotRect& rect, int x, int y, uint32_t colour)
{
    rect.dots[static_cast<size_t>((y - rect.y) * rect.w + (x - rect.x))] = colour;
}

} // namespace

TEST_CASE("a blit's shown dots are compared where it landed, and a dot it did not draw is found")
{
    SUBCASE("every shown dot landed: whole, the dot the source leaves out not compared")
    {
        DotRect drawn = Read(0, 0, 4, 4, kOld);
        for (int y = 1; y < 3; ++y)
            for (int x = 1; x < 3; ++x)
                Put(drawn, x, y, kRed);
        // The draw at (1, 1) leaves out its dot 3, which is (2, 2) in the frame. Putting the old
        // colour back there would spoil the match if that dot were compared.
        Put(drawn, 2, 2, kOld);
        const std::vector<DotMatch> matches = MatchDraws({Solid(1, 1, 2, 2, kRed, {3})}, drawn);
        REQUIRE(matches.size() == 1);
        CHECK(matches[0].nCompared == 3);
        CHECK(matches[0].Whole());
    }
    SUBCASE("a display that drew nothing leaves the old dots: no dot matches")
    {
        const std::vector<DotMatch> matches = MatchDraws({Solid(1, 1, 2, 2, kRed)}, Read(0, 0, 4, 4, kOld));
        CHECK(matches[0].nCompared == 4);
        CHECK(matches[0].nMatched == 0);
        CHECK_FALSE(matches[0].Whole());
    }
    SUBCASE("one dot missing is enough to fail")
    {
        DotRect drawn = Read(0, 0, 2, 2, kRed);
        Put(drawn, 1, 0, kOld);
        const std::vector<DotMatch> matches = MatchDraws({Solid(0, 0, 2, 2, kRed)}, drawn);
        CHECK(matches[0].nMatched == 3);
        CHECK_FALSE(matches[0].Whole());
    }
    SUBCASE("the top byte (alpha or unused) does not count")
    {
        const std::vector<DotMatch> matches = MatchDraws({Solid(0, 0, 2, 1, kRed)}, Read(0, 0, 2, 1, 0x00FF0000));
        CHECK(matches[0].Whole());
    }
    SUBCASE("dots outside the read rectangle are not compared")
    {
        // The draw covers x -1 to 1 and the rectangle x 0 to 1, so two of its three dots can be
        // compared, and the match is judged on those alone.
        const std::vector<DotMatch> matches = MatchDraws({Solid(-1, 0, 3, 1, kRed)}, Read(0, 0, 2, 1, kRed));
        CHECK(matches[0].nCompared == 2);
        CHECK(matches[0].Whole());
    }
    SUBCASE("a draw whose dots and shown marks differ in number compares nothing")
    {
        ExpectedDraw broken = Solid(0, 0, 2, 2, kRed);
        // Leaves four dots with three marks.
        broken.shown.pop_back();
        const std::vector<DotMatch> matches = MatchDraws({broken}, Read(0, 0, 2, 2, kRed));
        CHECK(matches[0].nCompared == 0);
        CHECK_FALSE(matches[0].Whole());
    }
}

TEST_CASE("draws in order: a later draw covers an earlier one, a dot it leaves out does not")
{
    // Red 3 × 1 at x 0, then green 2 × 1 at x 1 leaving out its second dot, then blue over all
    // of x 3..4: red shows at x 0 and 2, green at x 1, blue at 3 and 4.
    const std::vector<ExpectedDraw> draws = {Solid(0, 0, 3, 1, kRed), Solid(1, 0, 2, 1, kGreen, {1}),
                                             Solid(3, 0, 2, 1, kBlue)};
    DotRect drawn = Read(0, 0, 5, 1, kOld);
    Put(drawn, 0, 0, kRed);
    Put(drawn, 1, 0, kGreen);
    Put(drawn, 2, 0, kRed);
    Put(drawn, 3, 0, kBlue);
    Put(drawn, 4, 0, kBlue);
    SUBCASE("each draw is compared where it still shows")
    {
        const std::vector<DotMatch> matches = MatchDraws(draws, drawn);
        CHECK(matches[0].nCompared == 2);
        CHECK(matches[1].nCompared == 1);
        CHECK(matches[2].nCompared == 2);
        for (const DotMatch& match : matches)
            CHECK(match.Whole());
    }
    SUBCASE("a later draw that did not happen fails, not the earlier draw under it")
    {
        // Makes x 1 look as if green never landed. Red is not compared there, since green should
        // cover it, so red stays whole on x 0 and 2 while green's only compared dot fails.
        Put(drawn, 1, 0, kRed);
        const std::vector<DotMatch> matches = MatchDraws(draws, drawn);
        CHECK(matches[0].Whole());
        CHECK_FALSE(matches[1].Whole());
    }
    SUBCASE("a draw wholly covered compares nothing")
    {
        const std::vector<DotMatch> matches = MatchDraws({Solid(0, 0, 2, 1, kRed), Solid(0, 0, 2, 1, kBlue)},
                                                         Read(0, 0, 2, 1, kBlue));
        // A count of 0 tells a covered draw from one that was compared and failed.
        CHECK(matches[0].nCompared == 0);
        CHECK(matches[1].Whole());
    }
}

TEST_CASE("which source dots a blit shows")
{
    // The key mode decides which part of the dot counts: KEY_ALPHA looks at the top byte,
    // KEY_COLOUR at the lower three. So 0xAAFF00FF equals the key 0xFF00FF and is left out, while
    // 0x00FF00FE shows despite its zero top byte.
    const struct {
        const char* name;
        uint32_t dot;
        int key;
        bool shows;
    } cases[] = {
        {"an opaque blit copies even the key colour", 0x00FF00FF, KEY_NONE, true},
        {"a texture's zero alpha is left out", 0x00123456, KEY_ALPHA, false},
        {"a texture's full alpha shows", 0xFF000000, KEY_ALPHA, true},
        {"the colour key is left out whatever the top byte", 0xAAFF00FF, KEY_COLOUR, false},
        {"a colour next to the key shows", 0x00FF00FE, KEY_COLOUR, true},
    };
    for (const auto& c : cases) {
        CAPTURE(c.name);
        CHECK(SourceShows(c.dot, c.key, 0xFF00FF) == c.shows);
    }
}

TEST_CASE("a record mirrored per cell shows its base's cell turned around")
{
    // With mirror cells, the expected column is first + cell - 1 - (column - first): for column 40
    // in the cell at 32, 32 + 31 - 8 = 55. A cell width of 0 must be handled apart, as the same
    // sum would give -8 for column 7.
    const struct {
        const char* name;
        int column, first, cell, base;
    } cases[] = {
        {"left edge of the first cell", 0, 0, 32, 31},
        {"right edge of the first cell", 31, 0, 32, 0},
        {"second cell's left edge", 32, 32, 32, 63},
        {"inside the second cell", 40, 32, 32, 55},
        {"a blit starting inside its cell", 20, 16, 16, 27},
        {"no mirror cells: the column itself", 7, 0, 0, 7},
    };
    for (const auto& c : cases) {
        CAPTURE(c.name);
        CHECK(MirroredColumn(c.column, c.first, c.cell) == c.base);
    }
}

TEST_CASE("a text's ink is where its font's two renders agree, and it must show in the frame")
{
    // Four dots: paper, full ink, paper, an edge dot blended with the paper under it.
    const std::vector<uint32_t> overBlack = {0xFF000000, kRed, 0xFF000000, 0xFF800000};
    // Paper differs between the two renders, and so does the blended edge dot (0x800000 against
    // 0xFF8080). Only the second dot is the same in both, so it alone counts as ink.
    const std::vector<uint32_t> overWhite = {0xFFFFFFFF, kRed, 0xFFFFFFFF, 0xFFFF8080};
    SUBCASE("the frame shows the ink over its own background")
    {
        // The frame's paper and edge dots match neither render, which does no harm because they
        // are not compared.
        const DotMatch match = MatchInk(overBlack, overWhite, {kGrey, kRed, kGrey, 0xFF884444});
        CHECK(match.nCompared == 1);
        CHECK(match.Whole());
    }
    SUBCASE("a text the display did not draw")
    {
        CHECK_FALSE(MatchInk(overBlack, overWhite, {kGrey, kGrey, kGrey, kGrey}).Whole());
    }
    SUBCASE("a font that draws no ink compares nothing")
    {
        const std::vector<uint32_t> black(4, 0xFF000000), white(4, 0xFFFFFFFF);
        // The red dot in the frame cannot count, because the renders agree nowhere.
        const DotMatch match = MatchInk(black, white, {kGrey, kRed, kGrey, kGrey});
        CHECK(match.nCompared == 0);
        CHECK_FALSE(match.Whole());
    }
    SUBCASE("rectangles of different sizes compare nothing")
    {
        // The frame's two dots would fit the start of the renders, but the sizes must agree before
        // any dot is compared.
        CHECK(MatchInk(overBlack, overWhite, {kGrey, kRed}).nCompared == 0);
    }
}
