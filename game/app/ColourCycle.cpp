// Colour cycling: PingPong, the tint pulse, the palette cycle and the palette-number recolouring.
#include "game/app/ColourCycle.h"

#include "game/platform/StripEffects.h"

namespace {

// Does the arithmetic of colour changes on plain values and palette arrays, without touching a
// display. PingPong drives the nine tint levels of cTintPulse, while cPaletteCycle and
// RecolourBitmapColours work on ranges of a 256-entry palette. The pulse and the cycle keep their
// state between calls, so their speed follows the number of calls.
constexpr int kFirstBitmapColour = 16;
constexpr int kLastBitmapColour = 207;
constexpr int kBlock = 16;
constexpr int kBlocks = 12;
constexpr int kMaxPaletteNumber = 26;
constexpr int kColourCycleFirstAnimatedColour = 208;
constexpr int kAnimatedGroups = 8;
constexpr int kGroupSize = 4;
constexpr int kCycleFrames = 6;
constexpr int kLevelMax = 255;

uint32_t Argb(int red, int green, int blue)
{
    return 0xFF000000u | static_cast<uint32_t>(red) << 16 | static_cast<uint32_t>(green) << 8 |
           static_cast<uint32_t>(blue);
}

// Entry 9's colour by phase: red, green, blue, yellow.
uint32_t PhaseColour(int phase, int level)
{
    switch (phase) {
    case 0: return Argb(level, 0, 0);
    case 1: return Argb(0, level, 0);
    case 2: return Argb(0, 0, level);
    default: return Argb(level, level, 0);
    }
}

} // namespace

// With step 8 between 0 and 255 a value climbs to 248, stays there for one call because 256 would
// pass the limit, falls to 8, and stays again while the call returns true.
bool PingPong(int& value, int& direction, int step, int low, int high)
{
    if (direction == 0) {
        if (value + step >= high)
            direction = 1;
        else
            value += step;
        return false;
    }
    if (value - step <= low) {
        direction = 0;
        return true;
    }
    value -= step;
    return false;
}

int ClampPaletteNumber(int number)
{
    return number < 0 ? 0 : number > kMaxPaletteNumber ? kMaxPaletteNumber : number;
}

void RecolourBitmapColours(PALENTRY (&palette)[256], int number)
{
    const int n = ClampPaletteNumber(number);
    if (n < kBlocks) {
        // Number 3 rotates entries 16 to 207 by 48 places, which is three whole blocks.
        RotatePaletteRange(palette, kFirstBitmapColour, kLastBitmapColour, n * kBlock, 1, palette);
        return;
    }
    // Number 12 copies from entry 16 and number 23 from 192. Numbers 24 to 26 read from 208, 224
    // and 240, beyond the bitmap colours.
    const int source = (n - (kBlocks - 1)) * kBlock;
    PALENTRY block[kBlock];
    for (int i = 0; i < kBlock; ++i)
        block[i] = palette[source + i];
    for (int b = 0; b < kBlocks; ++b)
        for (int i = 0; i < kBlock; ++i)
            palette[kFirstBitmapColour + b * kBlock + i] = block[i];
}

void cTintPulse::Step(int speed, TintColour (&tints)[kPulsedTints + 1])
{
    // Points at the live levels, so the tints must be written before the loop below steps them.
    const int* L = m_nLevels;
    tints[1] = {Argb(L[0], L[0], L[0]), kTintOpAdd};
    tints[2] = {Argb(L[1], L[1], L[1]), kTintOpSubtract};
    tints[3] = {Argb(L[2], 0, 0), kTintOpAdd};
    tints[4] = {Argb(0, L[3], 0), kTintOpAdd};
    tints[5] = {Argb(0, 0, L[4]), kTintOpAdd};
    tints[6] = {Argb(L[5], L[5], 0), kTintOpAdd};
    tints[7] = {Argb(L[6], 0, L[6] >> 2), kTintOpAdd};
    tints[8] = {Argb(L[7] >> 2, 0, L[7]), kTintOpAdd};
    tints[9] = {PhaseColour(m_nPhase, L[8]), kTintOpAdd};
    for (int i = 0; i < kPulsedTints; ++i) {
        const bool turned = PingPong(m_nLevels[i], m_nDirections[i], speed, 0, kLevelMax);
        if (i == kPulsedTints - 1 && turned)
            m_nPhase = (m_nPhase + 1) % 4;
    }
}

bool cPaletteCycle::Step(PALENTRY (&palette)[256])
{
    // Five calls count up and return false; the sixth resets the count and turns the groups, 208
    // to 211 first and 236 to 239 last.
    if (++m_nCount < kCycleFrames)
        return false;
    m_nCount = 0;
    for (int g = 0; g < kAnimatedGroups; ++g) {
        const int first = kColourCycleFirstAnimatedColour + g * kGroupSize;
        RotatePaletteRange(palette, first, first + kGroupSize - 1, 1, 1, palette);
    }
    return true;
}
