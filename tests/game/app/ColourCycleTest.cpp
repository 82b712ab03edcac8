// Colour cycling: the ping-pong stepper, the palette-number recolouring, the pulse of the nine
// invincibility tints and the turning of the animated palette colours.
#include "game/app/ColourCycle.h"

#include <doctest/doctest.h>

#include <vector>

namespace {

using Palette = PALENTRY[256];

// Entry i holds (i, 255 − i, i / 2).
void FillPalette(Palette& palette)
{
    for (int i = 0; i < 256; ++i)
        palette[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i / 2), 0};
}

int Red(const Palette& palette, int entry)
{
    return palette[entry].cbRed;
}

} // namespace

TEST_CASE("PingPong never reaches a bound, repeats once at each turn and reports the low turn")
{
    int value = 0, direction = 0;
    std::vector<int> values;
    std::vector<int> turns;
    for (int i = 0; i < 52; ++i) {
        if (PingPong(value, direction, 10, 0, 255))
            turns.push_back(i);
        values.push_back(value);
    }
    CHECK(values[0] == 10);
    CHECK(values[24] == 250);
    CHECK(values[25] == 250);  // the turn at the top keeps the value
    CHECK(values[26] == 240);
    CHECK(values[49] == 10);
    CHECK(values[50] == 10);   // the turn at the bottom keeps the value
    CHECK(values[51] == 20);
    CHECK(turns == std::vector<int>{50});
    // Step 0 never moves and never turns.
    value = direction = 0;
    for (int i = 0; i < 5; ++i)
        CHECK_FALSE(PingPong(value, direction, 0, 0, 255));
    CHECK(value == 0);
}

TEST_CASE("palette numbers recolour only the twelve bitmap blocks")
{
    Palette before, palette;
    FillPalette(before);
    struct Case {
        int number;
        int block0Red;   // red of entry 16 after the recolour
        int block11Red;  // red of entry 192
    } cases[] = {
        {0, 16, 192},    // unchanged
        {1, 32, 16},     // the blocks shift by one block
        {12, 16, 16},    // every block copies entries 16-31
        {26, 240, 240},  // every block copies entries 240-255
        {-5, 16, 192},   // a damaged option file: held to 0
        {99, 240, 240},  // held to 26, never read past the palette
    };
    for (const Case& c : cases) {
        CAPTURE(c.number);
        FillPalette(palette);
        RecolourBitmapColours(palette, c.number);
        CHECK(Red(palette, 16) == c.block0Red);
        CHECK(Red(palette, 192) == c.block11Red);
        for (int i : {0, 15, 208, 239, 255})
            CHECK(Red(palette, i) == Red(before, i));
    }
    CHECK(ClampPaletteNumber(-1) == 0);
    CHECK(ClampPaletteNumber(27) == 26);
    CHECK(ClampPaletteNumber(13) == 13);
}

TEST_CASE("the nine tints pulse once per frame from their levels before the step")
{
    cTintPulse pulse;
    TintColour tints[kPulsedTints + 1];
    pulse.Step(10, tints);
    // The first frame shows the levels at 0.
    for (int i = 1; i <= kPulsedTints; ++i)
        CHECK(tints[i].m_nColour == 0xFF000000u);
    CHECK(tints[1].m_nOp == kTintOpAdd);
    CHECK(tints[2].m_nOp == kTintOpSubtract);
    pulse.Step(10, tints);
    CHECK(tints[1].m_nColour == 0xFF0A0A0Au);
    CHECK(tints[2].m_nColour == 0xFF0A0A0Au);
    CHECK(tints[3].m_nColour == 0xFF0A0000u);
    CHECK(tints[4].m_nColour == 0xFF000A00u);
    CHECK(tints[5].m_nColour == 0xFF00000Au);
    CHECK(tints[6].m_nColour == 0xFF0A0A00u);
    CHECK(tints[7].m_nColour == 0xFF0A0002u);  // blue a quarter of red
    CHECK(tints[8].m_nColour == 0xFF02000Au);
    CHECK(tints[9].m_nColour == 0xFF0A0000u);  // phase 0: red
    // The level turns at the bottom in its 51st step: the 52nd frame shows green.
    for (int i = 0; i < 50; ++i)
        pulse.Step(10, tints);
    CHECK(tints[9].m_nColour == 0xFF000A00u);
    // Speed 0 keeps every tint black.
    cTintPulse still;
    for (int i = 0; i < 3; ++i)
        still.Step(0, tints);
    CHECK(tints[1].m_nColour == 0xFF000000u);
}

TEST_CASE("the animated colours turn by one entry every sixth frame, group by group")
{
    Palette palette;
    FillPalette(palette);
    cPaletteCycle cycle;
    for (int i = 0; i < 5; ++i)
        CHECK_FALSE(cycle.Step(palette));
    CHECK(Red(palette, 208) == 208);
    CHECK(cycle.Step(palette));
    std::vector<int> group0 = {Red(palette, 208), Red(palette, 209), Red(palette, 210), Red(palette, 211)};
    CHECK(group0 == std::vector<int>{209, 210, 211, 208});
    CHECK(Red(palette, 236) == 237);
    CHECK(Red(palette, 207) == 207);
    CHECK(Red(palette, 240) == 240);
}
