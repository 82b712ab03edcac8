// BitmapBands: reading where an uncompressed bitmap file keeps its rows, and cutting bands of them.
#include "game/platform/BitmapBands.h"

#include <cstring>

namespace {

// Checks the headers of a bitmap file held in memory, then builds smaller bitmap files from ranges
// of its rows. ReadBitmapBandSource has to succeed first, because CutBitmapBand relies on its
// offset and stride and checks no bounds itself. The read and write helpers copy with memcpy, so
// header fields need no alignment, but they leave range checks to their callers.
constexpr size_t kFileHeader = 14;
constexpr size_t kInfoHeader = 40;
constexpr uint32_t kUncompressed = 0;  // BI_RGB

uint32_t Read32(const std::vector<uint8_t>& file, size_t at)
{
    uint32_t value = 0;
    std::memcpy(&value, &file[at], sizeof value);
    return value;
}

uint16_t Read16(const std::vector<uint8_t>& file, size_t at)
{
    uint16_t value = 0;
    std::memcpy(&value, &file[at], sizeof value);
    return value;
}

void Write32(std::vector<uint8_t>& file, size_t at, uint32_t value)
{
    std::memcpy(&file[at], &value, sizeof value);
}

bool KnownDepth(uint16_t bits)
{
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

} // namespace

bool ReadBitmapBandSource(const std::vector<uint8_t>& file, BitmapBandSource& source)
{
    // The size test comes first, so the fixed header fields read below, all within the first 54
    // bytes, lie inside the file.
    if (file.size() < kFileHeader + kInfoHeader || file[0] != 'B' || file[1] != 'M')
        return false;
    const uint32_t infoSize = Read32(file, 14);
    if (infoSize < kInfoHeader || infoSize > file.size() - kFileHeader)
        return false;
    const int32_t width = int32_t(Read32(file, 18));
    const int32_t height = int32_t(Read32(file, 22));
    const uint16_t bits = Read16(file, 28);
    // INT32_MIN is refused because its positive counterpart does not fit the int32_t row count.
    if (width <= 0 || height == 0 || height == INT32_MIN || !KnownDepth(bits) ||
        Read32(file, 30) != kUncompressed)
        return false;
    // Rows are padded to whole 4-byte units: 5 dots at 24 bits are 120 bits, (120 + 31) / 32 gives
    // 4 units, so 16 bytes.
    const uint64_t stride = (uint64_t(width) * bits + 31) / 32 * 4;
    const uint64_t rows = uint64_t(height < 0 ? -int64_t(height) : height);
    const uint32_t offset = Read32(file, 10);
    // The product is computed in 64 bits, and the subtraction cannot wrap because the offset was
    // compared with the file size just before.
    if (offset < kFileHeader + infoSize || offset > file.size() || stride * rows > file.size() - offset)
        return false;
    source.nWidth = width;
    source.nHeight = int32_t(rows);
    source.bTopDown = height < 0;
    source.nPixelOffset = offset;
    source.nStride = uint32_t(stride);
    return true;
}

std::vector<uint8_t> CutBitmapBand(const std::vector<uint8_t>& file, const BitmapBandSource& source, int32_t top,
                                   int32_t bottom)
{
    const uint32_t rows = uint32_t(bottom - top);
    // A bottom-up file stores the band's lowest row first: rows [top, bottom) from the top are
    // stored rows [height - bottom, height - top).
    const uint32_t firstStored = uint32_t(source.bTopDown ? top : source.nHeight - bottom);
    // In a bottom-up picture 100 rows high, the band [0, 10) starts at stored row 90.
    const size_t from = size_t(source.nPixelOffset) + size_t(firstStored) * source.nStride;
    const size_t length = size_t(rows) * source.nStride;
    // Everything ahead of the pixels is copied unchanged, so the pixel offset stored in the header
    // stays right for the band.
    std::vector<uint8_t> band(file.begin(), file.begin() + source.nPixelOffset);
    band.insert(band.end(), file.begin() + std::ptrdiff_t(from), file.begin() + std::ptrdiff_t(from + length));
    Write32(band, 2, uint32_t(band.size()));
    // The sign of the height carries the row order, so a band of a top-down file needs a negative
    // height too.
    Write32(band, 22, source.bTopDown ? uint32_t(-int32_t(rows)) : rows);
    Write32(band, 34, uint32_t(length));
    return band;
}
