// A WAVE file made in memory for sound tests.
#include "tests/support/WaveFile.h"

#include "common/WaveImage.h"

#include <cmath>

// Computes the tone one unsigned byte per sample, then has EncodeWave wrap the bytes under the
// caller's format tag.
Bytes ToneWave(double seconds, uint16_t formatTag)
{
    const uint32_t samples = static_cast<uint32_t>(22050 * seconds);
    Bytes data;
    // Samples swing between 28 and 228, so each fits a byte.
    for (uint32_t i = 0; i < samples; ++i)
        data.push_back(static_cast<uint8_t>(128 + 100 * std::sin(2 * 3.14159265 * 440 * i / 22050)));
    WaveFormat format;
    format.formatTag = formatTag;
    return EncodeWave(format, data.data(), data.size());
}
