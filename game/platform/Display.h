// Opening, presenting and closing the game's display over Direct3D 9 or DirectDraw 7, or over
// system memory without a window. DDInit, DDInitMemory and DDRelease run on the main thread;
// DDPresent and the setters on the thread of the current frame loop; the library takes no locks.
#pragma once

#include "game/platform/SurfaceTypes.h"

// Opens the display on a window: Direct3D 9 when bUseD3D is set, else DirectDraw 7. False after
// the failure is logged; the caller then calls DDRelease (and may retry with DirectDraw).
bool DDInit(int bUseD3D, HWND hWnd, int nWidth, int nHeight, int nBpp, int bVSync,
            int nWindowMode, int nBackBufferCount, int nRefreshRate, int bUseRefreshRate,
            DDSURFACEDATA* lpSurfaceTable, ImageDesc* lpImageTable, int nSurfaceCount);

// Opens the memory back end: no window and no device. Every surface is a block of system memory
// in the pixel format of a DirectDraw surface of that depth (8: palette indices, 16: R5G6B5,
// 24: three bytes, 32: X8R8G8B8), and every DD* function draws into it as under DirectDraw 7:
// keyed blits skip the colour key, scaled blits sample the nearest source pixel, the pixel effects
// follow the DirectDraw rules; the Direct3D-only functions do nothing. BackBuffer and FadeSD are
// nWidth x nHeight surfaces; there is no primary surface and nothing is presented or ever lost.
// Message boxes go through the message-box seam without an owner. Text has no glyph rasterizer
// here: glyphs draw nothing, while letter pictures, text windows and the glyph caches' cells work.
// Any thread may open it, for example a headless test; drawing stays on one thread at a time.
// False for a depth other than 8, 16, 24 or 32, or a size that is not positive.
bool DDInitMemory(int nWidth, int nHeight, int nBpp, DDSURFACEDATA* lpSurfaceTable, ImageDesc* lpImageTable,
                  int nSurfaceCount);

// Releases everything DDInit or DDInitMemory created; afterwards no back-end pointer is set.
void DDRelease();
void DDUnInit();

// Direct3D only: the text of the error box shown when a texture cannot be created at all (no box
// until it is set); nothing under the other back ends.
void DDSetTextureErrorText(const char* text);

// Direct3D only; nothing under the other back ends.
void DDUseVirtualBackBuffer(int bOn);
int DDResolveBackBuffer(DDSURFACEDATA** lplpSD);
void DDCopyVirtualBackBuffer(DDSURFACEDATA* lpDst, DDSURFACEDATA* lpSrc);

// End of a Direct3D frame: 1 presented (always 1 under the other back ends), 0 the device is lost.
int DDPresent(int nRate, int a, int b);

// The vertex colour (A8R8G8B8), colour operation and alpha operation of the following Direct3D
// blits; nothing under the other back ends.
void DDSetDrawColor(DWORD argb);
void DDResetDrawColor();
void DDSetColorOp(int op);
void DDResetColorOp();
// The alpha operations callers name (the device's stage operation numbers): the vertex alpha alone,
// and the texel's alpha times the vertex alpha.
constexpr int kAlphaOpDisable = 1;
constexpr int kAlphaOpModulate = 4;
void DDSetAlphaOp(int op);
void DDResetAlphaOp();

// Fills shifts and maxima from the primary surface's pixel masks (DirectDraw only).
void DDGetPixelFormatShifts(ChannelTable& table);
