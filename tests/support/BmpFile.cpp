// Test helper: writes small bottom-up BMP files of 8 and 24 bits.
#include "tests/support/BmpFile.h"

#include "tests/support/TempDir.h"

namespace {

void PutHeaders(Bytes& out, int w, int h, int bits, int stride, uint32_t tableCount)
{
    const uint32_t offset = 54 + 4 * tableCount;
    out.push_back('B');
    out.push_back('M');
    PutU32(out, offset + stride * h);
    PutU32(out, 0);
    PutU32(out, offset);
    PutU32(out, 40);
    PutU32(out, w);
    PutU32(out, h);
    PutU16(out, 1);
    PutU16(out, static_cast<uint16_t>(bits));
    PutU32(out, 0);
    PutU32(out, stride * h);
    PutU32(out, 2835);
    PutU32(out, 2835);
    PutU32(out, tableCount);
    PutU32(out, 0);
}

} // namespace

void WriteBmp24(const std::string& path, int w, int h, const std::function<uint32_t(int, int)>& colour)
{
    const int stride = (w * 3 + 3) & ~3;
    Bytes out;
    PutHeaders(out, w, h, 24, stride, 0);
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t c = colour(x, y);
            out.push_back(static_cast<uint8_t>(c));
            out.push_back(static_cast<uint8_t>(c >> 8));
            out.push_back(static_cast<uint8_t>(c >> 16));
        }
        for (int pad = w * 3; pad < stride; ++pad)
            out.push_back(0);
    }
    WriteFileBytes(path, out);
}

void WriteBmp8(const std::string& path, int w, int h, const std::vector<uint32_t>& table,
               const std::function<uint8_t(int, int)>& index)
{
    const int stride = (w + 3) & ~3;
    Bytes out;
    PutHeaders(out, w, h, 8, stride, static_cast<uint32_t>(table.size()));
    for (uint32_t c : table)
        PutU32(out, c & 0xFFFFFF);  // blue, green, red, 0 in file order
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x)
            out.push_back(index(x, y));
        for (int pad = w; pad < stride; ++pad)
            out.push_back(0);
    }
    WriteFileBytes(path, out);
}
