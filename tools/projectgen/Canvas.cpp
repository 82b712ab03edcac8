// cCanvas: an 8-bit picture of the sample palette.
#include "tools/projectgen/Canvas.h"

#include "common/BmpImage.h"
#include "tools/projectgen/SampleColours.h"


// Draws into a buffer of palette indices, stored row by row, where kTransparent marks an empty
// pixel. The drawing methods write through Put and read through At, directly or by way of
// FillRect, so the bounds checks sit in those two: pixels outside are not written and read as
// transparent. Later drawing replaces earlier, so the order of calls shapes the picture. EncodeBmp
// hands the finished buffer to the BMP encoder with the sample palette.
cCanvas::cCanvas(int width, int height)
    : m_nWidth(width), m_nHeight(height), m_vPixels(std::size_t(width) * height, kTransparent)
{
}

uint8_t cCanvas::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight)
        return kTransparent;
    return m_vPixels[std::size_t(y) * m_nWidth + x];
}

void cCanvas::Put(int x, int y, uint8_t colour)
{
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight)
        return;
    m_vPixels[std::size_t(y) * m_nWidth + x] = colour;
}

void cCanvas::FillRect(int x, int y, int w, int h, uint8_t colour)
{
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            Put(x + i, y + j, colour);
}

void cCanvas::FrameRect(int x, int y, int w, int h, uint8_t colour)
{
    FillRect(x, y, w, 1, colour);
    FillRect(x, y + h - 1, w, 1, colour);
    FillRect(x, y, 1, h, colour);
    FillRect(x + w - 1, y, 1, h, colour);
}

void cCanvas::Line(int x0, int y0, int x1, int y1, uint8_t colour)
{
    const int dx = x1 > x0 ? x1 - x0 : x0 - x1;
    const int dy = y1 > y0 ? y0 - y1 : y1 - y0;
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    // Bresenham's method, with dy held negative so that one error term serves all directions. From
    // (0, 0) to (3, 1) it draws (0, 0), (1, 0), (2, 1), (3, 1).
    int error = dx + dy;
    for (;;) {
        Put(x0, y0, colour);
        if (x0 == x1 && y0 == y1)
            return;
        // Taken once for both tests, so that a diagonal step can move x and y together.
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x0 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y0 += sy;
        }
    }
}

void cCanvas::FillEllipse(int x, int y, int w, int h, uint8_t colour)
{
    // In units of half a pixel, so that the test stays in integers: (2i + 1 − w)² / w² +
    // (2j + 1 − h)² / h² ≤ 1.
    const long long ww = (long long)w * w;
    const long long hh = (long long)h * h;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const long long px = 2 * i + 1 - w;
            const long long py = 2 * j + 1 - h;
            // The formula multiplied by ww * hh to avoid division. In a 4 × 4 box the corner gives
            // 288 > 256 and stays empty; its neighbour gives 160 and is drawn.
            if (px * px * hh + py * py * ww <= ww * hh)
                Put(x + i, y + j, colour);
        }
}

void cCanvas::Bevel(int x, int y, int w, int h, uint8_t light, uint8_t dark)
{
    FillRect(x, y, w, 1, light);
    FillRect(x, y, 1, h, light);
    // Drawn after the light edges, so the top-right and bottom-left corners end up dark.
    FillRect(x, y + h - 1, w, 1, dark);
    FillRect(x + w - 1, y, 1, h, dark);
}

void cCanvas::DrawArt(int x, int y, const PixelArt& art, const std::vector<LegendEntry>& legend, int scale)
{
    for (int row = 0; row < art.rowCount; ++row)
        for (int column = 0; art.rows[row][column]; ++column)
            for (const LegendEntry& entry : legend)
                if (entry.symbol == art.rows[row][column])
                    FillRect(x + column * scale, y + row * scale, scale, scale, entry.colour);
}

void cCanvas::Overlay(int x, int y, const cCanvas& source, int sx, int sy, int w, int h)
{
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const uint8_t colour = source.At(sx + i, sy + j);
            if (colour != kTransparent)
                Put(x + i, y + j, colour);
        }
}

void cCanvas::OverlayMirrored(int x, int y, const cCanvas& source, int sx, int sy, int w, int h)
{
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            // Column 0 of the target takes the last source column, sx + w - 1.
            const uint8_t colour = source.At(sx + w - 1 - i, sy + j);
            if (colour != kTransparent)
                Put(x + i, y + j, colour);
        }
}

void cCanvas::Recolour(int x, int y, int w, int h, uint8_t from, uint8_t to)
{
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (At(x + i, y + j) == from)
                Put(x + i, y + j, to);
}

void cCanvas::Outline(int x, int y, int w, int h, uint8_t colour)
{
    // The tests read this copy; on the live picture, fresh outline pixels would count as opaque
    // and the outline would spread.
    const cCanvas before = *this;
    auto opaque = [&](int i, int j) {
        return i >= x && j >= y && i < x + w && j < y + h && before.At(i, j) != kTransparent;
    };
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            if (!opaque(i, j) && (opaque(i - 1, j) || opaque(i + 1, j) || opaque(i, j - 1) || opaque(i, j + 1)))
                Put(i, j, colour);
}

std::vector<uint8_t> cCanvas::EncodeBmp() const
{
    PixelView view{const_cast<uint8_t*>(m_vPixels.data()), m_nWidth, m_nHeight, m_nWidth, 8};
    // The :: is needed to reach the free function, as the plain name would find this method.
    return ::EncodeBmp(view, SamplePalette(), kPaletteSize);
}
