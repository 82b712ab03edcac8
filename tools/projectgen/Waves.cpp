// The wave shapes of the sample's sounds and tunes.
#include "tools/projectgen/Waves.h"

// Reduces to a quarter wave, then sums the Taylor series to the 11th power.
double Sine(double t)
{
    constexpr double kPi = 3.14159265358979323846;
    double sign = 1;
    if (t >= 0.5) {
        t -= 0.5;
        sign = -1;
    }
    if (t > 0.25)
        t = 0.5 - t;
    const double x = 2 * kPi * t;
    const double x2 = x * x;
    double term = x;
    double sum = x;
    for (int n = 1; n <= 5; ++n) {
        term = -term * x2 / ((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sign * sum;
}

double WaveSample(Wave wave, double phase, uint32_t& noise)
{
    switch (wave) {
    case kSine:
        return Sine(phase);
    case kSquare:
        return phase < 0.5 ? 1 : -1;
    case kTriangle:
        return phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
    case kNoise:
        noise = noise * 1103515245u + 12345u;
        return double(noise >> 16 & 0x7FFF) / 16384.0 - 1;
    }
    return 0;
}
