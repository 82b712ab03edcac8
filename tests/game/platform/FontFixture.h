// Helpers of the font tests: the game's font descriptor at a cell size, the test palette, ink
// counts in a surface's cells, and a label drawn on black and read back dot by dot.
#pragma once

#include "tests/game/platform/DisplayFixture.h"

#include "game/platform/Blit.h"
#include "game/platform/Font.h"

#include <cstdio>

// The game's face at nHeight dots in square cells of nCell (0: measured line by line), text
// colour 241, frame colour 240.
inline FONTDESC FontDesc(int nCell, int nHeight)
{
    FONTDESC d = {};
    std::snprintf(d.szFace, sizeof d.szFace, "%s", "ＭＳ ゴシック");
    d.nHeight = nHeight;
    d.nCellW = d.nCellH = nCell;
    d.nColorIndex = 241;
    d.nFrameWidth = 1;
    d.nFrameColor = 240;
    return d;
}

// White text (241), a green frame (240), magenta colour 0 and transparent colour.
inline void SetUpFontColours()
{
    g_DD.palSource[241] = {255, 255, 255, 0};
    g_DD.palSource[240] = {0, 255, 0, 0};
    g_DD.palSource[0] = {255, 0, 255, 0};
    g_DD.palSource[5] = {0x20, 0x20, 0x40, 0};
    DDSetTransmit(255, 0, 255);
}

// Pixels of a 32-bit cell that are not transparent (alpha under Direct3D, the key elsewhere).
inline int InkIn(DDSURFACEDATA* lpSD, int x, int y, int w, int h)
{
    cSurfaceLock lock;
    if (!lock.Lock(lpSD, g_DD.nBpp))
        return -1;
    int ink = 0;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) {
            const BYTE* p = lock.PixelAt(i, j);
            uint32_t colour = static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16);
            ink += DDIsD3D() ? p[3] != 0 : colour != (g_DD.dwColorKey & 0xFFFFFF);
        }
    return ink;
}

// Pixels of a rectangle of the back buffer that differ from the background (0xRRGGBB).
inline int InkOnBack(int x, int y, int w, int h, uint32_t background)
{
    cSurfaceLock lock;
    if (!lock.Lock(&BackBuffer, g_DD.nBpp))
        return -1;
    int ink = 0;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) {
            const BYTE* p = lock.PixelAt(i, j);
            ink += static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16) != background;
        }
    return ink;
}

// The dots (0xRRGGBB) of a label drawn on black at (16, 16), over its measured cells and a 4-dot
// border, row by row.
struct LabelImage {
    int nWidth = 0, nHeight = 0;
    std::vector<uint32_t> vDots;
};

inline LabelImage DrawLabel(cFont& font, const char* text)
{
    DDFillRectRGB(&BackBuffer, 0, 0, 640, 480, 0xFF000000);
    font.DrawText(&BackBuffer, 16, 16, text);
    const TextExtent extent = font.Measure(text);
    LabelImage image;
    image.nWidth = extent.nWidth + 8;
    image.nHeight = extent.nHeight + 8;
    const std::vector<uint8_t> rgb = SurfaceRGB(&BackBuffer, 640, 480);
    for (int y = 12; y < 12 + image.nHeight; ++y)
        for (int x = 12; x < 12 + image.nWidth; ++x) {
            const uint8_t* dot = &rgb[(static_cast<size_t>(y) * 640 + x) * 3];
            image.vDots.push_back(static_cast<uint32_t>(dot[0] << 16 | dot[1] << 8 | dot[2]));
        }
    return image;
}

// The label's dots that are not black.
inline int LitDots(const LabelImage& image)
{
    int n = 0;
    for (uint32_t dot : image.vDots)
        n += dot != 0;
    return n;
}
