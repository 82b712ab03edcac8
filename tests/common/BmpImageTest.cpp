// BMP headers are checked against the file before any pixel is read; cells mirror and masks form.
#include "common/BmpImage.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <cstring>

namespace {
// A BMP file: file header, 40-byte info header, optional colour table, padded bottom-up rows.
struct BmpLayout {
    int width = 4, height = 2, bits = 24;
    uint32_t compression = 0;
    int paletteCount = 0;   // entries written (8 bits)
    int32_t offsetDelta = 0;  // added to the true pixel offset
    int truncateBy = 0;       // bytes cut from the end
    int extraGap = 0;         // bytes between the colour table and the rows
};

Bytes MakeBmp(const BmpLayout& s)
{
    uint32_t stride = BmpStride(s.width, s.bits);
    uint32_t offset = 14 + 40 + s.paletteCount * 4 + s.extraGap;
    Bytes b;
    b.push_back('B');
    b.push_back('M');
    PutU32(b, offset + stride * s.height);
    PutU32(b, 0);
    PutU32(b, offset + s.offsetDelta);
    PutU32(b, 40);
    PutU32(b, uint32_t(s.width));
    PutU32(b, uint32_t(s.height));
    PutU16(b, 1);
    PutU16(b, uint16_t(s.bits));
    PutU32(b, s.compression);
    PutU32(b, 0);
    PutU32(b, 0);
    PutU32(b, 0);
    PutU32(b, s.bits == 8 ? uint32_t(s.paletteCount == 256 ? 0 : s.paletteCount) : 0);
    PutU32(b, 0);
    for (int i = 0; i < s.paletteCount; ++i)
        PutU32(b, uint32_t(i * 0x010101));
    b.resize(b.size() + s.extraGap, 0xEE);
    // Row r (stored bottom-up) holds bytes r*16 + column byte, padding 0xAA.
    int rowBytes = s.width * s.bits / 8;
    for (int r = 0; r < s.height; ++r) {
        for (int i = 0; i < rowBytes; ++i)
            b.push_back(uint8_t(r * 16 + i));
        for (uint32_t i = rowBytes; i < stride; ++i)
            b.push_back(0xAA);
    }
    b.resize(b.size() - s.truncateBy);
    return b;
}

BmpHeaderResult Parse(const Bytes& b, BmpInfo* info)
{
    return ParseBmpHeader(b.data(), b.size(), info);
}
}

TEST_CASE("BMP headers: depths, offsets and strides")
{
    struct Case {
        const char* name;
        BmpLayout layout;
        BmpHeaderResult expected;
    } cases[] = {
        {"24-bit", {4, 2, 24}, kBmpOk},
        {"32-bit", {4, 2, 32}, kBmpOk},
        {"8-bit with a full colour table", {4, 2, 8, 0, 256}, kBmpOk},
        {"8-bit with a short colour table", {4, 2, 8, 0, 16}, kBmpOk},
        {"width not a multiple of 4 (padded rows)", {3, 2, 24}, kBmpOk},
        {"rows after a gap, found by the offset", {4, 2, 24, 0, 0, 0, 0, 12}, kBmpOk},
        {"16-bit is refused", {4, 2, 16}, kBmpUnsupported},
        {"1-bit is refused", {8, 2, 1}, kBmpUnsupported},
        {"compressed is refused", {4, 2, 8, 1, 256}, kBmpUnsupported},
        {"last row cut short", {4, 2, 24, 0, 0, 0, 1}, kBmpMalformed},
        {"offset points past the rows", {4, 2, 24, 0, 0, 4}, kBmpMalformed},
        {"offset points into the colour table", {4, 2, 8, 0, 256, -8}, kBmpMalformed},
        {"offset points into the headers", {4, 2, 24, 0, 0, -20}, kBmpMalformed},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        BmpInfo info;
        CHECK(Parse(MakeBmp(c.layout), &info) == c.expected);
    }
}

