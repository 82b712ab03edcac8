// WAVE files of plain sample data.
#include "common/WaveImage.h"

#include "base/LittleEndian.h"

namespace {

void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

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
