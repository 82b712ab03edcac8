// The sample's own pixel font: capital letters, digits and a few signs, 5 × 7 pixels each.
#pragma once

#include "tools/projectgen/Canvas.h"

#include <cstdint>

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;

// Pixels a text takes across at the given scale: each glyph 5 × scale wide, with scale / 2
// pixels (at least one) between glyphs. At scale 3 a character takes 16 pixels.
int PixelTextWidth(const char* text, int scale);

// Draws the text with its top-left corner at (x, y); each font pixel is scale × scale.
// Characters the font does not have are drawn as spaces.
void DrawPixelText(cCanvas& canvas, int x, int y, const char* text, int scale, uint8_t colour);
// The text over its own copy one pixel right and down in the shadow colour (one pixel more
// each way).
void DrawShadowedText(cCanvas& canvas, int x, int y, const char* text, int scale, uint8_t colour, uint8_t shadow);
// The text with a one-pixel outline all round (one pixel more on every side).
void DrawOutlinedText(cCanvas& canvas, int x, int y, const char* text, int scale, uint8_t colour, uint8_t outline);
