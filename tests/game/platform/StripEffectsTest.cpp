// Numbers, strips, card-flip insets, fade angles and palette blends and rotations.
#include "game/platform/StripEffects.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

TEST_CASE("number layouts: right-aligned, centred, overlong and negative")
{
    // Two digits in five cells of 16 leave three cells free: the offset is 3 × 16 = 48 when
    // right-aligned, and half of that, 24, when centred.
    NumberLayout l = LayOutNumber(42, 5, 16, false);
    CHECK(l.nOffset == 48);
    CHECK(l.vDigits == std::vector<int>{4, 2});
    CHECK(LayOutNumber(42, 5, 16, true).nOffset == 24);
    // Six digits in three cells would give a negative offset. It stops at 0 and every digit is
    // kept, so the number runs over its field to the right.
    l = LayOutNumber(123456, 3, 16, false);
    CHECK(l.nOffset == 0);
    CHECK(l.vDigits.size() == 6);
    CHECK(LayOutNumber(0, 1, 8, false).vDigits == std::vector<int>{0});
    // No digit outside 0-9 ever reaches the sheet.
    for (int value : {-1, -7, -2147483647 - 1}) {
        // A negative value is laid out as a single 0. The smallest int is among the cases because
        // its negation does not fit in an int.
        l = LayOutNumber(value, 2, 8, false);
        CHECK(l.vDigits == std::vector<int>{0});
    }
}

TEST_CASE("split strips: alternate strips move apart, the rest beyond whole strips is dropped")
{
    // 100 columns hold three whole strips of 30, and the last 10 columns are not drawn. Even
    // strips move by +4 (20 to 24) and odd ones by -4 (20 to 16), while sx advances by 30 per
    // strip.
    std::vector<StripBlit> s = SplitStrips(10, 20, 100, 50, 30, 4, 0, 0, true);
    REQUIRE(s.size() == 3);
    CHECK((s[0].x == 10 && s[0].y == 24 && s[0].w == 30 && s[0].sx == 0));
    CHECK((s[1].x == 40 && s[1].y == 16 && s[1].sx == 30));
    CHECK((s[2].x == 70 && s[2].y == 24 && s[2].sx == 60));
    // With rows instead of columns the shift goes into x: strip 1 stands at 10 - 3 = 7, one strip
    // lower at 20 + 25 = 45, and reads from source row 6 + 25 = 31.
    s = SplitStrips(10, 20, 100, 50, 25, 3, 5, 6, false);
    REQUIRE(s.size() == 2);
    CHECK((s[1].x == 7 && s[1].y == 45 && s[1].h == 25 && s[1].sy == 31));
    // A strip size of 0 still gives one strip, whereas a negative size gives none.
    CHECK(SplitStrips(0, 0, 10, 10, 0, 3, 0, 0, true).size() == 1);
    CHECK(SplitStrips(0, 0, 10, 10, -3, 3, 0, 0, true).empty());
}

TEST_CASE("card flip insets and faces over a whole turn")
{
    // With size 64 a turn takes 128 steps in four runs of 32. The inset climbs 0 to 31, falls back
    // to 0, then does both again. The back shows from step 32 to 95, so the face changes where the
    // inset is largest and the card narrowest.
    struct Case { int step, inset; bool back; };
    const Case cases[] = {{0, 0, false}, {31, 31, false}, {32, 31, true}, {63, 0, true},
                          {64, 0, true}, {95, 31, true}, {96, 31, false}, {127, 0, false}};
    for (const Case& c : cases) {
        CAPTURE(c.step);
        // -1 is no valid inset, so a call that left the output alone would fail the check below.
        int inset = -1;
        bool back = false;
        REQUIRE(CardFlipStep(64, c.step, inset, back));
        CHECK(inset == c.inset);
        CHECK(back == c.back);
    }
    int inset;
    bool back;
    // A size of 1 is refused. The two outputs have no values here and are not read afterwards.
    CHECK_FALSE(CardFlipStep(1, 0, inset, back));
}