TEST_CASE("BMP headers: damaged sizes are refused before any pixel is touched")
{
    Bytes good = MakeBmp({4, 2, 24});
    BmpInfo info;
    REQUIRE(Parse(good, &info) == kBmpOk);
    CHECK(info.stride == 12);
    CHECK(info.pixelOffset == 54);

    auto patched = [&](std::size_t at, uint32_t value) {
        Bytes b = good;
        std::memcpy(&b[at], &value, 4);
        return b;
    };
    CHECK(Parse(patched(18, 0), &info) == kBmpMalformed);            // width 0
    CHECK(Parse(patched(18, 0x80000000u), &info) == kBmpMalformed);  // negative width
    CHECK(Parse(patched(18, 0x40000000u), &info) == kBmpMalformed);  // width overflowing the stride
    CHECK(Parse(patched(22, 0), &info) == kBmpMalformed);            // height 0
    CHECK(Parse(patched(22, 0x80000000u), &info) == kBmpMalformed);  // INT_MIN height
    CHECK(Parse(patched(14, 12), &info) == kBmpMalformed);           // old core header
    CHECK(Parse(patched(14, 0xFFFFFFF0u), &info) == kBmpMalformed);  // info header past the end
    Bytes palette = MakeBmp({4, 2, 8, 0, 256});
    uint32_t colours = 300;
    std::memcpy(&palette[46], &colours, 4);
    CHECK(Parse(palette, &info) == kBmpMalformed);
    Bytes notBmp = good;
    notBmp[0] = 'X';
    CHECK(Parse(notBmp, &info) == kBmpMalformed);
    CHECK(ParseBmpHeader(good.data(), 53, &info) == kBmpMalformed);
    CHECK(ParseBmpHeader(nullptr, 0, &info) == kBmpMalformed);
}

TEST_CASE("BMP rows are copied top-down, skipping padding and honouring top-down files")
{
    Bytes file = MakeBmp({3, 2, 24});  // 9 bytes a row, stride 12
    BmpInfo info;
    REQUIRE(Parse(file, &info) == kBmpOk);
    uint8_t pixels[2 * 12];
    std::memset(pixels, 0x55, sizeof pixels);
    CopyBmpRows(file.data(), info, {pixels, 3, 2, 12, 24});
    CHECK(pixels[0] == 16);   // top row = stored row 1
    CHECK(pixels[8] == 24);
    CHECK(pixels[9] == 0x55); // target padding untouched
    CHECK(pixels[12] == 0);   // bottom row = stored row 0

    // The same file marked top-down keeps the stored order.
    int32_t negative = -2;
    std::memcpy(&file[22], &negative, 4);
    REQUIRE(Parse(file, &info) == kBmpOk);
    CHECK_FALSE(info.bottomUp);
    CopyBmpRows(file.data(), info, {pixels, 3, 2, 12, 24});
    CHECK(pixels[0] == 0);
    CHECK(pixels[12] == 16);
}

TEST_CASE("an encoded picture reads back as the same pixels, colours and size")
{
    struct Case {
        const char* name;
        int width, height, bits;
    };
    const Case cases[] = {
        {"8 bits, rows padded", 5, 3, 8},
        {"8 bits, no padding", 4, 2, 8},
        {"24 bits, rows padded", 3, 2, 24},
    };
    const uint32_t table[3] = {0x000000, 0x123456, 0xFFFFFF};
    for (const Case& c : cases) {
        CAPTURE(c.name);
        const int stride = c.width * c.bits / 8;
        Bytes pixels(std::size_t(stride) * c.height);
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = uint8_t(c.bits == 8 ? i % 3 : i * 7);
        const Bytes file = EncodeBmp({pixels.data(), c.width, c.height, stride, c.bits}, table, 3);

        BmpInfo info;
        REQUIRE(Parse(file, &info) == kBmpOk);
        CHECK(info.width == c.width);
        CHECK(info.height == c.height);
        CHECK(info.bits == c.bits);
        CHECK(file.size() == info.pixelOffset + info.stride * c.height);
        Bytes back(pixels.size(), 0xEE);
        CopyBmpRows(file.data(), info, {back.data(), c.width, c.height, stride, c.bits});
        CHECK(back == pixels);
        if (c.bits == 8) {
            CHECK(info.paletteCount == 3);
            CHECK(file[info.paletteOffset + 4] == 0x56);  // blue, green, red of entry 1
            CHECK(file[info.paletteOffset + 6] == 0x12);
        }
    }
}

