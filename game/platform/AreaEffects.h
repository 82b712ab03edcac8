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

// Under Direct3D at 32 bits: the w × h source rectangle at (sx, sy) read into memory (dots outside
// the source read 0), compute(to, from, layout) run into a w × h picture of 0 dots, and the dots
// it left not transparent drawn at (x, y) of lpDst by the device, which then never locks lpDst
// (such a lock waits for every draw queued and reads the surface back). False where effects are
// not computed in memory (nothing done); result is 0 when the source cannot be read, else 1.
// What the computation is, besides its source rectangle: its kind (one number per computation
// that the callers tell apart) and its parameters. The same kind and parameters over the same
// source dots give the same dots: a picture computed before from a source whose dots have not
// changed since is drawn again without reading the source or computing.
using ComputedDots = std::function<void(const LockedPixels& to, const LockedPixels& from, const PixelLayout& layout)>;
enum ComputedDotsKinds { COMPUTED_BLUR, COMPUTED_MOSAIC, COMPUTED_LENS };
struct ComputedDotsKind {
    int nKind;
    int nParams[4];
};
bool DDDrawComputedDots(DDSURFACEDATA* lpDstSD, int x, int y, int w, int h, DDSURFACEDATA* lpSrcSD, int sx, int sy,
                        BYTE& result, const ComputedDotsKind& kind, const ComputedDots& compute);
