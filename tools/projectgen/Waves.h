// The wave shapes that the sample's sounds and tunes are synthesised from, computed from additions
// and products only, so that every machine computes the same samples.
#pragma once

#include <cstdint>

enum Wave { kSine, kSquare, kTriangle, kNoise };

// sin(2πt) for t in [0, 1).
double Sine(double t);

// One sample of `wave` in -1..1 at `phase` in [0, 1); noise steps its generator `noise` instead.
double WaveSample(Wave wave, double phase, uint32_t& noise);
