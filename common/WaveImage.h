// WAVE files of plain sample data: the RIFF form with one format chunk and one data chunk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct WaveFormat {
    uint16_t formatTag = 1;          // 1 = plain PCM; other tags make files that loaders refuse
    uint16_t channels = 1;
    uint32_t samplesPerSecond = 22050;
    uint16_t bitsPerSample = 8;      // 8-bit samples are unsigned, 128 = silence
};

// "RIFF" size "WAVE", the 16-byte "fmt " chunk, then "data" with the bytes as given; an odd
// data size is followed by the pad byte RIFF asks for (counted in the RIFF size only).
std::vector<uint8_t> EncodeWave(const WaveFormat& format, const uint8_t* data, std::size_t size);
