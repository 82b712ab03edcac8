// The bitmap converter's work on one file.
#include "editor/palettes/BitmapConvert.h"

#include "common/BmpImage.h"
#include "common/FileSystem.h"
#include "records/SafeSave.h"

#include <cstring>

namespace {

// Recolours one 256-colour BMP by giving its pixels new indices and replacing its colour table.
// ConvertBitmapFile reads the whole file, lets ConvertBitmap work on the bytes in memory and saves
// the result, returning an empty string or the message to show. The accepted layout is fixed: 54
// header bytes, a 1024-byte table and pixels from byte 1078. Since nothing is written before the
// conversion has succeeded, the output path may be the input path.
constexpr std::size_t kHeadersSize = 14 + 40;
constexpr std::size_t kTableSize = 1024;
constexpr int kLineFirst = 10, kLineLast = 15;
constexpr int kAnimeFirst = 208, kAnimeLast = 239;

// The entry of the conversion palette nearest to a colour: the smallest sum of squared
// differences of blue, green and red, the lowest index among equals.
int NearestEntry(const ColourTable& conv, const uint8_t* colour)
{
    int best = 0;
    // Negative means that no entry has been measured yet, so entry 0 is taken whatever its
    // distance. Real distances go up to 3 × 255² = 195075.
    long bestDistance = -1;
    for (int e = 0; e < 256; ++e) {
        long distance = 0;
        for (int c = 0; c < 3; ++c) {
            const long d = long(conv[size_t(e) * 4 + size_t(c)]) - long(colour[c]);
            distance += d * d;
        }
        if (bestDistance < 0 || distance < bestDistance) {
            best = e;
            bestDistance = distance;
        }
    }
    return best;
}

// ConvertBitmap reads and writes the table at a constant offset, so a file with a longer info
// header, fewer colours or top-down rows is turned away here.
bool Takes(const BmpInfo& info, std::size_t infoSize)
{
    return info.bits == 8 && info.bottomUp && infoSize == 40 && info.paletteCount == 256 &&
           info.paletteOffset == kHeadersSize && info.pixelOffset == kHeadersSize + kTableSize;
}

std::string Message(const char* format, const std::string& path)
{
    std::string text = format;
    // The format must contain "%s", as replace throws when find has no hit. The path is inserted
    // as plain text, so percent signs in it do no harm.
    text.replace(text.find("%s"), 2, path);
    return text;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    cFileSystem& files = FileSystem();
    FILE* file = files.OpenRead(path.c_str());
    if (!file)
        return false;
    bytes.clear();
    uint8_t chunk[65536];
    std::size_t read = 0;
    while ((read = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + read);
    // fread gives 0 both at the end and on an error; ferror tells them apart and has to be asked
    // before the file is closed.
    const bool complete = !std::ferror(file);
    files.Close(file);
    return complete;
}

} // namespace

// Moves colour matches off indices 0 to 15 and 208 to 255, so these reach the output only through
// the transparent or line setting. For example 3 and 210 become 16, while 100 stays 100.
int ConvertedIndex(int nearest)
{
    if (nearest == 0)
        return 52;
    if (nearest == 255)
        return 31;
    if ((nearest >= 1 && nearest <= 15) || (nearest >= 208 && nearest <= 254))
        return 16;
    return nearest;
}

BitmapConvResult ConvertBitmap(const std::vector<uint8_t>& input, const ColourTable& conv, const ColourTable& main,
                               const BitmapConvSettings& settings, std::vector<uint8_t>& output)
{
    BmpInfo info;
    const BmpHeaderResult parsed = ParseBmpHeader(input.data(), input.size(), &info);
    if (parsed == kBmpMalformed)
        return BitmapConvResult::kDamaged;
    // The info header's size, little-endian at byte 14. Read only after malformed input has been
    // turned away, because it indexes the bytes directly.
    const std::size_t infoSize = input[14] | input[15] << 8 | input[16] << 16 | std::size_t(input[17]) << 24;
    if (parsed == kBmpUnsupported || !Takes(info, infoSize))
        return BitmapConvResult::kNot256Colours;

    // The new index of every input index, so that each pixel is a look-up.
    uint8_t mapping[256];
    const uint8_t* table = input.data() + kHeadersSize;
    for (int p = 0; p < 256; ++p) {
        // Tested first, so an index named by both settings becomes 0 and not the line colour. Both
        // tests go by index and ignore the colour itself.
        if (settings.m_bUseTrans && p == settings.m_nTransIndex)
            mapping[p] = 0;
        else if (settings.m_bReplaceLine && p == settings.m_nLineFrom)
            mapping[p] = uint8_t(settings.m_nLineTo);
        else
            mapping[p] = uint8_t(ConvertedIndex(NearestEntry(conv, table + p * 4)));
    }

    // The copy ends with the last pixel row; bytes after it are dropped.
    const std::size_t end = info.pixelOffset + std::size_t(info.stride) * std::size_t(info.height);
    output.assign(input.begin(), input.begin() + std::ptrdiff_t(end));
    // The written table is the conversion palette with entries 10 to 15 and 208 to 239 taken from
    // the main palette.
    ColourTable written = conv;
    for (int e = kLineFirst; e <= kLineLast; ++e)
        std::memcpy(&written[size_t(e) * 4], &main[size_t(e) * 4], 4);
    for (int e = kAnimeFirst; e <= kAnimeLast; ++e)
        std::memcpy(&written[size_t(e) * 4], &main[size_t(e) * 4], 4);
    std::memcpy(output.data() + kHeadersSize, written.data(), kTableSize);
    for (int y = 0; y < info.height; ++y) {
        uint8_t* row = output.data() + info.pixelOffset + std::size_t(y) * info.stride;
        // Stops at the width, leaving the row's padding bytes as they were. Each pixel is mapped
        // exactly once, which is why this can be done in place.
        for (int x = 0; x < info.width; ++x)
            row[x] = mapping[row[x]];
    }
    return BitmapConvResult::kOk;
}

std::string ConvertBitmapFile(const std::string& output, const std::string& input, const ColourTable& conv,
                              const ColourTable& main, const BitmapConvSettings& settings)
{
    std::vector<uint8_t> bytes, converted;
    if (!ReadWholeFile(input, bytes))
        return Message("%s のロードに失敗！", input);
    switch (ConvertBitmap(bytes, conv, main, settings, converted)) {
    case BitmapConvResult::kDamaged: return Message("%s のロードに失敗！", input);
    case BitmapConvResult::kNot256Colours: return Message("%s は256色ではありません！", input);
    case BitmapConvResult::kOk: break;
    }
    if (!SaveFileBytesSafely(output.c_str(), converted))
        return Message("%s のオープンに失敗！", output);
    return std::string();
}