TEST_CASE("burst quarters and wave strips")
{
    // Quarters are halves in whole dots: 33 / 2 = 16, so the odd column is not drawn. The last
    // quarter starts at 100 + 16 and 100 + 10 and reads from the same distances in the source.
    std::vector<StripBlit> q = BurstQuarters(100, 100, 33, 20, 0, 0, 0);
    CHECK((q[3].x == 116 && q[3].y == 110 && q[3].w == 16 && q[3].sx == 16 && q[3].sy == 10));
    // A spread of 5 pushes each quarter outwards: the left one to 100 - 5 = 95, the right one to
    // 100 + 16 + 5 = 121, both up to 95.
    q = BurstQuarters(100, 100, 32, 20, 0, 0, 5);
    CHECK((q[0].x == 95 && q[0].y == 95));
    CHECK((q[1].x == 121 && q[1].y == 95));

    // Strips are counted from 1 in the angle: the 90 is multiplied by the strip's share of 360
    // degrees and turned into radians. The shift is cut towards zero, as the cast in the check
    // does.
    std::vector<StripBlit> w = WaveStrips(0, 0, 4, 10, 90, 10.0, 0, 1, 0, 0, true);
    REQUIRE(w.size() == 4);
    for (int k = 1; k <= 4; ++k)
        CHECK(w[k - 1].y == static_cast<int>(10.0 * std::sin(90 * 0.017453292519943295 * (k * 360.0 / 4))));
    // A frequency and phase of 0 keep the sine at 0, so only the division shows. Five rows in
    // strips of 4 make two strips; here the remainder is drawn, unlike in SplitStrips.
    w = WaveStrips(0, 0, 10, 5, 0, 3.0, 0, 4, 2, 3, false);
    REQUIRE(w.size() == 2);
    CHECK((w[1].y == 4 && w[1].h == 1 && w[1].sy == 7)); // the last strip takes the remaining rows
    CHECK(WaveStrips(0, 0, 0, 5, 1, 1, 0, 1, 0, 0, true).empty());
}

namespace {

// Every dot a list of strips draws, with the source dot it shows, once per time it is drawn.
std::vector<std::array<int, 4>> DotsDrawn(const std::vector<StripBlit>& strips)
{
    std::vector<std::array<int, 4>> dots;
    for (const StripBlit& s : strips)
        for (int r = 0; r < s.h; ++r)
            for (int c = 0; c < s.w; ++c)
                dots.push_back({s.x + c, s.y + r, s.sx + c, s.sy + r});
    // Sorting makes the comparison independent of the order of drawing. Duplicates stay in the
    // list, so a dot drawn twice differs from a dot drawn once.
    std::sort(dots.begin(), dots.end());
    return dots;
}

// One input list and the list expected after joining, in order.
struct JoinCase {
    const char* name;
    std::vector<StripBlit> strips;
    std::vector<StripBlit> joined;
};

bool Same(const StripBlit& a, const StripBlit& b)
{
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h && a.sx == b.sx && a.sy == b.sy;
}

} // namespace