TEST_CASE("cells are mirrored per column, per row, or turned round")
{
    // A 4x2 8-bit picture: value = 10*y + x.
    auto make = [](uint8_t* p) {
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
                p[y * 4 + x] = uint8_t(10 * y + x);
    };
    uint8_t p[8];
    struct Case {
        int cellW, cellH;
        uint8_t expected[8];
    } cases[] = {
        {2, 0, {1, 0, 3, 2, 11, 10, 13, 12}},   // each 2-pixel column mirrored left-right
        {0, 1, {0, 1, 2, 3, 10, 11, 12, 13}},   // 1-row cells: top-bottom is a no-op
        {0, 2, {10, 11, 12, 13, 0, 1, 2, 3}},   // one 2-row band flipped
        {2, 2, {11, 10, 13, 12, 1, 0, 3, 2}},   // every 2x2 cell turned by 180 degrees
        {3, 0, {2, 1, 0, 3, 12, 11, 10, 13}},   // a partial cell at the edge stays
        {0, 0, {0, 1, 2, 3, 10, 11, 12, 13}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.cellW);
        CAPTURE(c.cellH);
        make(p);
        MirrorCells({p, 4, 2, 4, 8}, c.cellW, c.cellH);
        CHECK(std::memcmp(p, c.expected, 8) == 0);
    }
}

TEST_CASE("24-bit pictures mirror whole pixels")
{
    uint8_t p[6] = {1, 2, 3, 4, 5, 6};  // two BGR pixels, one row (stride 8 in a DIB; 6 here)
    MirrorCells({p, 2, 1, 6, 24}, 2, 0);
    const uint8_t expected[6] = {4, 5, 6, 1, 2, 3};
    CHECK(std::memcmp(p, expected, 6) == 0);
}

TEST_CASE("masks: palette index and RGB mask colour")
{
    uint8_t picture8[4] = {7, 3, 7, 0};
    uint8_t mask8[4] = {};
    BuildMask8({picture8, 4, 1, 4, 8}, {mask8, 4, 1, 4, 8}, 7, 9);
    const uint8_t expected8[4] = {255, 9, 255, 9};
    CHECK(std::memcmp(mask8, expected8, 4) == 0);

    // Magenta (255, 0, 255) is transparent: black in the picture, white in the mask.
    uint8_t picture32[8] = {0xFF, 0x00, 0xFF, 0x00, 0x10, 0x20, 0x30, 0x00};
    uint8_t mask32[8] = {};
    BuildMaskRgb({picture32, 2, 1, 8, 32}, nullptr, 0xFF00FF);
    CHECK(picture32[0] == 0);
    CHECK(picture32[2] == 0);
    CHECK(picture32[4] == 0x10);
    uint8_t picture24[6] = {0xFF, 0x00, 0xFF, 0x10, 0x20, 0x30};
    PixelView mask{mask32, 2, 1, 8, 24};
    BuildMaskRgb({picture24, 2, 1, 6, 24}, &mask, 0xFF00FF);
    const uint8_t expected24[6] = {0xFF, 0xFF, 0xFF, 0, 0, 0};
    CHECK(std::memcmp(mask32, expected24, 6) == 0);
    CHECK(picture24[0] == 0);
    CHECK(picture24[5] == 0x30);
}

TEST_CASE("LineLength stops at a line feed or the end")
{
    CHECK(LineLength("") == 0);
    CHECK(LineLength("abc") == 3);
    CHECK(LineLength("ab\ncd") == 2);
    CHECK(LineLength("\n") == 0);
}
