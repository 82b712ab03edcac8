// Per-pixel effects over locked pixel memory (pure), in every pixel layout the surface library
// uses: blur and mosaic, rotation and lens, washed and half-and-half blits, fades, palettes read
// from swatches and palette-index maps. Reads are limited to the source rectangle and the source
// surface; writes to the destination surface.
#pragma once

#include "game/platform/ColorRules.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Locked pixels: pitch in pixels, size in pixels, bytes per pixel. Offsets are pointer-sized: a
// picture may hold more than 2³¹ bytes.
struct LockedPixels {
    uint8_t* lpBits;
    int nPitch;
    int nWidth, nHeight;
    int nBytes;

    uint8_t* At(int x, int y) const
    {
        return lpBits + (static_cast<std::ptrdiff_t>(y) * nPitch + x) * static_cast<std::ptrdiff_t>(nBytes);
    }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < nWidth && y < nHeight; }
};

// A rectangle of dots: its top-left and its size.
struct DrawRect {
    int x, y, w, h;
};
// The part of r inside a nWidth × nHeight surface, in the same coordinates; of no size (w and h 0)
// where they do not meet.
DrawRect PartInside(const DrawRect& r, int nWidth, int nHeight);

// Which pixel rules and depth the pixels follow, and what that layout needs. bD3D chooses the
// rules of Direct3D textures (alpha marks transparency, written pixels are opaque); without it the
// rules of the DirectDraw forms apply (the colour key marks transparency), which the memory back
// end shares.
struct PixelLayout {
    bool bD3D;
    int nBpp;                  // 8, 16, 24 or 32
    bool bFullScreenBack16;    // destination is the R5G6B5 full-screen back buffer
    ChannelTable chTexture;    // layout of textures (Direct3D) or surfaces (DirectDraw forms)
    ChannelTable chBackBuffer; // layout of the full-screen back buffer
    uint32_t dwColorKey;       // transparent value of the DirectDraw forms
    bool bKeyedTexels = false; // a colour-keyed Direct3D texture: its texel 0 is transparent
};

// Box blur of radii (rx, ry) from source rectangle (sx, sy, w, h) to (x, y). false at 8 bits
// (nothing drawn); a radius of 0 draws nothing. Its work and memory are those of the rectangle's
// part inside both surfaces and the radii around it.
bool BlurPixels(const LockedPixels& dst, int x, int y, int w, int h, int rx, int ry, const LockedPixels& src, int sx,
                int sy, bool bSkipTransparent, const PixelLayout& layout);

// One cell of a mosaic: its rectangle within the mosaic's w × h and the value it is filled with,
// in the destination's layout.
struct MosaicCell {
    int x, y, w, h;
    uint32_t value;
};

// The cells of a mosaic of square cells of nCell pixels over source rectangle (sx, sy, w, h) that
// meet part `within` of the w × h rectangle (in its coordinates), in rows from the top; cells that
// leave the destination untouched are not listed. None for a cell size of 0 or less, or a layout
// the mosaic does not draw in. At most nMost + 1 of them: more than nMost tells there are more.
std::vector<MosaicCell> MosaicCells(int w, int h, int nCell, const LockedPixels& src, int sx, int sy,
                                    bool bSkipTransparent, const PixelLayout& layout, const DrawRect& within,
                                    size_t nMost);

// Mosaic of square cells of nCell pixels; a cell size of 0 or less draws nothing. Only the cells
// meeting dst are worked out, each from its dots inside the source.
void MosaicPixels(const LockedPixels& dst, int x, int y, int w, int h, int nCell, const LockedPixels& src, int sx,
                  int sy, bool bSkipTransparent, const PixelLayout& layout);

// Pixel path of the rotated blit: source rectangle (sx, sy, w, h) turned by nAngle degrees about
// (cx, cy) of that rectangle, the pivot landing on (x, y). Raw copies; with bSkipTransparent a
// source pixel equal to wKey (the transparent value) is left out.
void RotatePixels(const LockedPixels& dst, int x, int y, int w, int h, int cx, int cy, int nAngle, const LockedPixels& src,
                  int sx, int sy, bool bSkipTransparent, uint32_t dwKey);

// Lens: the disc of radius R at (x, y) shows the source around (sx, sy) magnified with depth k.
// False (nothing drawn) for a negative R or k, or a lens too weak to draw (G <= k).
bool LensWouldDraw(int nRadius, int nDepth);
// How far from (sx, sy) the disc of a lens that would draw reads its source, in either direction
// (at most a quarter of the int range).
int LensSourceReach(int nRadius, int nDepth);
// Which source dot each dot of a lens that would draw shows: the dot (u, v) from the disc's centre
// reads (ou, ov) from the source's centre; false outside the disc. LensPixels and the device's map
// of a lens both ask it, so that both pick the same dots.
class cLensGeometry {
public:
    cLensGeometry(int nRadius, int nDepth);
    bool SourceOffset(int u, int v, int& ou, int& ov) const;
    // The same for the four dots (±u, ±v) at once (u, v >= 0), which share their distance:
    // ou[0] of +u, ou[1] of -u, ov likewise.
    bool MirroredSourceOffsets(int u, int v, int ou[2], int ov[2]) const;

private:
    int m_nDepth, m_nG;
    long long m_nRadius2;
};
// Work and reads are those of the disc's dots inside dst: a disc far larger than dst costs what
// dst shows.
void LensPixels(const LockedPixels& dst, int x, int y, int nRadius, int nDepth, const LockedPixels& src, int sx, int sy,
                bool bSkipTransparent, bool bClearOutside, const PixelLayout& layout);

// Pixel bodies of the washed and the half-and-half blits: rows and pixels are drawn only where
// both the destination pixel and its source pixel lie inside their surfaces.
// Tint: nLevel halving steps toward the palette colour (cRed, cGreen, cBlue: 8-bit channels, as
// every palette holds them; nColor its index for the 8-bit blend table lpBlendTable).
void TintPixels(const LockedPixels& dst, int x, int y, int w, int h, const LockedPixels& src, int sx, int sy,
                bool bSkipTransparent, uint8_t cRed, uint8_t cGreen, uint8_t cBlue, int nColor, int nLevel,
                const uint8_t* lpBlendTable, const PixelLayout& layout);
void BlendPixels(const LockedPixels& dst, int x, int y, int w, int h, const LockedPixels& src, int sx, int sy,
                 bool bSkipTransparent, const uint8_t* lpBlendTable, const PixelLayout& layout);

// The palette-index map entry of pixel (x, y): the first entry of the palette whose colour equals
// it (16 bits: by the layout's rules; 24 and 32 bits: bytes 2, 1, 0), 0 when none does.
uint8_t PaletteIndexOf(const LockedPixels& view, int x, int y, const PixelLayout& layout, const PALENTRY* lpPalette);

// Fills entry n from the pixel at column n mod 16, row 8 + n / 16 where the picture has it, in
// 8-bit channels: Direct3D only from pixels whose alpha is not 0 (16 bits: field x 255 / max);
// the DirectDraw forms from every pixel (16 bits: FieldTo8, so the entry converts back to the
// pixel). 8 and 24 bits read nothing.
void ReadSwatchPalette(const LockedPixels& view, const PixelLayout& layout, PALENTRY* lpPalette);

// Every destination pixel (within both surfaces) = the source pixel faded toward the colour,
// nLevel 0 (all colour) to 256 (all picture); 32 bits keep the fourth byte, 8 and 24 bits write
// nothing.
void FadePixels(const LockedPixels& dst, const LockedPixels& src, int nLevel, uint8_t red, uint8_t green, uint8_t blue,
                const PixelLayout& layout);
