// The pictures only the editor reads (the toolbar strips of e_bmp\) and the programs' icons.
#include "tools/projectgen/EditorPictures.h"

#include "base/LittleEndian.h"
#include "tools/projectgen/SampleColours.h"

#include <algorithm>

namespace {

constexpr int kButtonWidth = 16;
constexpr int kButtonHeight = 15;
// The grey nearest to the buttons' face, which the toolbar draws the images on.
constexpr uint8_t kFace = 12;
constexpr uint8_t kBrick = Shade(kRed, 6);
constexpr uint8_t kMortar = Shade(kSkin, 14);
constexpr uint8_t kHair = Shade(kBrown, 6);
constexpr uint8_t kFaceSkin = Shade(kSkin, 11);
constexpr uint8_t kShirt = Shade(kBlue, 9);
constexpr uint8_t kGold = Shade(kYellow, 10);
constexpr uint8_t kGoldDark = Shade(kYellow, 5);
constexpr uint8_t kPlay = Shade(kGreen, 8);
constexpr uint8_t kFlag = Shade(kRed, 9);
constexpr uint8_t kSkyColour = Shade(kSky, 10);
constexpr uint8_t kGrass = Shade(kGreen, 8);

void DrawBrick(cCanvas& c, int x, int y, int w, int h)
{
    c.FillRect(x, y, w, h, kMortar);
    for (int row = 0; row < h / 4; ++row) {
        const int shift = (row % 2) * (w / 4);
        for (int b = -1; b < 2; ++b) {
            const int left = std::max(x + shift + b * (w / 2) + 1, x);
            c.FillRect(left, y + row * 4 + 1, std::min(w / 2 - 1, x + w - left), 3, kBrick);
        }
    }
}

void DrawFigure(cCanvas& c, int x, int y, int s)
{
    c.FillRect(x + s, y, 4 * s, s, kHair);
    c.FillRect(x + s, y + s, 4 * s, 3 * s, kFaceSkin);
    c.FillRect(x + 3 * s, y + 2 * s, s, s, kOutline);
    c.FillRect(x, y + 4 * s, 6 * s, 4 * s, kShirt);
    c.FillRect(x + s, y + 8 * s, s, 3 * s, kOutline);
    c.FillRect(x + 4 * s, y + 8 * s, s, 3 * s, kOutline);
}

void DrawCoin(cCanvas& c, int x, int y)
{
    c.FillRect(x + 3, y, 6, 12, kGoldDark);
    c.FillRect(x + 1, y + 2, 10, 8, kGoldDark);
    c.FillRect(x + 4, y + 1, 4, 10, kGold);
    c.FillRect(x + 2, y + 3, 8, 6, kGold);
    c.FillRect(x + 5, y + 3, 2, 6, kGoldDark);
}

// A filled triangle pointing right, its left edge from (x, y) down h dots.
void DrawPlay(cCanvas& c, int x, int y, int h)
{
    for (int j = 0; j < h; ++j)
        c.FillRect(x, y + j, (j <= h / 2 ? j : h - 1 - j) + 1, 1, kPlay);
}

cCanvas ButtonStrip(int count)
{
    cCanvas canvas(kButtonWidth * count, kButtonHeight);
    canvas.FillRect(0, 0, canvas.Width(), canvas.Height(), kFace);
    return canvas;
}

// The corners of an icon picture are see-through.
void ClearCorners(cCanvas& c, int s)
{
    const int size = c.Width();
    for (int i = 0; i < s; ++i)
        for (int j = 0; j < s; ++j)
            for (int corner = 0; corner < 4; ++corner)
                c.Put(corner % 2 ? size - 1 - i : i, corner / 2 ? size - 1 - j : j, kTransparent);
}

// The editor's: the figure beside a brick wall it builds.
cCanvas EditorIconPicture(int size)
{
    const int s = size / 16;
    cCanvas c(size, size);
    c.FillRect(0, 0, size, 12 * s, kSkyColour);
    c.FillRect(0, 12 * s, size, 4 * s, kGrass);
    DrawBrick(c, 9 * s, 6 * s, 7 * s, 6 * s);
    DrawFigure(c, 2 * s, s, s);
    ClearCorners(c, s);
    return c;
}

// The game's: the figure jumping over the grass towards a gold coin.
cCanvas GameIconPicture(int size)
{
    const int s = size / 16;
    cCanvas c(size, size);
    c.FillRect(0, 0, size, 13 * s, kSkyColour);
    c.FillRect(0, 13 * s, size, 3 * s, kGrass);
    c.FillRect(10 * s, 2 * s, 4 * s, 4 * s, kGoldDark);
    c.FillRect(11 * s, 3 * s, 2 * s, 2 * s, kGold);
    DrawFigure(c, 3 * s, 3 * s, s);
    ClearCorners(c, s);
    return c;
}

// One icon image: the info header (of twice the height, picture and mask), the 32-bit picture
// bottom-up, then the 1-bit mask (set where the picture is see-through).
std::vector<uint8_t> IconImage(const cCanvas& picture)
{
    const int size = picture.Width();
    const int maskStride = (size + 31) / 32 * 4;
    std::vector<uint8_t> out;
    const uint32_t header[] = {40, uint32_t(size), uint32_t(size * 2)};
    for (uint32_t value : header)
        PutU32(out, value);
    PutU16(out, 1);
    PutU16(out, 32);
    const uint32_t rest[] = {0, uint32_t(size * size * 4 + maskStride * size), 0, 0, 0, 0};
    for (uint32_t value : rest)
        PutU32(out, value);
    const uint32_t* palette = SamplePalette();
    for (int y = size - 1; y >= 0; --y)
        for (int x = 0; x < size; ++x) {
            const uint8_t index = picture.At(x, y);
            PutU32(out, index == kTransparent ? 0 : (palette[index] | 0xFF000000u));
        }
    for (int y = size - 1; y >= 0; --y) {
        std::vector<uint8_t> row(size_t(maskStride), 0);
        for (int x = 0; x < size; ++x)
            if (picture.At(x, y) == kTransparent)
                row[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

} // namespace

cCanvas PaletteToolbar()
{
    cCanvas c = ButtonStrip(3);
    DrawBrick(c, 1, 1, 14, 13);
    DrawFigure(c, kButtonWidth + 5, 2, 1);
    DrawCoin(c, 2 * kButtonWidth + 2, 1);
    return c;
}

cCanvas TestPlayToolbar()
{
    cCanvas c = ButtonStrip(2);
    DrawPlay(c, 4, 2, 11);
    DrawPlay(c, kButtonWidth + 1, 2, 11);
    c.FillRect(kButtonWidth + 10, 1, 1, 13, kOutline);
    c.FillRect(kButtonWidth + 11, 1, 4, 4, kFlag);
    return c;
}

cCanvas WorldPaletteToolbar()
{
    cCanvas c = ButtonStrip(2);
    // Map chips: four tiles of grass and sky.
    for (int tile = 0; tile < 4; ++tile)
        c.FillRect(2 + tile % 2 * 6, 2 + tile / 2 * 6, 5, 5, tile % 3 == 0 ? kGrass : kSkyColour);
    // Events: a flag on its pole.
    c.FillRect(kButtonWidth + 4, 1, 1, 13, kOutline);
    c.FillRect(kButtonWidth + 5, 2, 7, 5, kFlag);
    return c;
}

cCanvas PenToolbar()
{
    cCanvas c = ButtonStrip(5);
    // Pen: a slanted nib.
    for (int i = 0; i < 9; ++i)
        c.FillRect(4 + i, 11 - i, 2, 2, kOutline);
    c.FillRect(2, 12, 2, 2, kBrick);
    // Line: a diagonal stroke corner to corner.
    for (int i = 0; i < 12; ++i)
        c.FillRect(kButtonWidth + 2 + i, 13 - i, 1, 1, kOutline);
    // Rectangle: an outline.
    const int rect = 2 * kButtonWidth;
    c.FillRect(rect + 2, 2, 12, 1, kOutline);
    c.FillRect(rect + 2, 12, 12, 1, kOutline);
    c.FillRect(rect + 2, 2, 1, 11, kOutline);
    c.FillRect(rect + 13, 2, 1, 11, kOutline);
    // Fill: a solid square of bricks.
    DrawBrick(c, 3 * kButtonWidth + 2, 2, 12, 11);
    // Parameter edit: a figure with a pencil mark.
    DrawFigure(c, 4 * kButtonWidth + 2, 2, 1);
    c.FillRect(4 * kButtonWidth + 10, 4, 4, 2, kFlag);
    return c;
}

cCanvas PaletteEditToolbar()
{
    cCanvas c = ButtonStrip(2);
    // Right click edits the entry: a figure with a pencil mark.
    DrawFigure(c, 2, 2, 1);
    c.FillRect(10, 4, 4, 2, kFlag);
    // Right click opens a menu: three text lines.
    for (int line = 0; line < 3; ++line)
        c.FillRect(kButtonWidth + 3, 3 + 4 * line, 10, 2, kOutline);
    return c;
}

namespace {

// An icon file of a 32 × 32 and a 16 × 16 image drawn by `picture`.
std::vector<uint8_t> IconFile(cCanvas (*picture)(int size))
{
    const int sizes[] = {32, 16};
    std::vector<uint8_t> images[2];
    for (int i = 0; i < 2; ++i)
        images[i] = IconImage(picture(sizes[i]));
    std::vector<uint8_t> out;
    PutU16(out, 0);
    PutU16(out, 1);  // an icon
    PutU16(out, 2);  // of two images
    uint32_t offset = 6 + 2 * 16;
    for (int i = 0; i < 2; ++i) {
        out.push_back(uint8_t(sizes[i]));
        out.push_back(uint8_t(sizes[i]));
        out.push_back(0);  // no colour table
        out.push_back(0);
        PutU16(out, 1);
        PutU16(out, 32);
        PutU32(out, uint32_t(images[i].size()));
        PutU32(out, offset);
        offset += uint32_t(images[i].size());
    }
    for (const std::vector<uint8_t>& image : images)
        out.insert(out.end(), image.begin(), image.end());
    return out;
}

} // namespace

std::vector<uint8_t> EditorIconFile()
{
    return IconFile(EditorIconPicture);
}

std::vector<uint8_t> GameIconFile()
{
    return IconFile(GameIconPicture);
}