TEST_CASE("joined strips: only consecutive strips that abut with the same source offset become one")
{
    // Two strips join when they touch, agree in the other dimension and have the same distance
    // between place and source. In the first row y - sy is 16 for all three strips, so heights 2 +
    // 2 + 3 make one of 7. Where the same source row is shown twice the distance is 16, then 18,
    // and nothing joins.
    const JoinCase cases[] = {
        {"rows below", {{10, 20, 8, 2, 0, 4}, {10, 22, 8, 2, 0, 6}, {10, 24, 8, 3, 0, 8}}, {{10, 20, 8, 7, 0, 4}}},
        {"rows above (a circle's order)", {{10, 22, 8, 2, 0, 6}, {10, 20, 8, 2, 0, 4}}, {{10, 20, 8, 4, 0, 4}}},
        {"columns beside", {{10, 20, 2, 8, 4, 0}, {12, 20, 2, 8, 6, 0}}, {{10, 20, 4, 8, 4, 0}}},
        {"another source offset (a wave's shifted band)", {{10, 20, 8, 2, 0, 4}, {11, 22, 8, 2, 0, 6}},
         {{10, 20, 8, 2, 0, 4}, {11, 22, 8, 2, 0, 6}}},
        {"the same place, another source row", {{10, 20, 8, 2, 0, 4}, {10, 22, 8, 2, 0, 4}},
         {{10, 20, 8, 2, 0, 4}, {10, 22, 8, 2, 0, 4}}},
        {"a gap between", {{10, 20, 8, 2, 0, 4}, {10, 23, 8, 2, 0, 7}}, {{10, 20, 8, 2, 0, 4}, {10, 23, 8, 2, 0, 7}}},
        {"overlapping rows (drawn twice, kept twice)", {{10, 20, 8, 2, 0, 4}, {10, 21, 8, 2, 0, 5}},
         {{10, 20, 8, 2, 0, 4}, {10, 21, 8, 2, 0, 5}}},
        {"other columns", {{10, 20, 8, 2, 0, 4}, {10, 22, 6, 2, 0, 6}}, {{10, 20, 8, 2, 0, 4}, {10, 22, 6, 2, 0, 6}}},
        {"not consecutive", {{10, 20, 8, 2, 0, 4}, {30, 20, 8, 2, 0, 4}, {10, 22, 8, 2, 0, 6}},
         {{10, 20, 8, 2, 0, 4}, {30, 20, 8, 2, 0, 4}, {10, 22, 8, 2, 0, 6}}},
    };
    for (const JoinCase& c : cases) {
        CAPTURE(std::string(c.name));
        const std::vector<StripBlit> joined = JoinedStrips(c.strips);
        // The loop below indexes both lists, so the test has to stop here when their lengths
        // differ.
        REQUIRE(joined.size() == c.joined.size());
        for (size_t i = 0; i < joined.size(); ++i) {
            CAPTURE(i);
            CHECK(Same(joined[i], c.joined[i]));
        }
    }
}

TEST_CASE("joined strips of circles and waves draw every dot from the same source dot as many times, in fewer blits")
{
    // The counts are summed over all shapes and compared once at the end, because a single small
    // circle or steep wave may save little.
    size_t strips = 0, joined = 0;
    for (int radius : {1, 5, 11, 16, 23, 32, 45}) {
        for (int step : {1, 2, 3, 4}) {
            CAPTURE(radius);
            CAPTURE(step);
            const std::vector<StripBlit> circle = CircleStrips(100, 80, 16, 16, radius, step, 16, 16, 32);
            const std::vector<StripBlit> fewer = JoinedStrips(circle);
            // Joining may change how many blits there are, but not which dots are drawn, from
            // where, or how often.
            CHECK(DotsDrawn(fewer) == DotsDrawn(circle));
            strips += circle.size();
            joined += fewer.size();
        }
    }
    // The amplitudes run from a still wave to one as high as the cell. Neighbouring strips can
    // join only where their shifts, cut to whole dots, come out equal.
    for (double amplitude : {0.0, 0.5, 3.0, 32.0}) {
        for (int phase : {0, 90, 200}) {
            for (bool vertical : {false, true}) {
                CAPTURE(amplitude);
                CAPTURE(phase);
                CAPTURE(vertical);
                const std::vector<StripBlit> wave = WaveStrips(100, 80, 32, 32, 2, amplitude, phase, 2, 0, 0, vertical);
                const std::vector<StripBlit> fewer = JoinedStrips(wave);
                CHECK(DotsDrawn(fewer) == DotsDrawn(wave));
                strips += wave.size();
                joined += fewer.size();
            }
        }
    }
    CHECK(joined < strips / 2);
    // A circle that holds the whole cell is one blit of it; a still wave too.
    CHECK(JoinedStrips(CircleStrips(100, 80, 16, 16, 32, 2, 16, 16, 32)).size() == 1);
    CHECK(JoinedStrips(WaveStrips(100, 80, 32, 32, 2, 0.0, 0, 2, 0, 0, false)).size() == 1);
}

