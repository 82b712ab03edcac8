// Test helper: writes small bottom-up BMP files of 8 and 24 bits.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Pixel (x, y) is colour(x, y) as 0xRRGGBB.
void WriteBmp24(const std::string& path, int w, int h, const std::function<uint32_t(int, int)>& colour);
// The colour table (0xRRGGBB each) and the pixel indices.
void WriteBmp8(const std::string& path, int w, int h, const std::vector<uint32_t>& table,
               const std::function<uint8_t(int, int)>& index);
