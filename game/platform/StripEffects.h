// Pure geometry and palette arithmetic of the composite drawing operations: numbers, wave,
// split, card-flip and burst strips, fade angles, palette blends and rotations.
#pragma once

#include "game/platform/ColorRules.h"

#include <cstdint>
#include <vector>

// One blit of a composite operation: destination (x, y, w, h) from source (sx, sy).
struct StripBlit {
    int x, y, w, h;
    int sx, sy;
};

// Digits of a number drawn from a sheet of digits 0-9: the pen offset from x and the digits
// from the most significant. A negative value has no picture in the sheet and is drawn as 0.
struct NumberLayout {
    int nOffset;
    std::vector<int> vDigits;
};
NumberLayout LayOutNumber(int nValue, int nDigits, int nCellWidth, bool bCentre);

std::vector<StripBlit> WaveStrips(int x, int y, int w, int h, int nFreq, double dAmplitude, int nPhase, int nStrip,
                                  int sx, int sy, bool bVertical);
std::vector<StripBlit> SplitStrips(int x, int y, int w, int h, int nStrip, int nOffset, int sx, int sy,
                                   bool bVertical);
std::vector<StripBlit> BurstQuarters(int x, int y, int w, int h, int sx, int sy, int nDistance);

// The strips with each run of consecutive strips that abut, one right above or below the other with
// the same columns (or beside it with the same rows) and the same source offset, joined into one:
// the same dots, each drawn once as before, in fewer blits.
std::vector<StripBlit> JoinedStrips(const std::vector<StripBlit>& strips);

// Card flip: inset of the narrowed picture and whether the back is shown; false for nothing to draw.
bool CardFlipStep(int nExtent, int nStep, int& nInset, bool& bBack);

// One fade step: the angle moves by dStep toward its end (0 for out, 90 for in); true when the
// fade has ended, the angle then back at its start value.
bool StepFadeOutAngle(double& dAngle, double dStep);
bool StepFadeInAngle(double& dAngle, double dStep);

void BlendPaletteRange(PALENTRY* lpDstPal, int nFirst, int nLast, int nFactor, uint8_t red, uint8_t green,
                       uint8_t blue, const PALENTRY* lpSrcPal);
// Copies the whole palette, then rotates entries nFirst..nLast by nCount (direction 0 toward the
// higher end, 1 toward the lower end). A range or count outside the palette only copies.
void RotatePaletteRange(PALENTRY* lpDstPal, int nFirst, int nLast, int nCount, int nDirection,
                        const PALENTRY* lpSrcPal);

// Strips of the circle blit: rows of the source inside a circle of radius r about (sx, sy),
// limited to nHalfWidth columns and nHalfHeight rows from the centre and to the source width.
std::vector<StripBlit> CircleStrips(int x, int y, int nHalfWidth, int nHalfHeight, int nRadius, int nStep, int sx,
                                    int sy, int nSrcWidth);
