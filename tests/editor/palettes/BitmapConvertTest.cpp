// The bitmap converter's work on one file, golden cases on generated 8-bit BMPs: the index rules,
// the written colour table, unchanged headers and padding, the refused inputs left as they were,
// and conversion in place.
#include "editor/palettes/BitmapConvert.h"

#include "common/BmpImage.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The conversion palette is a grey ramp (entry e is e, e, e); the main palette a red ramp.
ColourTable GreyRamp()
{
    // Each entry takes four bytes, so entry 20 fills bytes 80 to 82 and leaves byte 83 at 0.
    ColourTable table{};
    for (int e = 0; e < 256; ++e)
        table[size_t(e) * 4] = table[size_t(e) * 4 + 1] = table[size_t(e) * 4 + 2] = uint8_t(e);
    return table;
}

ColourTable RedRamp()
{
    // A BMP colour entry is stored as blue, green, red and a spare byte, so offset 2 is red. No
    // entry but 0 has the same colour in both ramps, which lets a test tell which palette an entry
    // came from.
    ColourTable table{};
    for (int e = 0; e < 256; ++e)
        table[size_t(e) * 4 + 2] = uint8_t(e);
    return table;
}

// A picture of `indices` in one row per 3 pixels (stride 4 with one byte of padding), whose
// input colour table gives index p the grey of `greys[p]` (p beyond them: black).
Bytes Picture(const std::vector<uint8_t>& indices, const std::vector<int>& greys)
{
    // 256 entries of black; only the first greys.size() of them get a colour.
    std::vector<uint32_t> table(256, 0);
    for (size_t p = 0; p < greys.size(); ++p)
        table[p] = 0x010101u * uint32_t(greys[p]);
    // The height is rounded up to whole rows: 1 index gives (1 + 2) / 3 = 1 row, 6 indices give 8
    // / 3 = 2.
    const int width = 3, height = int(indices.size() + 2) / 3;
    // Starts at zero, so the padding byte of each row, and pixels that `indices` does not reach,
    // are 0.
    std::vector<uint8_t> pixels(size_t(4 * height), 0);
    for (size_t i = 0; i < indices.size(); ++i)
        pixels[i / 3 * 4 + i % 3] = indices[i];
    return EncodeBmp({pixels.data(), width, height, 4, 8}, table.data(), 256);
}

// The stored pixel of the top-down index i of Picture (rows are stored bottom-up).
uint8_t PixelOf(const Bytes& file, int height, size_t i)
{
    // With two rows, index 0 lies in the upper row, which is stored second: row 1, at file offset
    // 1078 + 4 = 1082.
    const size_t row = size_t(height - 1) - i / 3;
    // 1078 is where the pixels begin: 14 bytes of file header, 40 of info header and 256 * 4 of
    // colour table.
    return file[1078 + row * 4 + i % 3];
}

// Writes the value with its lowest byte first, as BMP header fields are stored.
void PutU32At(Bytes& file, size_t at, uint32_t value)
{
    for (int b = 0; b < 4; ++b)
        file[at + size_t(b)] = uint8_t(value >> (8 * b));
}

} // namespace

