// Blur and mosaic of a source rectangle onto a destination, on locked pixels under every back
// end. Drawing thread only.
#pragma once

#include "game/platform/SurfaceTypes.h"

// Box blur with radii (nRadiusX, nRadiusY). 0 when a lock fails, else 1.
BYTE DDBlur(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, int nRadiusX, int nRadiusY,
            DDSURFACEDATA* lpSrcSD, int nSrcX, int nSrcY, int bSkipTransparent);
// Square cells of nCellSize pixels. 0 when a lock fails, else 1.
BYTE DDMosaic(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, int nCellSize, DDSURFACEDATA* lpSrcSD,
              int nSrcX, int nSrcY, int bSkipTransparent);
