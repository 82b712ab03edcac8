// Numbers appended to a byte vector in little-endian order, as the binary files of a project and
// the BMP and WAVE files store them.
#pragma once

#include <cstdint>
#include <vector>

inline void PutU16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

inline void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    PutU16(out, value);
    PutU16(out, value >> 16);
}