TEST_CASE("each input index takes the rule that applies to it")
{
    struct Case {
        const char* name;
        int grey;        // the input colour of index 1
        int useTrans;    // transparent index 1
        int replaceLine; // line colour 1 -> 12
        int expected;
    };
    // The result 12 of the replaced line is written as it stands: had it gone through the colour
    // rules it would be 16, as the case with grey 12 shows. The last case turns both rules on for
    // index 1, so its 0 tells which one is tried first.
    const Case cases[] = {
        {"the transparent index becomes 0", 100, 1, 0, 0},
        {"without the rule the same colour converts", 100, 0, 0, 100},
        {"the nearest entry 0 becomes 52, never 0", 0, 0, 0, 52},
        {"a line colour entry becomes 16", 12, 0, 0, 16},
        {"the animation range becomes 16", 230, 0, 0, 16},
        {"entry 255 becomes 31", 255, 0, 0, 31},
        {"the line colour is replaced", 100, 0, 1, 12},
        {"the transparent rule comes before the line rule", 100, 1, 1, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        BitmapConvSettings settings;
        settings.m_bUseTrans = c.useTrans;
        settings.m_nTransIndex = 1;
        settings.m_bReplaceLine = c.replaceLine;
        settings.m_nLineFrom = 1;
        settings.m_nLineTo = 12;
        Bytes out;
        // The picture is a single pixel of index 1, so c.grey is its colour; the grey 50 of index
        // 0 is not used by any pixel.
        REQUIRE(ConvertBitmap(Picture({1}, {50, c.grey}), GreyRamp(), RedRamp(), settings, out) ==
                BitmapConvResult::kOk);
        CHECK(PixelOf(out, 1, 0) == c.expected);
    }
    // No palette entry may convert to 0, or an opaque pixel would end up with the index that the
    // transparent rule writes.
    for (int e = 0; e < 256; ++e)
        CHECK(ConvertedIndex(e) != 0);
}

TEST_CASE("a near colour takes the nearest entry, the lowest among equals")
{
    ColourTable conv = GreyRamp();
    // Entries 40 and 41 the same colour.
    conv[41 * 4] = conv[41 * 4 + 1] = conv[41 * 4 + 2] = 40;
    BitmapConvSettings settings;
    // Switched off so that index 0 and index 1 both go through the colour search.
    settings.m_bUseTrans = 0;
    Bytes out;
    REQUIRE(ConvertBitmap(Picture({0, 1}, {40, 97}), conv, RedRamp(), settings, out) == BitmapConvResult::kOk);
    // Entries 40 and 41 both match grey 40 exactly, so a search that let a later equal entry win
    // would give 41.
    CHECK(PixelOf(out, 1, 0) == 40);
    CHECK(PixelOf(out, 1, 1) == 97);
}

TEST_CASE("the output keeps the headers and the padding and writes the palette with the main palette's ranges")
{
    // Two full rows, with seven greys because index 0 needs one too: index 1 is grey 20 and index
    // 6 is grey 70.
    Bytes in = Picture({1, 2, 3, 4, 5, 6}, {0, 20, 30, 40, 50, 60, 70});
    // Padding bytes and the image size field are kept as they are.
    in[1078 + 3] = 0xAB;
    // Byte 7 is the padding of the second stored row, as byte 3 is that of the first. Different
    // values would show the two being swapped or cleared.
    in[1078 + 7] = 0xCD;
    Bytes out;
    BitmapConvSettings settings;
    REQUIRE(ConvertBitmap(in, GreyRamp(), RedRamp(), settings, out) == BitmapConvResult::kOk);
    REQUIRE(out.size() == in.size());
    // 54 bytes cover the file header and the info header; the colour table after them does change.
    CHECK(std::equal(in.begin(), in.begin() + 54, out.begin()));
    CHECK(out[1078 + 3] == 0xAB);
    CHECK(out[1078 + 7] == 0xCD);
    for (int e = 0; e < 256; ++e) {
        CAPTURE(e);
        // 6 + 32 = 38 entries come from the main palette. They are also the ones the colour search
        // must not leave in a pixel: greys 12 and 230 both became 16 in the cases above.
        const bool fromMain = (e >= 10 && e <= 15) || (e >= 208 && e <= 239);
        const ColourTable expected = fromMain ? RedRamp() : GreyRamp();
        CHECK(std::equal(out.begin() + 54 + e * 4, out.begin() + 54 + e * 4 + 4, expected.begin() + e * 4));
    }
    // The first pixel has index 1 and the last has index 6, so their greys 20 and 70 come back as
    // entries of the grey ramp.
    CHECK(PixelOf(out, 2, 0) == 20);
    CHECK(PixelOf(out, 2, 5) == 70);
}

TEST_CASE("inputs the converter cannot take are refused and left byte for byte")
{
    const Bytes good = Picture({1, 2, 3}, {0, 20, 30, 40});
    struct Case {
        const char* name;
        Bytes file;
        BitmapConvResult expected;
    };
    // Each variant starts as a copy of the good picture and is spoiled in one respect, so a
    // refusal has one possible cause.
    Bytes rle = good, topDown = good, truncated = good, shortTable = good, bigHeight = good, notBmp = good;
    // Offset 30 holds the compression, where 1 means 8-bit RLE.
    PutU32At(rle, 30, 1);
    // Offset 22 holds the height, and a negative height marks rows stored from the top down.
    PutU32At(topDown, 22, uint32_t(-1));
    // The byte cut off is only the padding of the single row; the file is refused all the same.
    truncated.resize(good.size() - 1);
    // Offset 46 is the number of colours used. The pixel offset at 10 is moved along with it to 54
    // + 16 * 4 = 118, so the header agrees with itself.
    PutU32At(shortTable, 46, 16);  // 16 colours, the rows right after them
    PutU32At(shortTable, 10, 54 + 64);
    // 32767 rows of 4 bytes would need far more than the 1082 bytes the file has.
    PutU32At(bigHeight, 22, 0x7FFF);
    notBmp[0] = 'X';
    std::vector<uint32_t> table(256, 0);
    uint8_t pixels[12] = {};
    // Three pixels of 3 bytes make 9, rounded up to a stride of 12; a 24-bit picture has no colour
    // table.
    const Bytes rgb = EncodeBmp({pixels, 3, 1, 12, 24}, table.data(), 0);
    const Case cases[] = {
        {"24 bits", rgb, BitmapConvResult::kNot256Colours},
        {"RLE", rle, BitmapConvResult::kNot256Colours},
        {"top-down", topDown, BitmapConvResult::kNot256Colours},
        {"a colour table of 16 entries", shortTable, BitmapConvResult::kNot256Colours},
        {"one byte short", truncated, BitmapConvResult::kDamaged},
        {"rows beyond the file", bigHeight, BitmapConvResult::kDamaged},
        {"no BMP", notBmp, BitmapConvResult::kDamaged},
    };
    TempDir dir;
    for (const Case& c : cases) {
        CAPTURE(c.name);
        // A marker value: if it is still there after the call, a refusal has not touched the
        // output buffer.
        Bytes out = {7};
        CHECK(ConvertBitmap(c.file, GreyRamp(), RedRamp(), BitmapConvSettings(), out) == c.expected);
        CHECK(out == Bytes{7});
        WriteFileBytes("in.bmp", c.file);
        // Input and output are the same file, so opening the output before the input is accepted
        // would already have emptied it.
        const std::string message = ConvertBitmapFile("in.bmp", "in.bmp", GreyRamp(), RedRamp(), BitmapConvSettings());
        CHECK(message == (c.expected == BitmapConvResult::kDamaged ? "in.bmp のロードに失敗！" : "in.bmp は256色ではありません！"));
        CHECK(ReadFileBytes("in.bmp") == c.file);
    }
}

TEST_CASE("a file is converted in place after it was read whole; a missing output folder is reported")
{
    TempDir dir;
    const Bytes in = Picture({1, 2}, {0, 20, 30});
    WriteFileBytes("pic.bmp", in);
    // An empty string means success; a failure returns the message to show.
    CHECK(ConvertBitmapFile("pic.bmp", "pic.bmp", GreyRamp(), RedRamp(), BitmapConvSettings()).empty());
    const Bytes out = ReadFileBytes("pic.bmp");
    REQUIRE(out.size() == in.size());
    CHECK(PixelOf(out, 1, 0) == 20);
    CHECK(PixelOf(out, 1, 1) == 30);

    // The output path comes first and the input path second. The message names the side that
    // failed: the output here, the input in the next call.
    CHECK(ConvertBitmapFile("none\\pic.bmp", "pic.bmp", GreyRamp(), RedRamp(), BitmapConvSettings()) ==
          "none\\pic.bmp のオープンに失敗！");
    CHECK(ConvertBitmapFile("x.bmp", "missing.bmp", GreyRamp(), RedRamp(), BitmapConvSettings()) ==
          "missing.bmp のロードに失敗！");
    // pic.bmp served as input to the first failing call and must still hold the earlier result.
    CHECK(ReadFileBytes("pic.bmp") == out);
}
