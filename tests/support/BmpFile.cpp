// Test helper: writes small bottom-up BMP files of 8 and 24 bits.
#include "tests/support/BmpFile.h"

#include "common/BmpImage.h"
#include "tests/support/TempDir.h"

namespace {

// Both writers end here once their pixels are laid out row by row from y = 0 with no padding, so
// the row stride is simply w * bits / 8: a 24-bit row of 5 pixels takes 15 bytes. An empty table
// passes a count of 0.
void WritePicture(const std::string& path, Bytes& pixels, int w, int h, int bits, const std::vector<uint32_t>& table)
{
    PixelView picture{pixels.data(), w, h, w * bits / 8, bits};
    WriteFileBytes(path, EncodeBmp(picture, table.data(), static_cast<int>(table.size())));
}

} // namespace

void WriteBmp24(const std::string& path, int w, int h, const std::function<uint32_t(int, int)>& colour)
{
    Bytes pixels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t c = colour(x, y);
            // The low byte goes first, which gives the blue, green, red order of a 24-bit BMP:
            // 0x112233 is stored as 33 22 11.
            pixels.push_back(static_cast<uint8_t>(c));
            pixels.push_back(static_cast<uint8_t>(c >> 8));
            pixels.push_back(static_cast<uint8_t>(c >> 16));
        }
    WritePicture(path, pixels, w, h, 24, {});
}

void WriteBmp8(const std::string& path, int w, int h, const std::vector<uint32_t>& table,
               const std::function<uint8_t(int, int)>& index)
{
    Bytes pixels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels.push_back(index(x, y));
    WritePicture(path, pixels, w, h, 8, table);
}
