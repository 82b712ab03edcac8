// The memory back end of the surface library: surfaces in system memory, drawn as DirectDraw 7
// draws, without a window or a device (opened by DDInitMemory; its contract is in Display.h).
// Portable: it builds and runs on the host as well.
#pragma once

#include "game/platform/SurfaceTypes.h"

#include <cstdint>
#include <vector>

// Memory part of a surface record. Owned by its record; freed by DDReleaseSurface.
struct MEMDATA {
    std::vector<uint8_t> vPixels; // rows top-down, nPitch bytes each
    int nPitch = 0;               // bytes of a row
    int nBytes = 0;               // bytes of a pixel: the display depth / 8
    int bColorKey = 0;            // keyed blits skip dwColorKey
    uint32_t dwColorKey = 0;      // the transparent value when the surface was created
    BYTE* lpPalIndex = nullptr;   // per-pixel palette-index map, or null
};

// The pixel copies of the memory back end, for any owner of such pixels (the DirectDraw back end
// composes its frame with them). Rectangles lie inside both pixel sets, sizes positive, pixels of
// one size; the source is another pixel set than the destination.
// Copies source rectangle (sx, sy, sw, sh) onto (x, y, w, h): whole rows when the sizes are equal,
// else the nearest source pixel (16.16 steps over the whole rectangle, which may then leave the
// destination: only its dots on the destination are written); bKeyed skips the source's colour key.
void MemCopyRect(MEMDATA& dst, int x, int y, int w, int h, const MEMDATA& src, int sx, int sy, int sw, int sh,
                 bool bKeyed);
// The runs of pixels that are not the colour key, row by row: what a keyed copy of the pixel set
// writes, found once so that the copy moves whole runs instead of testing each pixel.
struct MemOpaqueRuns {
    std::vector<uint32_t> vRowFirst; // per row, the index of its first run in vRuns; one more entry
    std::vector<int32_t> vRuns;      // begin, end (exclusive) column pairs, left to right
};
// The runs of m, which has a colour key.
MemOpaqueRuns MemFindOpaqueRuns(const MEMDATA& m);
// Whether copying by runs beats testing each pixel: the runs are long enough on average.
bool MemRunsPay(const MemOpaqueRuns& runs, const MEMDATA& m);
// The keyed copy of MemCopyRect for equal sizes (w × h from (sx, sy) onto (x, y)), by the runs
// of src (MemFindOpaqueRuns of its current pixels); the same pixels as MemCopyRect.
void MemCopyRectByRuns(MEMDATA& dst, int x, int y, int w, int h, const MEMDATA& src, const MemOpaqueRuns& runs,
                       int sx, int sy);
// Whether any pixel is the colour key (false without a key).
bool MemHasKeyPixel(const MEMDATA& m);
// Writes one pixel value over the rectangle from (left, top) to (right, bottom), exclusive.
void MemFillRect(MEMDATA& m, int left, int top, int right, int bottom, uint32_t value);
