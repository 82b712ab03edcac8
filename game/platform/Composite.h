// Composite drawing: rectangle frames, framed pictures, numbers from a digit sheet, the wave,
// split, card-flip and burst strips, and the per-frame fade steps. Drawing thread only.
#pragma once

#include "game/platform/SurfaceTypes.h"

void DDDrawRectFrame(DDSURFACEDATA* lpDst, int x, int y, int w, int h, int nThickness, DWORD nPal);
void DDDrawFramedBox(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpPicture, int nThickness,
                     DWORD nPal);
// A negative value is drawn as 0: the sheet has no minus sign.
void DDDrawNumber(DDSURFACEDATA* lpDst, int x, int y, int nCellWidth, int nCellHeight, DDSURFACEDATA* lpSheet, int sx,
                  int sy, int flags, int nValue, int nDigits, int bCentre);
void DDBltWave(DDSURFACEDATA* lpDst, int x, int y, int w, int h, int nFreq, double dAmplitude, int nPhase, int nStrip,
               DDSURFACEDATA* lpSrc, int sx, int sy, int flags, int bVertical);
void DDBltSplit(DDSURFACEDATA* lpDst, int x, int y, int w, int h, int nStrip, int nOffset, DDSURFACEDATA* lpSrc,
                int sx, int sy, int flags, int bVertical);
void DDBltCardFlip(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpFront, int fx, int fy,
                   DDSURFACEDATA* lpBack, int bx, int by, int sw, int sh, int flags, int nStep, int nAxis);
void DDBltBurst(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy, int nDistance,
                int flags);

// One fade step per call; true when the fade has ended. Direct3D fades to black; the DirectDraw
// forms to the colour (8 bits: through the palette range nFirst..nLast).
bool DDFadeOut(PALENTRY* lpDisplayPal, int nFirst, int nLast, int red, int green, int blue, double dStep,
               const PALENTRY* lpSourcePal, bool bFinish);
bool DDFadeIn(PALENTRY* lpDisplayPal, int nFirst, int nLast, int red, int green, int blue, double dStep,
              const PALENTRY* lpSourcePal, bool bFinish);
