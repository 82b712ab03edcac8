// A WAVE file made in memory for sound tests.
#include "tests/support/WaveFile.h"

#include <cmath>

Bytes ToneWave(double seconds, uint16_t formatTag)
{
    const uint32_t samples = static_cast<uint32_t>(22050 * seconds);
    Bytes out;
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    tag("RIFF");
    PutU32(out, 36 + samples);
    tag("WAVE");
    tag("fmt ");
    PutU32(out, 16);
    PutU16(out, formatTag);
    PutU16(out, 1);
    PutU32(out, 22050);
    PutU32(out, 22050);
    PutU16(out, 1);
    PutU16(out, 8);
    tag("data");
    PutU32(out, samples);
    for (uint32_t i = 0; i < samples; ++i)
        out.push_back(static_cast<uint8_t>(128 + 100 * std::sin(2 * 3.14159265 * 440 * i / 22050)));
    return out;
}
