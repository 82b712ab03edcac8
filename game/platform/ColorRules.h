// Pure colour rules of the surface library: 16-bit conversion, transparent-colour forms,
// colour-key collisions of bitmap copies and per-cell mirroring.
#pragma once

#include "game/platform/DisplayRules.h"

#include <cstdint>

// One palette entry: 8-bit red, green, blue and flags (the layout of a Windows palette entry).
struct PALENTRY {
    uint8_t cbRed, cbGreen, cbBlue, cbFlags;
};

// An 8-bit channel in a channel of maximum nMax: c x max / 255, integer division.
uint32_t ScaleChannel(uint32_t c, int nMax);

// Red, green and blue (8-bit each) as a pixel of the table's layout, no alpha.
uint32_t ColorToPixel(uint8_t r, uint8_t g, uint8_t b, const ChannelTable& table);

// A pixel of a 24- or 32-bit bitmap written into a 16-bit surface: the transparent colour
// (8-bit channels) becomes the key; any other colour is converted and, should it land on the
// key, moved one off it (minus 1 when its blue field is at the maximum, else plus 1).
uint16_t BitmapPixelTo16(uint8_t r, uint8_t g, uint8_t b, const ChannelTable& table, uint16_t wKey,
                         uint8_t keyR, uint8_t keyG, uint8_t keyB);

// The transparent colour as an opaque texel of a 16-bit texture layout (channels already in
// the layout's range, alpha bit set).
uint16_t KeyTexel16(uint8_t r, uint8_t g, uint8_t b, const ChannelTable& table);

// 0xFF000000 | r << 16 | g << 8 | b.
uint32_t OpaqueARGB(uint8_t r, uint8_t g, uint8_t b);

// A channel of a pixel back in 8 bits: value x 255 / max.
uint32_t ChannelTo8(uint32_t pixel, int channel, const ChannelTable& table);

// A field of a 16-bit pixel as the 8-bit channel of a palette entry: the smallest c that
// ScaleChannel(c, nMax) turns back into the field (field x 255 / max rounded up). Taking the
// field's top bits gives it back too, so a palette read from a 16-bit picture fills, maps and
// colours text with exactly that picture's pixels.
uint32_t FieldTo8(uint32_t field, int nMax);

// Position x mirrored within its cell of width nCell: (x / cell + 1) x cell - x mod cell - 1.
int MirrorIndex(int x, int nCell);

// A fade step of one 8-bit channel toward a colour: (source x L + colour x (256 - L)) >> 8,
// L from 0 (all colour) to 256 (all picture).
uint32_t FadeChannel(uint32_t source, uint32_t colour, int nLevel);
// The same for a field of a 16-bit pixel: expanded to 8 bits, faded, and put back.
uint32_t FadeField16(uint32_t field, int nMax, uint32_t colour, int nLevel);

// Walks the pixels of a bw x bh picture copied with per-cell mirroring (cells nMirrorWidth wide and
// nMirrorHeight high, 0 = no mirroring on that axis): fn(x, y, dx, dy) for picture pixel (x, y)
// landing on (dx, dy). A mirrored position outside the picture ends its row (or the copy), so a
// last partial cell is not copied.
template <typename Fn> void ForEachMirroredPixel(int bw, int bh, int nMirrorWidth, int nMirrorHeight, Fn fn)
{
    for (int y = 0; y < bh; ++y) {
        int dy = nMirrorHeight ? MirrorIndex(y, nMirrorHeight) : y;
        if (dy >= bh)
            break;
        for (int x = 0; x < bw; ++x) {
            int dx = nMirrorWidth ? MirrorIndex(x, nMirrorWidth) : x;
            if (dx >= bw)
                break;
            fn(x, y, dx, dy);
        }
    }
}
