// Blur and mosaic of a source rectangle onto a destination, on locked pixels under every back
// end. Drawing thread only.
#pragma once

#include "game/platform/PixelEffects.h"
#include "game/platform/SurfaceTypes.h"

#include <functional>

// Box blur with radii (nRadiusX, nRadiusY). 0 when a lock fails, else 1.
BYTE DDBlur(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, int nRadiusX, int nRadiusY,
            DDSURFACEDATA* lpSrcSD, int nSrcX, int nSrcY, int bSkipTransparent);
// Square cells of nCellSize pixels. 0 when a lock fails, else 1.
BYTE DDMosaic(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, int nCellSize, DDSURFACEDATA* lpSrcSD,
              int nSrcX, int nSrcY, int bSkipTransparent);

// Under Direct3D at 32 bits: the effect's w × h rectangle at (x, y) of lpDst computed in memory
// and the dots it left not transparent drawn by the device, which then never locks lpDst (such a
// lock waits for every draw queued and reads the surface back). Only the part of the rectangle
// inside lpDst is computed: compute(to, tx, ty, from, fx, fy, layout) draws the rectangle with its
// top-left at (tx, ty) of `to`, a picture of 0 dots that holds just that part (tx and ty may be
// negative), from the source rectangle whose top-left lies at (fx, fy) of `from`: lpSrc's dots,
// read where they lie (dots outside the source are outside `from`), read up to nMargin dots around
// the source rectangle. So work and memory are bounded by what lpDst shows and by the source.
// False where effects are not computed in memory (nothing done); result is 0 when the source
// cannot be read, else 1.
// What the computation is, besides its rectangles: its kind (one number per computation that the
// callers tell apart) and its parameters. The same kind and parameters over the same source dots
// give the same dots: a picture computed before from a source whose dots have not changed since,
// for the same part of its rectangle, is drawn again without reading the source or computing.
// The pictures kept take at most 8 MB in all, empty ones and the keeping's own links counted.
using ComputedDots = std::function<void(const LockedPixels& to, int tx, int ty, const LockedPixels& from, int fx,
                                        int fy, const PixelLayout& layout)>;
enum ComputedDotsKinds { COMPUTED_BLUR, COMPUTED_MOSAIC, COMPUTED_LENS };
struct ComputedDotsKind {
    int nKind;
    int nParams[4];
};
bool DDDrawComputedDots(DDSURFACEDATA* lpDstSD, int x, int y, int w, int h, DDSURFACEDATA* lpSrcSD, int sx, int sy,
                        int nMargin, BYTE& result, const ComputedDotsKind& kind, const ComputedDots& compute);
