// Opening, presenting and closing the game's display over Direct3D 9 or DirectDraw 7.
// Everything here runs on the main thread (DDInit, DDRelease) or the thread of the current
// frame loop (DDPresent, the setters); the library takes no locks.
#pragma once

#include "game/platform/SurfaceTypes.h"

bool DDInit(int bUseD3D, HWND hWnd, int nWidth, int nHeight, int nBpp, int bVSync,
            int nWindowMode, int nBackBufferCount, int nRefreshRate, int bUseRefreshRate,
            DDSURFACEDATA* lpSurfaceTable, ImageDesc* lpImageTable, int nSurfaceCount);
int D3DInitDevice(HWND hWnd, int nWidth, int nHeight, int nBpp);
void D3DSetDefaultRenderStates();
int DDInitFullScreen(HWND hWnd, int nWidth, int nHeight, int nBpp, int nBackBufferCount);
int DDInitWindow(HWND hWnd);

// Releases everything DDInit created; afterwards no back-end pointer is set.
void DDRelease();
void DDUnInit();

void DDUseVirtualBackBuffer(int bOn);
int DDResolveBackBuffer(DDSURFACEDATA** lplpSD);
void DDCopyVirtualBackBuffer(DDSURFACEDATA* lpDst, DDSURFACEDATA* lpSrc);

// End of a Direct3D frame: 1 presented (always 1 under DirectDraw), 0 the device is lost.
int DDPresent(int nRate, int a, int b);

void DDSetDrawColor(DWORD argb);
void DDResetDrawColor();
void DDSetColorOp(int op);
void DDResetColorOp();
void DDSetAlphaOp(int op);
void DDResetAlphaOp();

void D3DAdjustTextureSize(int& nWidth, int& nHeight);
int D3DCheckTextureSize(int nWidth, int nHeight);

// Fills shifts and maxima from the primary surface's pixel masks (DirectDraw only).
void DDGetPixelFormatShifts(ChannelTable& table);

// Creates the quad vertex buffer every Direct3D surface owns.
HRESULT D3DCreateQuadBuffer(IDirect3DVertexBuffer9** lplpVB);
