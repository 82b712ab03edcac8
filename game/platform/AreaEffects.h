// Blur and mosaic of a source rectangle onto a destination, on locked pixels under both back
// ends. Drawing thread only.
#pragma once

#include "game/platform/SurfaceLock.h"
#include "game/platform/PixelEffects.h"

// The locked pixels of a lock object as a view.
PixelView ViewOfLock(const cSurfaceLock& lock);
// The pixel layout of drawing into lpDst (already resolved) under the live back end.
PixelLayout LayoutForDestination(DDSURFACEDATA* lpDst);

// Box blur with radii (nRadiusX, nRadiusY). 0 when a lock fails, else 1.
BYTE DDBlur(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, int nRadiusX, int nRadiusY,
            DDSURFACEDATA* lpSrcSD, int nSrcX, int nSrcY, int bSkipTransparent);
// Square cells of nCellSize pixels. 0 when a lock fails, else 1.
BYTE DDMosaic(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, int nCellSize, DDSURFACEDATA* lpSrcSD,
              int nSrcX, int nSrcY, int bSkipTransparent);
