// The 256-colour palette of the sample project and the names of the colours its pictures use.
#pragma once

#include <cstdint>
#include <vector>

// Layout the programs rely on: 0 is the transparent colour (black, also the mask colour the
// editor finds through entry 15), 16..207 are twelve ramps of sixteen shades that a player's
// palette number rotates, 208..239 eight groups of four colours that the hit-box views cycle,
// 240 the frame and 241 the text colour of the game's text windows, 255 white.
constexpr int kPaletteSize = 256;

enum Hue : int {
    kGrey, kRed, kOrange, kYellow, kGreen, kTeal, kSky, kBlue, kPurple, kPink, kSkin, kBrown, kHueCount
};

constexpr uint8_t kTransparent = 0;
constexpr uint8_t kFrameColour = 240;
constexpr uint8_t kTextColour = 241;
constexpr uint8_t kWhite = 255;

// Shade 0 (darkest) to 15 (lightest) of a ramp; shade 8 is the ramp's own colour.
constexpr uint8_t Shade(Hue hue, int shade) { return uint8_t(16 + 16 * hue + shade); }

// The outline of every sprite: darker than anything else but never the transparent black.
constexpr uint8_t kOutline = Shade(kGrey, 0);

// Colours as 0x00RRGGBB, indexed by palette entry.
const uint32_t* SamplePalette();

// The colour blend table of palette number 0, which an 8-bit DirectDraw screen reads raw:
// 256 rows of 256 entries; row r, column c holds the entry nearest to the even mix of colours
// r and c (never the transparent black).
std::vector<uint8_t> SampleBlendTable();
