// WAVE files of plain sample data.
#include "common/WaveImage.h"

#include "base/LittleEndian.h"

namespace {

// Byte by byte, as the numbers are put: GCC 12 at -O3 cannot follow a range insert at the end of a
// vector that is still empty (its reallocating path) and warns of a write past a block of size 0.
void PutTag(std::vector<uint8_t>& out, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(tag[i]));
}

} // namespace

std::vector<uint8_t> EncodeWave(const WaveFormat& format, const uint8_t* data, std::size_t size)
{
    const uint32_t pad = size % 2;
    const uint32_t blockAlign = uint32_t(format.channels) * (format.bitsPerSample / 8);
    std::vector<uint8_t> out;
    out.reserve(44 + size + pad);
    PutTag(out, "RIFF");
    PutU32(out, uint32_t(36 + size + pad));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, format.formatTag);
    PutU16(out, format.channels);
    PutU32(out, format.samplesPerSecond);
    PutU32(out, format.samplesPerSecond * blockAlign);
    PutU16(out, blockAlign);
    PutU16(out, format.bitsPerSample);
    PutTag(out, "data");
    PutU32(out, uint32_t(size));
    out.insert(out.end(), data, data + size);
    out.resize(out.size() + pad, 0);
    return out;
}
