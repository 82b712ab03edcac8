// Numbers, strips, card-flip insets, fade angles and palette blends and rotations.
#include "game/platform/StripEffects.h"

#include <doctest/doctest.h>

#include <cmath>
#include <string>

TEST_CASE("number layouts: right-aligned, centred, overlong and negative")
{
    NumberLayout l = LayOutNumber(42, 5, 16, false);
    CHECK(l.nOffset == 48);
    CHECK(l.vDigits == std::vector<int>{4, 2});
    CHECK(LayOutNumber(42, 5, 16, true).nOffset == 24);
    l = LayOutNumber(123456, 3, 16, false);
    CHECK(l.nOffset == 0);
    CHECK(l.vDigits.size() == 6);
    CHECK(LayOutNumber(0, 1, 8, false).vDigits == std::vector<int>{0});
    // No digit outside 0-9 ever reaches the sheet.
    for (int value : {-1, -7, -2147483647 - 1}) {
        l = LayOutNumber(value, 2, 8, false);
        CHECK(l.vDigits == std::vector<int>{0});
    }
}

TEST_CASE("split strips: alternate strips move apart, the rest beyond whole strips is dropped")
{
    std::vector<StripBlit> s = SplitStrips(10, 20, 100, 50, 30, 4, 0, 0, true);
    REQUIRE(s.size() == 3);
    CHECK((s[0].x == 10 && s[0].y == 24 && s[0].w == 30 && s[0].sx == 0));
    CHECK((s[1].x == 40 && s[1].y == 16 && s[1].sx == 30));
    CHECK((s[2].x == 70 && s[2].y == 24 && s[2].sx == 60));
    s = SplitStrips(10, 20, 100, 50, 25, 3, 5, 6, false);
    REQUIRE(s.size() == 2);
    CHECK((s[1].x == 7 && s[1].y == 45 && s[1].h == 25 && s[1].sy == 31));
    CHECK(SplitStrips(0, 0, 10, 10, 0, 3, 0, 0, true).size() == 1);
    CHECK(SplitStrips(0, 0, 10, 10, -3, 3, 0, 0, true).empty());
}

TEST_CASE("card flip insets and faces over a whole turn")
{
    struct Case { int step, inset; bool back; };
    const Case cases[] = {{0, 0, false}, {31, 31, false}, {32, 31, true}, {63, 0, true},
                          {64, 0, true}, {95, 31, true}, {96, 31, false}, {127, 0, false}};
    for (const Case& c : cases) {
        CAPTURE(c.step);
        int inset = -1;
        bool back = false;
        REQUIRE(CardFlipStep(64, c.step, inset, back));
        CHECK(inset == c.inset);
        CHECK(back == c.back);
    }
    int inset;
    bool back;
    CHECK_FALSE(CardFlipStep(1, 0, inset, back));
}

TEST_CASE("burst quarters and wave strips")
{
    std::vector<StripBlit> q = BurstQuarters(100, 100, 33, 20, 0, 0, 0);
    CHECK((q[3].x == 116 && q[3].y == 110 && q[3].w == 16 && q[3].sx == 16 && q[3].sy == 10));
    q = BurstQuarters(100, 100, 32, 20, 0, 0, 5);
    CHECK((q[0].x == 95 && q[0].y == 95));
    CHECK((q[1].x == 121 && q[1].y == 95));

    std::vector<StripBlit> w = WaveStrips(0, 0, 4, 10, 90, 10.0, 0, 1, 0, 0, true);
    REQUIRE(w.size() == 4);
    for (int k = 1; k <= 4; ++k)
        CHECK(w[k - 1].y == static_cast<int>(10.0 * std::sin(90 * 0.017453292519943295 * (k * 360.0 / 4))));
    w = WaveStrips(0, 0, 10, 5, 0, 3.0, 0, 4, 2, 3, false);
    REQUIRE(w.size() == 2);
    CHECK((w[1].y == 4 && w[1].h == 1 && w[1].sy == 7)); // the last strip takes the remaining rows
    CHECK(WaveStrips(0, 0, 0, 5, 1, 1, 0, 1, 0, 0, true).empty());
}

TEST_CASE("fade angles step to their end and return to their start")
{
    double angle = 90;
    CHECK_FALSE(StepFadeOutAngle(angle, 30));
    CHECK(angle == 60);
    CHECK_FALSE(StepFadeOutAngle(angle, 30));
    CHECK_FALSE(StepFadeOutAngle(angle, 45));
    CHECK(angle == 0);
    CHECK(StepFadeOutAngle(angle, 30));
    CHECK(angle == 90);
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

    for (int i = 0; i < 4; ++i)
        src[10 + i] = {static_cast<uint8_t>('A' + i), 0, 0, 0};
    RotatePaletteRange(dst, 10, 13, 1, 0, src);
    CHECK(std::string{char(dst[10].cbRed), char(dst[11].cbRed), char(dst[12].cbRed), char(dst[13].cbRed)} == "DABC");
    RotatePaletteRange(dst, 10, 13, 1, 1, src);
    CHECK(std::string{char(dst[10].cbRed), char(dst[11].cbRed), char(dst[12].cbRed), char(dst[13].cbRed)} == "BCDA");
    RotatePaletteRange(src, 10, 13, 2, 0, src); // in place
    CHECK(src[10].cbRed == 'C');
    RotatePaletteRange(dst, 10, 13, 5, 0, src); // count beyond the range: only the copy
    CHECK(dst[10].cbRed == 'C');
    RotatePaletteRange(dst, 250, 260, 1, 0, src);
    CHECK(dst[250].cbRed == src[250].cbRed);
}
