// Per-pixel area effects over locked pixel memory (pure): box blur and mosaic in every pixel
// layout the surface library uses. Reads are limited to the source rectangle and the source
// surface; writes to the destination surface.
#pragma once

#include "game/platform/DisplayRules.h"

#include <cstdint>

// Locked pixels: pitch in pixels, size in pixels, bytes per pixel.
struct PixelView {
    uint8_t* lpBits;
    int nPitch;
    int nWidth, nHeight;
    int nBytes;

    uint8_t* At(int x, int y) const { return lpBits + (static_cast<long>(y) * nPitch + x) * nBytes; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < nWidth && y < nHeight; }
};

// Which back end and depth the pixels belong to, and what that layout needs.
struct PixelLayout {
    bool bD3D;
    int nBpp;                  // 8, 16, 24 or 32
    bool bFullScreenBack16;    // destination is the R5G6B5 full-screen back buffer
    ChannelTable chTexture;    // layout of textures (Direct3D) or surfaces (DirectDraw)
    ChannelTable chBackBuffer; // layout of the full-screen back buffer
    uint32_t dwColorKey;       // DirectDraw transparent value
};

// Box blur of radii (rx, ry) from source rectangle (sx, sy, w, h) to (x, y). false at 8 bits
// (nothing drawn); a radius of 0 draws nothing.
bool BlurPixels(const PixelView& dst, int x, int y, int w, int h, int rx, int ry, const PixelView& src, int sx,
                int sy, bool bSkipTransparent, const PixelLayout& layout);

// Mosaic of square cells of nCell pixels; a cell size of 0 or less draws nothing.
void MosaicPixels(const PixelView& dst, int x, int y, int w, int h, int nCell, const PixelView& src, int sx,
                  int sy, bool bSkipTransparent, const PixelLayout& layout);

// Pixel path of the rotated blit: source rectangle (sx, sy, w, h) turned by nAngle degrees about
// (cx, cy) of that rectangle, the pivot landing on (x, y). Raw copies; with bSkipTransparent a
// source pixel equal to wKey (the transparent value) is left out.
void RotatePixels(const PixelView& dst, int x, int y, int w, int h, int cx, int cy, int nAngle, const PixelView& src,
                  int sx, int sy, bool bSkipTransparent, uint32_t dwKey);

// Lens: the disc of radius R at (x, y) shows the source around (sx, sy) magnified with depth k.
// False (nothing drawn) for a negative R or k, or a lens too weak to draw (G <= k).
bool LensWouldDraw(int nRadius, int nDepth);
void LensPixels(const PixelView& dst, int x, int y, int nRadius, int nDepth, const PixelView& src, int sx, int sy,
                bool bSkipTransparent, bool bClearOutside, const PixelLayout& layout);

// Pixel bodies of the washed and the half-and-half blits: rows and pixels are drawn only where
// both the destination pixel and its source pixel lie inside their surfaces.
// Tint: nLevel halving steps toward the palette colour (cRed, cGreen, cBlue; nColor its index
// for the 8-bit blend table lpBlendTable).
void TintPixels(const PixelView& dst, int x, int y, int w, int h, const PixelView& src, int sx, int sy,
                bool bSkipTransparent, uint8_t cRed, uint8_t cGreen, uint8_t cBlue, int nColor, int nLevel,
                const uint8_t* lpBlendTable, const PixelLayout& layout);
void BlendPixels(const PixelView& dst, int x, int y, int w, int h, const PixelView& src, int sx, int sy,
                 bool bSkipTransparent, const uint8_t* lpBlendTable, const PixelLayout& layout);
