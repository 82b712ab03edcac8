// Frames, numbers, strip effects and fades drawn on every back end, with screenshots.
#include "tests/game/platform/DisplayFixture.h"

#include "game/platform/Bitmaps.h"
#include "game/platform/Blit.h"
#include "game/platform/Composite.h"

#include <doctest/doctest.h>

#include <cstdlib>

namespace {

// Drops the top byte, which may hold alpha, so that one expected value serves every back end.
uint32_t CompositeRgb(int x, int y) { return ReadPixel(&BackBuffer, x, y) & 0xFFFFFF; }

// Digits 0-9 in 8x8 cells: digit d has red d*20 and a magenta frame pixel at its top-left.
void WriteDigits(const char* path)
{
    // The cell number x / 8 is the digit, so the red tells which digit was drawn: 4 gives 80 =
    // 0x50 and 2 gives 40 = 0x28. Blue 0x40 sets even digit 0 apart from black.
    WriteBmp24(path, 80, 8, [](int x, int y) {
        if (x % 8 == 0 && y == 0)
            return 0xFF00FFu;
        return static_cast<uint32_t>((x / 8 * 20) << 16 | 0x40);
    });
}

void CompositeWritePicture(const char* path)
{
    // Squares of 8 dots: blue 0x00A0FF where column plus row is even, yellow where odd. The colour
    // of a sampled dot shows which part of the picture landed there.
    WriteBmp24(path, 32, 32, [](int x, int y) { return (x / 8 + y / 8) % 2 ? 0xFFFF00u : 0x00A0FFu; });
}

void DrawComposites(DDSURFACEDATA& digits, DDSURFACEDATA& picture)
{
    // Entry 5 of the source palette, set by the caller to 0x202020, is the background that the
    // checks below take for "nothing drawn".
    DDFillSurface(&BackBuffer, 5);
    DDDrawFramedBox(&BackBuffer, 20, 20, 32, 32, &picture, 3, 1);
    DDDrawNumber(&BackBuffer, 80, 20, 8, 8, &digits, 0, 0, 1, 42, 5, 0);
    DDDrawNumber(&BackBuffer, 80, 40, 8, 8, &digits, 0, 0, 1, -3, 2, 0);
    DDBltWave(&BackBuffer, 150, 20, 32, 32, 1, 4.0, 0, 2, &picture, 0, 0, 0, 1);
    DDBltSplit(&BackBuffer, 200, 20, 32, 32, 8, 3, &picture, 0, 0, 0, 1);
    DDBltCardFlip(&BackBuffer, 250, 20, 32, 32, &picture, 0, 0, &digits, 0, 0, 32, 8, 0, 10, 0);
    DDBltBurst(&BackBuffer, 300, 20, 32, 32, &picture, 0, 0, 4, 0);

    CHECK(CompositeRgb(18, 18) == 0xFF0000);  // frame outside the picture
    CHECK(CompositeRgb(20, 20) == 0x00A0FF);  // picture
    // Five places of 8 dots start at x = 80, so 42 fills the fourth at 104 and the fifth at 112.
    // Samples lie 2 dots into a cell, clear of the magenta dot at its corner.
    CHECK(CompositeRgb(80 + 24 + 2, 22) == 0x500040); // '4' after three empty places
    CHECK(CompositeRgb(80 + 32 + 2, 22) == 0x280040); // '2'
    CHECK(CompositeRgb(80 + 1, 22) == 0x202020);      // leading places are empty
    CHECK(CompositeRgb(80 + 8 + 2, 42) == 0x000040);  // a negative value shows 0
    // Strips are 8 wide and shifted by 3. Both samples are picture row 1: strip 0 starts at y = 23
    // and is read at 24, strip 1 starts at y = 17 and is read at 18. Columns 2 and 10 lie in
    // squares of different colours.
    CHECK(CompositeRgb(200 + 2, 20 + 3 + 1) == 0x00A0FF); // even strip pushed down
    CHECK(CompositeRgb(200 + 10, 20 - 3 + 1) == 0xFFFF00); // odd strip pushed up
    CHECK(CompositeRgb(250 + 5, 30) == 0x202020);      // inset 10 of the card
    CHECK(CompositeRgb(250 + 12, 22) != 0x202020);
    // Each 16 × 16 quarter moves 4 dots outward on both axes. The samples are the first dots of
    // the top-left and bottom-right quarters, picture dots (0, 0) and (16, 16), both in even
    // squares.
    CHECK(CompositeRgb(300 - 4, 20 - 4) == 0x00A0FF);  // burst quarter moved out
    CHECK(CompositeRgb(300 + 16 + 4, 20 + 16 + 4) == 0x00A0FF);
}

} // namespace

