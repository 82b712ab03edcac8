// Rotated, lens and circle blits. Drawing thread only.
#pragma once

#include "game/platform/SurfaceTypes.h"

// Source rectangle (nSrcX, nSrcY, nWidth, nHeight) turned clockwise by nAngle degrees about its
// point (nCenterX, nCenterY), which lands on (x, y). 0 when a lock fails, else 1.
BYTE DDBltRotate(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, int nCenterX, int nCenterY,
                 int nAngle, DDSURFACEDATA* lpSrcSD, int nSrcX, int nSrcY, int bSkipTransparent);
// A disc of radius nRadius at (x, y) showing the source around (nSrcX, nSrcY) through a lens of
// depth nDepth. 0 for a negative radius or depth, a lens too weak to draw, or a failed lock.
BYTE DDBltLens(DDSURFACEDATA* lpDstSD, int x, int y, int nRadius, int nDepth, DDSURFACEDATA* lpSrcSD, int nSrcX,
               int nSrcY, int bSkipTransparent, int bClearOutside);
// The part of the source inside a circle, as strips of nStep rows drawn in one batch.
void DDBltCircle(DDSURFACEDATA* lpDstSD, int x, int y, int nHalfWidth, int nHalfHeight, int nRadius, int nStep,
                 DDSURFACEDATA* lpSrcSD, int nSrcX, int nSrcY, int nFlags);
