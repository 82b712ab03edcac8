// The 256-colour palette of the sample project.
#include "tools/projectgen/SampleColours.h"

namespace {

// Builds a 256-entry colour table from a few hand-picked anchors and derives an 8-bit blend table
// from it. The Table constructor interpolates the ramps, then adds the cycling groups and the
// fixed window colours. SamplePalette holds the single instance, and the blend code reads its
// colours through that function. SampleBlendTable averages each pair of entries and has
// NearestEntry turn the result back into a palette index.
struct Rgb {
    int r, g, b;
};

struct Ramp {
    Rgb dark, base, light;
};

// Shade 0, 8 and 15 of each ramp; the others lie on straight lines between them.
constexpr Ramp kRamps[kHueCount] = {
    {{12, 12, 16}, {128, 128, 136}, {248, 248, 248}},  // grey
    {{40, 4, 8}, {200, 32, 40}, {255, 200, 200}},      // red
    {{48, 20, 4}, {232, 120, 32}, {255, 224, 176}},    // orange
    {{48, 40, 4}, {232, 200, 32}, {255, 248, 200}},    // yellow
    {{8, 36, 8}, {48, 168, 56}, {208, 255, 200}},      // green
    {{4, 36, 32}, {32, 160, 144}, {200, 255, 240}},    // teal
    {{16, 32, 64}, {96, 160, 232}, {232, 244, 255}},   // sky
    {{8, 8, 56}, {48, 72, 200}, {200, 210, 255}},      // blue
    {{32, 8, 48}, {136, 56, 184}, {232, 208, 255}},    // purple
    {{56, 8, 32}, {232, 96, 160}, {255, 216, 236}},    // pink
    {{64, 32, 16}, {232, 168, 120}, {255, 236, 216}},  // skin
    {{32, 16, 4}, {136, 84, 40}, {232, 200, 160}},     // brown
};

// The eight hit-box colours (red, green, blue, yellow, red-purple, blue-purple, black, rainbow),
// four steps of each for the colour cycling.
constexpr Rgb kCycles[8][4] = {
    {{255, 0, 0}, {208, 0, 0}, {160, 0, 0}, {208, 0, 0}},
    {{0, 255, 0}, {0, 208, 0}, {0, 160, 0}, {0, 208, 0}},
    {{0, 0, 255}, {0, 0, 208}, {0, 0, 160}, {0, 0, 208}},
    {{255, 255, 0}, {208, 208, 0}, {160, 160, 0}, {208, 208, 0}},
    {{255, 0, 160}, {208, 0, 128}, {160, 0, 96}, {208, 0, 128}},
    {{128, 0, 255}, {104, 0, 208}, {80, 0, 160}, {104, 0, 208}},
    {{16, 16, 16}, {40, 40, 40}, {64, 64, 64}, {40, 40, 40}},
    {{255, 0, 0}, {255, 255, 0}, {0, 255, 0}, {0, 0, 255}},
};

// Multiplies before dividing so that the integer division loses less than one unit; step == steps
// gives exactly `to`.
int Lerp(int from, int to, int step, int steps) { return from + (to - from) * step / steps; }

Rgb Mix(const Rgb& from, const Rgb& to, int step, int steps)
{
    return {Lerp(from.r, to.r, step, steps), Lerp(from.g, to.g, step, steps), Lerp(from.b, to.b, step, steps)};
}

uint32_t Pack(const Rgb& c) { return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b); }

struct Table {
    uint32_t colours[kPaletteSize] = {};

    Table()
    {
        // 1..14 a grey scale for tools that expect low colours; 0 and 15 stay black.
        for (int i = 1; i < 15; ++i)
            colours[i] = Pack({i * 17, i * 17, i * 17});
        for (int hue = 0; hue < kHueCount; ++hue)
            for (int s = 0; s < 16; ++s) {
                const Ramp& ramp = kRamps[hue];
                // Both halves meet at shade 8: eight steps lead up to it and seven lead on to 15.
                // Grey's red channel is 12 + 116 * 4 / 8 = 70 at shade 4, 128 at shade 8 and 128 +
                // 120 * 1 / 7 = 145 at shade 9.
                const Rgb c = s <= 8 ? Mix(ramp.dark, ramp.base, s, 8) : Mix(ramp.base, ramp.light, s - 8, 7);
                colours[Shade(Hue(hue), s)] = Pack(c);
            }
        for (int group = 0; group < 8; ++group)
            for (int step = 0; step < 4; ++step)
                colours[208 + 4 * group + step] = Pack(kCycles[group][step]);
        colours[kFrameColour] = Pack({232, 232, 240});
        colours[kTextColour] = Pack({255, 255, 255});
        // Fills the gap between the text colour and white with slightly bluish greys, from (40,
        // 40, 48) at 242 to (232, 232, 240) at 254.
        for (int i = 242; i < 255; ++i)
            colours[i] = Pack({(i - 242) * 16 + 40, (i - 242) * 16 + 40, (i - 242) * 16 + 48});
        colours[kWhite] = Pack({255, 255, 255});
    }
};

} // namespace

const uint32_t* SamplePalette()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // pointer.
    static const Table table;
    return table.colours;
}

namespace {

int Channel(uint32_t colour, int shift) { return int(colour >> shift & 0xFF); }

// Searches by squared RGB distance, passing over the two black entries 0 and 15. The strict
// comparison lets the lowest index win a tie: pure white gives 241, not 255.
uint8_t NearestEntry(int r, int g, int b)
{
    const uint32_t* colours = SamplePalette();
    int best = 1;
    long bestDistance = -1;
    for (int i = 1; i < kPaletteSize; ++i) {
        if (i == 15)
            continue;
        const long dr = Channel(colours[i], 16) - r;
        const long dg = Channel(colours[i], 8) - g;
        const long db = Channel(colours[i], 0) - b;
        const long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return uint8_t(best);
}

} // namespace

std::vector<uint8_t> SampleBlendTable()
{
    const uint32_t* colours = SamplePalette();
    std::vector<uint8_t> table(kPaletteSize * kPaletteSize);
    // Mixing is symmetric, so only the lower triangle is searched and each result is stored twice.
    // Row 0, column 0 mixes to black, whose nearest permitted entry is 16, the outline colour.
    for (int row = 0; row < kPaletteSize; ++row)
        for (int column = 0; column <= row; ++column) {
            auto mix = [&](int shift) { return (Channel(colours[row], shift) + Channel(colours[column], shift)) / 2; };
            const uint8_t entry = NearestEntry(mix(16), mix(8), mix(0));
            table[row * kPaletteSize + column] = entry;
            table[column * kPaletteSize + row] = entry;
        }
    return table;
}
