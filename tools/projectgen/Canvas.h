// cCanvas: an 8-bit picture of the sample palette that the sample's pictures are drawn on.
#pragma once

#include <cstdint>
#include <vector>

// Pixel art as text: each string is one row, each character one pixel, looked up in a legend.
// A character the legend does not name is left transparent.
struct LegendEntry {
    char symbol;
    uint8_t colour;
};

struct PixelArt {
    const char* const* rows;
    int rowCount;
};

// Top-down pixels, one palette index each; everything starts transparent. Drawing outside the
// picture is cut off.
class cCanvas {
public:
    cCanvas(int width, int height);

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    uint8_t At(int x, int y) const;

    void Put(int x, int y, uint8_t colour);
    void FillRect(int x, int y, int w, int h, uint8_t colour);
    // A frame one pixel wide just inside the rectangle.
    void FrameRect(int x, int y, int w, int h, uint8_t colour);
    void Line(int x0, int y0, int x1, int y1, uint8_t colour);
    // Every pixel whose centre lies inside the ellipse that fills the rectangle.
    void FillEllipse(int x, int y, int w, int h, uint8_t colour);
    // Raised block look: light top and left edges, dark bottom and right ones.
    void Bevel(int x, int y, int w, int h, uint8_t light, uint8_t dark);

    // Draws pixel art with its top-left corner at (x, y), each art pixel as scale × scale.
    void DrawArt(int x, int y, const PixelArt& art, const std::vector<LegendEntry>& legend, int scale);
    // Copies a rectangle of another canvas; transparent source pixels are skipped.
    void Overlay(int x, int y, const cCanvas& source, int sx, int sy, int w, int h);
    // The same, mirrored left to right.
    void OverlayMirrored(int x, int y, const cCanvas& source, int sx, int sy, int w, int h);
    // Replaces one colour by another inside the rectangle.
    void Recolour(int x, int y, int w, int h, uint8_t from, uint8_t to);
    // Draws a one-pixel outline of the given colour around every opaque pixel of the rectangle,
    // on the transparent pixels next to it.
    void Outline(int x, int y, int w, int h, uint8_t colour);

    // The picture as an 8-bit BMP file with the sample palette.
    std::vector<uint8_t> EncodeBmp() const;

private:
    int m_nWidth;
    int m_nHeight;
    std::vector<uint8_t> m_vPixels;
};
