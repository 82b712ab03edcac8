// The bitmap converter's work on one file: an 8-bit BMP re-indexed to the project's conversion
// palette, with the line colours and the colour-animation range of the main palette written
// into its colour table. Free of any window.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A colour table as a BMP stores it: 256 entries of blue, green, red and a reserved byte.
using ColourTable = std::array<uint8_t, 1024>;

// The converter's settings (in EditConfig).
struct BitmapConvSettings {
    int32_t m_bUseTrans = 1;     // the input's transparent index becomes 0
    int32_t m_nTransIndex = 0;
    int32_t m_bReplaceLine = 0;  // the input's line colour index becomes m_nLineTo
    int32_t m_nLineFrom = 1;
    int32_t m_nLineTo = 15;
};

enum class BitmapConvResult {
    kOk,
    kNot256Colours,  // a well-formed picture the converter does not take (depth, compression, layout)
    kDamaged,        // not a BMP, or headers that do not fit the file
};

// The output index of the conversion palette's nearest entry e: line colours 1-15 and the
// animation range 208-254 become 16, entry 0 (transparent) 52, entry 255 31, the rest stay.
int ConvertedIndex(int nearest);

// Converts the file bytes into `output`: the headers unchanged, the conversion palette with
// entries 10-15 and 208-239 of the main palette, and the pixel rows re-indexed with their padding
// unchanged. Only an uncompressed bottom-up 8-bit file whose 256-entry colour table follows a
// 40-byte info header and is followed by the rows is taken; `output` is untouched otherwise.
BitmapConvResult ConvertBitmap(const std::vector<uint8_t>& input, const ColourTable& conv, const ColourTable& main,
                               const BitmapConvSettings& settings, std::vector<uint8_t>& output);

// Reads the input file, converts it and writes the output through a temporary file that
// replaces the old one only when complete (the input may be the output). On failure gives the
// message to show ("%s のロードに失敗！", "%s は256色ではありません！", "%s のオープンに失敗！")
// and no file was changed; empty on success.
std::string ConvertBitmapFile(const std::string& output, const std::string& input, const ColourTable& conv,
                              const ColourTable& main, const BitmapConvSettings& settings);
