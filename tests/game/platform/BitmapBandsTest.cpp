// Bands cut from a bitmap file hold the rows of their place, top-down and bottom-up, at depths
// whose rows end in padding; compressed and damaged files are never cut.
#include "game/platform/BitmapBands.h"

#include <doctest/doctest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

void Put32(Bytes& bytes, size_t at, uint32_t value)
{
    std::memcpy(&bytes[at], &value, sizeof value);
}

uint32_t Get32(const Bytes& bytes, size_t at)
{
    uint32_t value = 0;
    std::memcpy(&value, &bytes[at], sizeof value);
    return value;
}

// A bitmap file of width × height dots at `bits` a dot with a colour table of `colours` entries;
// the byte of stored row r (in file order) at column c is r * 16 + c, padding 0xEE.
Bytes MakeBitmap(int32_t width, int32_t height, uint16_t bits, bool topDown, uint32_t colours = 0)
{
    const uint32_t stride = (uint32_t(width) * bits + 31) / 32 * 4;
    const uint32_t used = (uint32_t(width) * bits + 7) / 8;
    const uint32_t offset = 14 + 40 + colours * 4;
    Bytes file(offset + stride * uint32_t(height), 0);
    file[0] = 'B';
    file[1] = 'M';
    Put32(file, 2, uint32_t(file.size()));
    Put32(file, 10, offset);
    Put32(file, 14, 40);
    Put32(file, 18, uint32_t(width));
    Put32(file, 22, uint32_t(topDown ? -height : height));
    file[26] = 1;
    file[28] = uint8_t(bits);
    Put32(file, 34, stride * uint32_t(height));
    Put32(file, 46, colours);
    for (uint32_t i = 0; i < colours * 4; ++i)
        file[54 + i] = uint8_t(0xC0 + i);
    for (uint32_t row = 0; row < uint32_t(height); ++row)
        for (uint32_t c = 0; c < stride; ++c)
            file[offset + row * stride + c] = c < used ? uint8_t(row * 16 + c) : 0xEE;
    return file;
}

// The stored bytes of a picture row counted from the top, padding included.
Bytes RowFromTop(const Bytes& file, int32_t row)
{
    const uint32_t offset = Get32(file, 10);
    const int32_t height = int32_t(Get32(file, 22));
    const uint32_t width = Get32(file, 18);
    const uint32_t stride = (width * file[28] + 31) / 32 * 4;
    const int32_t rows = height < 0 ? -height : height;
    const int32_t stored = height < 0 ? row : rows - 1 - row;
    const size_t at = offset + size_t(stored) * stride;
    return Bytes(file.begin() + std::ptrdiff_t(at), file.begin() + std::ptrdiff_t(at + stride));
}

} // namespace

TEST_CASE("a band holds the rows of its place, with the headers and colour table of the whole")
{
    struct Case {
        const char* szName;
        int32_t nWidth, nHeight;
        uint16_t nBits;
        bool bTopDown;
        uint32_t nColours;
        int32_t nTop, nBottom;
    };
    const Case cases[] = {
        {"8 bits, bottom-up, a middle band", 5, 7, 8, false, 256, 2, 5},
        {"8 bits, top-down, a middle band", 5, 7, 8, true, 256, 2, 5},
        {"24 bits, bottom-up, the top band", 3, 6, 24, false, 0, 0, 2},
        {"24 bits, bottom-up, the last band", 3, 6, 24, false, 0, 4, 6},
        {"4 bits, bottom-up, one row", 5, 4, 4, false, 16, 3, 4},
        {"32 bits, top-down, the whole", 2, 3, 32, true, 0, 0, 3},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.szName));
        const Bytes whole = MakeBitmap(c.nWidth, c.nHeight, c.nBits, c.bTopDown, c.nColours);
        BitmapBandSource source;
        REQUIRE(ReadBitmapBandSource(whole, source));
        CHECK(source.nWidth == c.nWidth);
        CHECK(source.nHeight == c.nHeight);

        const Bytes band = CutBitmapBand(whole, source, c.nTop, c.nBottom);
        const int32_t rows = c.nBottom - c.nTop;
        CHECK(Get32(band, 2) == band.size());
        CHECK(int32_t(Get32(band, 22)) == (c.bTopDown ? -rows : rows));
        const uint32_t offset = Get32(whole, 10);
        CHECK(Get32(band, 34) == band.size() - offset);
        // Everything before the pixels but the sizes is the whole's: the header fields and the colours.
        for (size_t at = 0; at < offset; ++at) {
            const bool sizeField = (at >= 2 && at < 6) || (at >= 22 && at < 26) || (at >= 34 && at < 38);
            if (!sizeField)
                CHECK(band[at] == whole[at]);
        }
        BitmapBandSource cut;
        REQUIRE(ReadBitmapBandSource(band, cut));
        for (int32_t row = 0; row < rows; ++row) {
            CAPTURE(row);
            CHECK(RowFromTop(band, row) == RowFromTop(whole, c.nTop + row));
        }
    }
}

TEST_CASE("compressed, unknown and damaged bitmap files are never cut")
{
    const Bytes good = MakeBitmap(4, 4, 8, false, 256);
    struct Case {
        const char* szName;
        size_t nAt;
        uint32_t nValue;  // written as 32 bits at nAt, unless nCut
        size_t nCut;      // bytes cut off the end instead
    };
    const Case cases[] = {
        {"run-length compressed", 30, 1, 0},
        {"an unknown depth", 28, 12, 0},
        {"no width", 18, 0, 0},
        {"a negative width", 18, uint32_t(-4), 0},
        {"no height", 22, 0, 0},
        {"the lowest height", 22, 0x80000000u, 0},
        {"an information header shorter than 40", 14, 12, 0},
        {"an information header past the end", 14, 0x7FFFFFF0u, 0},
        {"pixels that start inside the headers", 10, 20, 0},
        {"pixels that start past the end", 10, 0x7FFFFFF0u, 0},
        {"a width whose rows do not fit", 18, 0x40000000u, 0},
        {"the last row cut short", 0, 0, 1},
        {"only the file header", 0, 0, good.size() - 14},
    };
    BitmapBandSource source;
    REQUIRE(ReadBitmapBandSource(good, source));
    for (const Case& c : cases) {
        CAPTURE(std::string(c.szName));
        Bytes damaged = good;
        if (c.nCut)
            damaged.resize(damaged.size() - c.nCut);
        else
            Put32(damaged, c.nAt, c.nValue);
        CHECK_FALSE(ReadBitmapBandSource(damaged, source));
    }
    Bytes notBitmap = good;
    notBitmap[1] = 'X';
    CHECK_FALSE(ReadBitmapBandSource(notBitmap, source));
}
