// The unit conversions and jump formulas of character physics, read from the running stage's
// timing (N passes a frame, gravity per pass g).
#pragma once

#include <cstdint>

// n hbl in dots (16 each).
int HblToDot(signed char n);
// A speed parameter of a record (hundredths) per update pass: v × 0.01 ÷ N².
double ScaleSpeedParam(int16_t v);
// The start speed of a jump of n hbl, without the player's scaling.
double JumpVelocityHbl(signed char n);
// Passes of the rise of a jump that starts at speed v.
int JumpRiseTime(double v);
