// The DirectDraw 7 side of a game frame: whether DirectDraw draws, presenting the back buffer,
// the lost primary surface, a lost surface's restore and the monitor's refresh rate. The frame
// loop that currently runs calls them; under the other back ends they do nothing.
#pragma once

#include "game/platform/SurfaceTypes.h"

// True while the DirectDraw 7 back end is live.
bool DDIsDirectDraw();
// Shows the back buffer. In a window: waits for the vertical blank first when bWaitVBlank, then
// blits onto the client rectangle of the primary surface. In full screen: a blit of the whole
// back buffer when bBlit, else a flip that waits for the device.
void DDPresentBackBuffer(int bWaitVBlank, int bBlit);
// The primary surface reports DDERR_SURFACELOST.
bool DDPrimaryLost();
// Restores a lost DirectDraw surface of the record; true when it was lost (the caller reloads
// its picture), false when it was not lost or has no DirectDraw surface.
bool DDRestoreLostSurface(DDSURFACEDATA* lpSD);
// The monitor's refresh rate in hertz; 0 when it cannot be read.
int DDMonitorFrequency();
// Under DirectDraw in a window: repaints the client area from the back buffer (WM_PAINT), and
// puts the display palette on the primary surface (WM_QUERYNEWPALETTE). Main thread.
void DDPaintWindow();
void DDRealizePalette();
