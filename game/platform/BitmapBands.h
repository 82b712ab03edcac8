// BitmapBands: an uncompressed bitmap file cut into bands of rows, each a bitmap file of its own,
// so that a huge picture loads piece by piece and a load can stop between two pieces.
#pragma once

#include <cstdint>
#include <vector>

// What a band cut needs of the whole file: its size in dots and where its pixel rows lie.
struct BitmapBandSource {
    int32_t nWidth = 0;
    int32_t nHeight = 0;       // rows, always positive
    bool bTopDown = false;     // the file stores its top row first (negative height in the header)
    uint32_t nPixelOffset = 0; // where the first stored row starts
    uint32_t nStride = 0;      // bytes a stored row takes, padding included
};

// True, with `source` filled, when the file is a bitmap file with an information header of at
// least 40 bytes, uncompressed (BI_RGB) at 1, 4, 8, 16, 24 or 32 bits a dot, whose headers, colour
// table and every pixel row lie inside it. False for anything else (a compressed or damaged file):
// such a file is loaded whole, by whoever reads it, with its own error.
bool ReadBitmapBandSource(const std::vector<uint8_t>& file, BitmapBandSource& source);

// The bitmap file of rows [top, bottom) of the picture (0 <= top < bottom <= height, rows counted
// from the top): the whole file's headers and colour table with the band's height and sizes, then
// the band's rows in the whole file's row order.
std::vector<uint8_t> CutBitmapBand(const std::vector<uint8_t>& file, const BitmapBandSource& source, int32_t top,
                                   int32_t bottom);