namespace {

void CompositesOn(TestBackEnd kind, DisplayTest&)
{
    // Set before drawing, because the frame and the background are given as palette indices 1 and
    // 5.
    g_DD.palSource[1] = {255, 0, 0, 0};
    g_DD.palSource[5] = {0x20, 0x20, 0x20, 0};
    DDSetTransmit(255, 0, 255);
    WriteDigits("digits.bmp");
    CompositeWritePicture("picture.bmp");
    DDSURFACEDATA digits, picture;
    REQUIRE(DDCreateSurfaceFromFile(&digits, "digits.bmp", 1, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
    REQUIRE(DDCreateSurfaceFromFile(&picture, "picture.bmp", 0, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
    DrawComposites(digits, picture);
    SaveScreenshot("composites", kind);
    DDReleaseSurface(&digits);
    DDReleaseSurface(&picture);
}

void FadeTowardColourOn(TestBackEnd, DisplayTest&)
{
    DDFillSurfaceRGB(&BackBuffer, 0x000000);
    // The fade keeps its angle between calls, so these three calls are one sequence and their
    // order matters: 90, 45, 0 in steps of 45. Only the last returns true.
    CHECK_FALSE(DDFadeOut(g_DD.palDisplay, 0, 255, 255, 255, 255, 45, g_DD.palSource, false)); // angle 90: copy
    CHECK(CompositeRgb(1, 1) == 0x000000);
    CHECK_FALSE(DDFadeOut(g_DD.palDisplay, 0, 255, 255, 255, 255, 45, g_DD.palSource, false)); // 45 degrees
    // The picture keeps sin 45°, about 0.707, and white supplies the rest: 0.293 × 255 = 74.7, cut
    // to 74 = 0x4A.
    CHECK(CompositeRgb(1, 1) == 0x4A4A4A);
    CHECK(DDFadeOut(g_DD.palDisplay, 0, 255, 255, 255, 255, 45, g_DD.palSource, false)); // 0: all colour
    CHECK(CompositeRgb(1, 1) == 0xFFFFFF);
}

} // namespace

TEST_CASE("frames, numbers and strip effects on every back end")
{
    OnEachStartedBackEnd(DrawingBackEnds(), CompositesOn);
}

TEST_CASE("the DirectDraw forms fade the screen toward a colour from a copy taken at the first step")
{
    OnEachStartedBackEnd(DirectDrawFormBackEnds(), FadeTowardColourOn);
}

TEST_CASE("memory back end at 8 bits: a fade blends the display palette range and draws nothing")
{
    DisplayTest t;
    REQUIRE(t.Start(TestBackEnd::Memory, 8));
    for (int i = 0; i < 256; ++i)
        g_DD.palSource[i] = g_DD.palDisplay[i] = {200, 100, 50, 0};
    // At 8 bits the fill value is a palette index, and ReadPixel gives that index back, not a
    // colour.
    DDFillSurfaceRGB(&BackBuffer, 9);
    // The range 10 to 11 includes both ends, so entry 12 is the first one past it. With true as
    // the last argument a single call goes straight to the end of the fade.
    CHECK(DDFadeOut(g_DD.palDisplay, 10, 11, 0, 0, 0, 90, g_DD.palSource, true));
    CHECK(g_DD.palDisplay[10].cbRed == 0); // all colour at angle 0
    CHECK(g_DD.palDisplay[10].cbFlags == 1);
    CHECK(g_DD.palDisplay[12].cbRed == 200); // outside the range
    CHECK(ReadPixel(&BackBuffer, 3, 3) == 9);
}

#ifdef _WIN32
TEST_CASE("Direct3D: the fade overlay alphas")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    // For angles 90, 60, 30 and 0 the alpha is 255 less the whole part of 255 × sin: at 60° that
    // is 255 - 220 = 35, at 30° 255 - 127 = 128.
    const int alphas[4] = {0, 35, 128, 255};
    for (int k = 0; k < 4; ++k) {
        CAPTURE(k);
        // White again before each step, as the overlay is blended into the back buffer and would
        // otherwise darken the result of the step before.
        DDFillSurfaceRGB(&BackBuffer, 0xFFFFFFFF);
        bool bDone = DDFadeOut(g_DD.palDisplay, 0, 255, 0, 0, 0, 30, g_DD.palSource, false);
        CHECK(bDone == (k == 3));
        CHECK(LastFadeOverlayAlpha() == alphas[k]);
        int blue = static_cast<int>(CompositeRgb(100, 100) & 0xFF); // white under black of that alpha
        // One level of tolerance allows for rounding in the blend; at alpha 35 the expected blue
        // is 220.
        CHECK(std::abs(blue - (255 - alphas[k])) <= 1);
    }
    DDFadeOut(g_DD.palDisplay, 0, 255, 0, 0, 0, 30, g_DD.palSource, false);
    CHECK(LastFadeOverlayAlpha() == 0); // the next fade starts again at 90

    DDFillSurfaceRGB(&BackBuffer, 0xFFFFFFFF);
    // A fade in finished at once ends with a fully transparent overlay, so the white stays.
    CHECK(DDFadeIn(g_DD.palDisplay, 0, 255, 0, 0, 0, 10, g_DD.palSource, true));
    CHECK(LastFadeOverlayAlpha() == 0);
    CHECK(CompositeRgb(5, 5) == 0xFFFFFF);
}
#endif
