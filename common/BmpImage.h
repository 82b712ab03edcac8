// BMP file headers and the pixel work of bitmap surfaces, free of any window system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// What a BMP file holds, once its headers are known to fit the file.
struct BmpInfo {
    int width = 0;               // pixels
    int height = 0;              // rows (always positive)
    int bits = 0;                // 8, 24 or 32
    bool bottomUp = true;        // rows stored from the bottom row up (the usual case)
    uint32_t pixelOffset = 0;    // byte offset of the first stored row
    uint32_t stride = 0;         // bytes per stored row, padding included
    uint32_t paletteOffset = 0;  // byte offset of the colour table (8 bits only)
    uint32_t paletteCount = 0;   // colour-table entries present (8 bits only)
};

enum BmpHeaderResult {
    kBmpOk = 0,
    kBmpMalformed,    // truncated, inconsistent or not a BMP at all
    kBmpUnsupported,  // a well-formed file of a depth or compression that is not loaded
};

// Largest width or height accepted, so that sizes never overflow.
constexpr int kBmpMaxSide = 16384;

// Checks the 14-byte file header and the info header against the file size: the pixel rows at
// the stated offset, each padded to 4 bytes, must lie wholly inside the file.
BmpHeaderResult ParseBmpHeader(const uint8_t* data, std::size_t size, BmpInfo* info);

// Bytes per row of a surface of that width and depth, padded to 4 bytes (DIB section layout).
uint32_t BmpStride(int width, int bits);

// A top-down pixel buffer owned by someone else (a DIB section, a test array).
struct PixelView {
    uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;  // bytes per row
    int bits = 0;    // 8, 24 or 32
};

// Copies the rows of a parsed file into a top-down view of the same size and depth.
void CopyBmpRows(const uint8_t* data, const BmpInfo& info, const PixelView& target);
// The file that ParseBmpHeader and CopyBmpRows read back as the picture: a 40-byte info header,
// for 8 bits the colour table (0x00RRGGBB each, tableCount entries, at most 256), then the rows
// bottom-up, each padded to 4 bytes with zeros. 8 or 24 bits.
std::vector<uint8_t> EncodeBmp(const PixelView& picture, const uint32_t* table, int tableCount);

// Mirrors cells in place: with both sizes each cell is turned by 180 degrees; with only a width
// each column of cells is mirrored left-right; with only a height each row of cells top-bottom.
// Cells that reach past the picture's edge are left as they are.
void MirrorCells(const PixelView& view, int cellWidth, int cellHeight);

// 8 bits: the mask is 255 where the picture holds transIndex, else maskIndex.
void BuildMask8(const PixelView& picture, const PixelView& mask, uint8_t transIndex, uint8_t maskIndex);
// 24/32 bits: the mask is white where the picture's colour (0x00RRGGBB) is maskColor, else black;
// the picture turns black there so that an AND-then-OR blit shows the background through it.
void BuildMaskRgb(const PixelView& picture, const PixelView* mask, uint32_t maskColor);

// Bytes of text up to the first line feed or the end.
int LineLength(const char* text);