TEST_CASE("fade angles step to their end and return to their start")
{
    // The step that reaches the end still returns false: 30 - 45 is held at 0, so the caller gets
    // one frame at the end angle. Only the next call returns true and puts the angle back to 90.
    double angle = 90;
    CHECK_FALSE(StepFadeOutAngle(angle, 30));
    CHECK(angle == 60);
    CHECK_FALSE(StepFadeOutAngle(angle, 30));
    CHECK_FALSE(StepFadeOutAngle(angle, 45));
    CHECK(angle == 0);
    CHECK(StepFadeOutAngle(angle, 30));
    CHECK(angle == 90);
    // Fading in mirrors this: 80 + 30 is held at 90 with false, and the following call returns
    // true with the angle back at 0.
    angle = 80;
    CHECK_FALSE(StepFadeInAngle(angle, 30));
    CHECK(angle == 90);
    CHECK(StepFadeInAngle(angle, 30));
    CHECK(angle == 0);
}

TEST_CASE("palette blends and rotations")
{
    PALENTRY src[256] = {}, dst[256] = {};
    src[10] = {200, 0, 0, 0};
    // The weight is in 256ths of the source colour: 200 × 128 / 256 = 100 over black. Weight 0
    // gives the plain colour (7) and 256 the plain source (200). Both ends of the range belong to
    // it, so 10 to 10 is one entry, and entry 11 keeps its flag of 0.
    BlendPaletteRange(dst, 10, 10, 128, 0, 0, 0, src);
    CHECK(dst[10].cbRed == 100);
    CHECK(dst[10].cbFlags == 1);
    CHECK(dst[11].cbFlags == 0);
    BlendPaletteRange(dst, 10, 10, 0, 7, 8, 9, src);
    CHECK(dst[10].cbRed == 7);
    BlendPaletteRange(dst, 10, 10, 256, 7, 8, 9, src);
    CHECK(dst[10].cbRed == 200);
    BlendPaletteRange(dst, 12, 11, 0, 7, 8, 9, src); // empty range
    CHECK(dst[12].cbRed == 0);

    // Letters as red values let the rotated order be read as a word.
    for (int i = 0; i < 4; ++i)
        src[10 + i] = {static_cast<uint8_t>('A' + i), 0, 0, 0};
    // Direction 0 moves entries up by one and the last wraps to the front, ABCD to DABC; direction
    // 1 moves them down, ABCD to BCDA.
    RotatePaletteRange(dst, 10, 13, 1, 0, src);
    CHECK(std::string{char(dst[10].cbRed), char(dst[11].cbRed), char(dst[12].cbRed), char(dst[13].cbRed)} == "DABC");
    RotatePaletteRange(dst, 10, 13, 1, 1, src);
    CHECK(std::string{char(dst[10].cbRed), char(dst[11].cbRed), char(dst[12].cbRed), char(dst[13].cbRed)} == "BCDA");
    // Source and target are the same array here, so the entries must not be overwritten before
    // they are read. Two steps turn ABCD into CDAB, which puts C first.
    RotatePaletteRange(src, 10, 13, 2, 0, src); // in place
    CHECK(src[10].cbRed == 'C');
    // Five steps exceed the four entries. The range arrives unrotated, and its first entry is C
    // since the source was itself rotated just above.
    RotatePaletteRange(dst, 10, 13, 5, 0, src); // count beyond the range: only the copy
    CHECK(dst[10].cbRed == 'C');
    // The range names entry 260, while both palettes end at 255.
    RotatePaletteRange(dst, 250, 260, 1, 0, src);
    CHECK(dst[250].cbRed == src[250].cbRed);
}
