// The pictures only the editor reads, drawn by code: the toolbar strips of e_bmp\ and the
// program icon.
#include "tools/pictures/EditorArt.h"

#include <algorithm>
#include <functional>

namespace {

// 0xAARRGGBB; alpha 0 is transparent (icons only).
using Colour = uint32_t;

constexpr Colour kFace = 0xFFC0C0C0;      // the buttons' face: toolbar images are drawn on it
// An icon canvas starts out filled with this, and IconImage turns each dot that still has alpha 0
// into a mask bit. DrawIcon paints the full square, so no dot of the finished icon keeps it.
constexpr Colour kClear = 0x00000000;
constexpr Colour kOutline = 0xFF202020;
constexpr Colour kBrick = 0xFFB04020;
constexpr Colour kMortar = 0xFFE8D8B0;
constexpr Colour kSkin = 0xFFF0C090;
constexpr Colour kShirt = 0xFF3060D0;
constexpr Colour kHair = 0xFF603010;
constexpr Colour kGold = 0xFFF0C020;
constexpr Colour kGoldDark = 0xFFA07010;
constexpr Colour kPlay = 0xFF20A040;
constexpr Colour kFlag = 0xFFE02020;
constexpr Colour kSky = 0xFF70B8F0;
constexpr Colour kGrass = 0xFF40A030;

// Pixels lie row by row from the top. Put drops dots outside the picture, and Rect and
// TriangleRight draw through it, so shapes may overhang; At makes no check and needs coordinates
// inside.
class Canvas {
public:
    Canvas(int width, int height, Colour fill) : m_nWidth(width), m_nHeight(height), m_vPixels(size_t(width * height), fill) {}

    void Put(int x, int y, Colour colour)
    {
        if (x >= 0 && y >= 0 && x < m_nWidth && y < m_nHeight)
            m_vPixels[size_t(y * m_nWidth + x)] = colour;
    }
    void Rect(int x, int y, int w, int h, Colour colour)
    {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                Put(i, j, colour);
    }
    // A filled triangle pointing right, its left edge from (x, y) down h dots.
    void TriangleRight(int x, int y, int h, Colour colour)
    {
        for (int j = 0; j < h; ++j) {
            // The reach grows down to the middle row and then shrinks: h = 11 gives widths 1, 2,
            // 3, 4, 5, 6, 5, 4, 3, 2, 1.
            const int reach = j <= h / 2 ? j : h - 1 - j;
            Rect(x, y + j, reach + 1, 1, colour);
        }
    }
    Colour At(int x, int y) const { return m_vPixels[size_t(y * m_nWidth + x)]; }
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }

private:
    int m_nWidth, m_nHeight;
    std::vector<Colour> m_vPixels;
};

// Writes the low byte first, as BMP and ICO files need, whatever the machine's own byte order.
// Bits above the lowest 16 are dropped.
void Put16(ArtBytes& out, uint32_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void Put32(ArtBytes& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// The 40-byte header that BMP files and icon images share. A positive height means that rows are
// stored bottom-up, which is why both callers loop from the last y to 0. The two 2835 are dots per
// metre, about 72 per inch.
void PutInfoHeader(ArtBytes& out, int width, int height, int bits, uint32_t imageBytes)
{
    Put32(out, 40);
    Put32(out, uint32_t(width));
    Put32(out, uint32_t(height));
    Put16(out, 1);
    Put16(out, uint16_t(bits));
    Put32(out, 0);
    Put32(out, imageBytes);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
}

ArtBytes Bmp24(const Canvas& canvas)
{
    // BMP rows are padded to a multiple of four bytes: a width of 5 takes 15 bytes, rounded up to
    // 16, while 48 takes 144 and needs no padding.
    const int stride = (canvas.Width() * 3 + 3) & ~3;
    const uint32_t imageBytes = uint32_t(stride * canvas.Height());
    ArtBytes out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, 14 + 40 + imageBytes);
    Put32(out, 0);
    Put32(out, 14 + 40);
    PutInfoHeader(out, canvas.Width(), canvas.Height(), 24, imageBytes);
    for (int y = canvas.Height() - 1; y >= 0; --y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const Colour c = canvas.At(x, y);
            // Blue goes first, then green and red; the alpha byte is left out.
            out.push_back(uint8_t(c));
            out.push_back(uint8_t(c >> 8));
            out.push_back(uint8_t(c >> 16));
        }
        for (int pad = canvas.Width() * 3; pad < stride; ++pad)
            out.push_back(0);
    }
    return out;
}

