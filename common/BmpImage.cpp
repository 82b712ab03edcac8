// BMP header validation, row copying, cell mirroring and mask making on plain pixel buffers.
#include "common/BmpImage.h"

#include "base/LittleEndian.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {
// Turns BMP files into plain pixel buffers and back, mirrors cells inside such buffers and makes
// masks from them. ParseBmpHeader must accept the data first: CopyBmpRows relies on its BmpInfo
// and does not check the file size again. Mirroring and mask making reach pixels through PixelAt,
// which tests no ranges, so the loops around it must keep the coordinates inside the view. Views
// are top-down, so bottom-up file rows are reversed on the way in and out.
constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;

uint32_t U32At(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t U16At(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

int BytesPerPixel(int bits) { return bits / 8; }

uint8_t* PixelAt(const PixelView& view, int x, int y)
{
    return view.pixels + std::size_t(y) * view.stride + std::size_t(x) * BytesPerPixel(view.bits);
}

void SwapPixels(const PixelView& view, int x1, int y1, int x2, int y2)
{
    uint8_t* a = PixelAt(view, x1, y1);
    uint8_t* b = PixelAt(view, x2, y2);
    for (int i = 0; i < BytesPerPixel(view.bits); ++i)
        std::swap(a[i], b[i]);
}

// Mirrors the rectangle (x, y, w, h) horizontally, vertically or both.
void MirrorRect(const PixelView& view, int x, int y, int w, int h, bool flipX, bool flipY)
{
    // Each pixel pair is swapped once, by the pixel that comes first in scan order.
    long long count = (long long)w * h;
    for (long long i = 0; i < count; ++i) {
        int cx = int(i % w), cy = int(i / w);
        int mx = flipX ? w - 1 - cx : cx;
        int my = flipY ? h - 1 - cy : cy;
        long long j = (long long)my * w + mx;
        // For w = 3 and flipX alone, i = 0 is swapped with j = 2, i = 1 meets itself and i = 2 is
        // skipped; without the test the pair would be swapped back.
        if (j > i)
            SwapPixels(view, x + cx, y + cy, x + mx, y + my);
    }
}

// Packs blue, green and red bytes into 0x00RRGGBB; the fourth byte of a 32-bit pixel is ignored.
uint32_t RgbAt(const uint8_t* p) { return p[0] | (p[1] << 8) | (uint32_t(p[2]) << 16); }
}

// Rounds the row's bits up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, which gives 4
// words or 16 bytes, one of them padding.
uint32_t BmpStride(int width, int bits) { return ((uint32_t(width) * uint32_t(bits) + 31) / 32) * 4; }

BmpHeaderResult ParseBmpHeader(const uint8_t* data, std::size_t size, BmpInfo* info)
{
    if (!data || size < kFileHeaderSize + kInfoHeaderSize || data[0] != 'B' || data[1] != 'M')
        return kBmpMalformed;
    const uint8_t* ih = data + kFileHeaderSize;
    uint32_t infoSize = U32At(ih);
    // The subtraction cannot wrap, as size is known to be at least 54 here.
    if (infoSize < kInfoHeaderSize || infoSize > size - kFileHeaderSize)
        return kBmpMalformed;
    int32_t width = int32_t(U32At(ih + 4));
    int32_t height = int32_t(U32At(ih + 8));
    uint16_t planes = U16At(ih + 12);
    int bits = U16At(ih + 14);
    uint32_t compression = U32At(ih + 16);
    uint32_t colorsUsed = U32At(ih + 32);
    // INT32_MIN has no positive counterpart, so it must be refused before std::abs below.
    if (planes != 1 || width <= 0 || height == 0 || height == INT32_MIN)
        return kBmpMalformed;
    if (width > kBmpMaxSide || std::abs(height) > kBmpMaxSide)
        return kBmpMalformed;
    if ((bits != 8 && bits != 24 && bits != 32) || compression != 0)
        return kBmpUnsupported;

    BmpInfo out;
    out.width = width;
    out.height = std::abs(height);
    out.bits = bits;
    out.bottomUp = height > 0;
    out.stride = BmpStride(width, bits);
    out.pixelOffset = U32At(data + 10);
    uint32_t tableEnd = kFileHeaderSize + infoSize;
    if (bits == 8) {
        if (colorsUsed > 256)
            return kBmpMalformed;
        out.paletteOffset = tableEnd;
        // A stored count of 0 stands for all 256 entries; with a 40-byte info header the table
        // then ends at 14 + 40 + 1024 = 1078.
        out.paletteCount = colorsUsed ? colorsUsed : 256;
        tableEnd += out.paletteCount * 4;
    }
    // Summed in 64 bits, since an offset close to 4 GiB could wrap in 32 and pass the size test.
    // Pixels that start at or after tableEnd and end inside the file also prove that the colour
    // table lies inside it.
    uint64_t pixelEnd = uint64_t(out.pixelOffset) + uint64_t(out.stride) * uint64_t(out.height);
    if (out.pixelOffset < tableEnd || pixelEnd > size)
        return kBmpMalformed;
    *info = out;
    return kBmpOk;
}

void CopyBmpRows(const uint8_t* data, const BmpInfo& info, const PixelView& target)
{
    std::size_t rowBytes = std::size_t(info.width) * BytesPerPixel(info.bits);
    for (int y = 0; y < info.height && y < target.height; ++y) {
        // Of 4 bottom-up rows, target row 0 comes from stored row 3.
        int stored = info.bottomUp ? info.height - 1 - y : y;
        const uint8_t* src = data + info.pixelOffset + std::size_t(stored) * info.stride;
        std::memcpy(target.pixels + std::size_t(y) * target.stride, src,
                    std::min<std::size_t>(rowBytes, std::size_t(target.stride)));
    }
}

std::vector<uint8_t> EncodeBmp(const PixelView& picture, const uint32_t* table, int tableCount)
{
    const uint32_t colours = picture.bits == 8 ? uint32_t(tableCount) : 0;
    const uint32_t offset = kFileHeaderSize + kInfoHeaderSize + 4 * colours;
    const uint32_t stride = BmpStride(picture.width, picture.bits);
    const uint32_t imageSize = stride * uint32_t(picture.height);
    std::vector<uint8_t> out;
    out.reserve(offset + imageSize);
    out.push_back('B');
    out.push_back('M');
    PutU32(out, offset + imageSize);
    PutU32(out, 0);
    PutU32(out, offset);
    PutU32(out, kInfoHeaderSize);
    PutU32(out, uint32_t(picture.width));
    PutU32(out, uint32_t(picture.height));
    PutU16(out, 1);
    PutU16(out, uint32_t(picture.bits));
    PutU32(out, 0);
    PutU32(out, imageSize);
    PutU32(out, 2835);  // 72 dots per inch
    PutU32(out, 2835);
    PutU32(out, colours);
    PutU32(out, 0);
    for (uint32_t i = 0; i < colours; ++i)
        PutU32(out, table[i] & 0xFFFFFF);  // blue, green, red, 0 in file order
    const std::size_t rowBytes = std::size_t(picture.width) * BytesPerPixel(picture.bits);
    // The positive height written above declares bottom-up storage, so the last row goes first.
    // Two pixels of 24 bits fill 6 bytes of an 8-byte stride, leaving 2 zeros.
    for (int y = picture.height - 1; y >= 0; --y) {
        const uint8_t* row = picture.pixels + std::size_t(y) * picture.stride;
        out.insert(out.end(), row, row + rowBytes);
        out.resize(out.size() + (stride - rowBytes), 0);
    }
    return out;
}

void MirrorCells(const PixelView& view, int cellWidth, int cellHeight)
{
    if (cellWidth <= 0 && cellHeight <= 0)
        return;
    bool flipX = cellWidth > 0, flipY = cellHeight > 0;
    // An axis without a cell size is not flipped, and one cell spans the whole view along it.
    int w = flipX ? cellWidth : view.width;
    int h = flipY ? cellHeight : view.height;
    // With 32-pixel cells a width of 100 has cells at x = 0, 32 and 64, and the last 4 columns
    // stay untouched.
    for (int y = 0; y + h <= view.height; y += h)
        for (int x = 0; x + w <= view.width; x += w)
            MirrorRect(view, x, y, w, h, flipX, flipY);
}

void BuildMask8(const PixelView& picture, const PixelView& mask, uint8_t transIndex, uint8_t maskIndex)
{
    for (int y = 0; y < picture.height && y < mask.height; ++y)
        for (int x = 0; x < picture.width && x < mask.width; ++x)
            *PixelAt(mask, x, y) = *PixelAt(picture, x, y) == transIndex ? 255 : maskIndex;
}

void BuildMaskRgb(const PixelView& picture, const PixelView* mask, uint32_t maskColor)
{
    int bpp = BytesPerPixel(picture.bits);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            uint8_t* p = PixelAt(picture, x, y);
            bool transparent = RgbAt(p) == (maskColor & 0xFFFFFF);
            // Filled with the picture's bytes per pixel, so the mask must have the same depth. It
            // may be null, and then only the picture is changed.
            if (mask && x < mask->width && y < mask->height)
                std::memset(PixelAt(*mask, x, y), transparent ? 0xFF : 0x00, bpp);
            if (transparent)
                std::memset(p, 0, bpp);
        }
}

int LineLength(const char* text)
{
    // A carriage return counts as text: a, b, CR, LF gives 3.
    int n = 0;
    while (text[n] && text[n] != '\n')
        ++n;
    return n;
}