// One icon image: the 32-bit picture bottom-up, then the 1-bit mask (set = transparent).
ArtBytes IconImage(const Canvas& canvas)
{
    const int size = canvas.Width();
    // One bit per dot, rounded up to whole groups of 32 bits: 16 and 32 dots both give 4 bytes.
    const int maskStride = ((size + 31) / 32) * 4;
    ArtBytes out;
    // An icon's header counts the rows of picture and mask together, hence the doubled height. For
    // 32 dots the data is 4096 + 128 bytes.
    PutInfoHeader(out, size, size * 2, 32, uint32_t(size * size * 4 + maskStride * size));
    for (int y = size - 1; y >= 0; --y)
        for (int x = 0; x < size; ++x)
            Put32(out, canvas.At(x, y));
    for (int y = size - 1; y >= 0; --y) {
        ArtBytes row(size_t(maskStride), 0);
        // The leftmost dot is the highest bit of its byte: x = 10 sets 0x20 in byte 1.
        for (int x = 0; x < size; ++x)
            if ((canvas.At(x, y) >> 24) == 0)
                row[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// Bricks are painted over a mortar ground in courses of four dots, one of mortar and three of
// brick, with each second course shifted by a quarter of the width. Rows left over when h is not a
// multiple of 4 stay mortar.
void DrawBrick(Canvas& c, int x, int y, int w, int h)
{
    c.Rect(x, y, w, h, kMortar);
    const int rows = h / 4;
    for (int r = 0; r < rows; ++r) {
        const int shift = (r % 2) * (w / 4);
        for (int b = -1; b < 2; ++b) {
            const int bx = x + shift + b * (w / 2);
            // The min cuts the last brick at the right edge: with w = 14, a shifted course starts
            // it at x + 11 and leaves 3 dots instead of 6.
            c.Rect(std::max(bx + 1, x), y + r * 4 + 1, std::min(w / 2 - 1, x + w - (bx + 1)), 3, kBrick);
        }
    }
}

// Takes 6 × 11 units of scale dots, with (x, y) as the top-left corner.
void DrawFigure(Canvas& c, int x, int y, int scale)
{
    c.Rect(x + 1 * scale, y, 4 * scale, 1 * scale, kHair);
    c.Rect(x + 1 * scale, y + 1 * scale, 4 * scale, 3 * scale, kSkin);
    c.Rect(x + 3 * scale, y + 2 * scale, 1 * scale, 1 * scale, kOutline);
    c.Rect(x, y + 4 * scale, 6 * scale, 4 * scale, kShirt);
    c.Rect(x + 1 * scale, y + 8 * scale, 1 * scale, 3 * scale, kOutline);
    c.Rect(x + 4 * scale, y + 8 * scale, 1 * scale, 3 * scale, kOutline);
}

// Two crossed rectangles make a rounded shape; the gold pair is inset by one dot, so the dark pair
// beneath shows as a rim.
void DrawCoin(Canvas& c, int x, int y)
{
    c.Rect(x + 3, y, 6, 12, kGoldDark);
    c.Rect(x + 1, y + 2, 10, 8, kGoldDark);
    c.Rect(x + 4, y + 1, 4, 10, kGold);
    c.Rect(x + 2, y + 3, 8, 6, kGold);
    c.Rect(x + 5, y + 3, 2, 6, kGoldDark);
}

// n images of 16 × 15 dots side by side, each drawn by draw(canvas, left).
ArtBytes Strip(int count, const std::function<void(Canvas&, int)>& draw)
{
    Canvas canvas(16 * count, 15, kFace);
    // The callback gets the image's index, not its left edge, and multiplies by 16 itself: image 2
    // starts at x = 32. Drawing is not clipped to one image, so it must stay within its 16 dots.
    for (int i = 0; i < count; ++i)
        draw(canvas, i);
    return Bmp24(canvas);
}

// Laid out on a 16-dot grid scaled by s. Figure and bricks both end at row 12 * s, where the grass
// begins.
void DrawIcon(Canvas& c)
{
    const int s = c.Width() / 16;
    c.Rect(0, 0, c.Width(), c.Height(), kSky);
    c.Rect(0, 12 * s, c.Width(), 4 * s, kGrass);
    DrawBrick(c, 9 * s, 6 * s, 7 * s, 6 * s);
    DrawFigure(c, 2 * s, 1 * s, s);
}

} // namespace

ArtBytes PaletteToolbarBmp()
{
    return Strip(3, [](Canvas& c, int i) {
        const int x = 16 * i;
        if (i == 0)
            DrawBrick(c, x + 1, 1, 14, 13);
        else if (i == 1)
            DrawFigure(c, x + 5, 2, 1);
        else
            DrawCoin(c, x + 2, 1);
    });
}

ArtBytes TestPlayToolbarBmp()
{
    return Strip(2, [](Canvas& c, int i) {
        const int x = 16 * i;
        if (i == 0) {
            c.TriangleRight(x + 4, 2, 11, kPlay);
            return;
        }
        c.TriangleRight(x + 1, 2, 11, kPlay);
        c.Rect(x + 10, 1, 1, 13, kOutline);
        c.Rect(x + 11, 1, 4, 4, kFlag);
    });
}

ArtBytes EditorIcon()
{
    Canvas large(32, 32, kClear), small(16, 16, kClear);
    DrawIcon(large);
    DrawIcon(small);
    // The images are encoded before the directory is written, because its entries need their
    // sizes.
    const ArtBytes images[] = {IconImage(large), IconImage(small)};
    const int sizes[] = {32, 16};
    ArtBytes out;
    Put16(out, 0);
    Put16(out, 1);
    Put16(out, 2);
    // The data starts after the 6-byte header and two 16-byte entries, at 38. The large image
    // takes 40 + 4096 + 128 = 4264 bytes, so the small one starts at 4302.
    uint32_t offset = 6 + 2 * 16;
    for (int i = 0; i < 2; ++i) {
        out.push_back(uint8_t(sizes[i]));
        out.push_back(uint8_t(sizes[i]));
        out.push_back(0);
        out.push_back(0);
        Put16(out, 1);
        Put16(out, 32);
        Put32(out, uint32_t(images[i].size()));
        Put32(out, offset);
        offset += uint32_t(images[i].size());
    }
    // Must keep the order of the directory entries, or their offsets would point at the wrong
    // image.
    for (const ArtBytes& image : images)
        out.insert(out.end(), image.begin(), image.end());
    return out;
}

std::vector<ArtFile> EditorProjectArt()
{
    return {
        {"e_bmp/ToolBar_Palette.bmp", PaletteToolbarBmp()},
        {"e_bmp/ToolBar_TestPlay.bmp", TestPlayToolbarBmp()},
    };
}
