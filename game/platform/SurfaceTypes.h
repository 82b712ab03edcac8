// Records of the surface library: surface records with their two back-end parts, the image
// table entry and the state objects of both back ends.
#pragma once

#include "game/platform/DisplayRules.h"
#include "game/platform/ColorRules.h"

#include <windows.h>
#include <d3d9.h>
#include <ddraw.h>

#include <string>

// Direct3D back end of a surface record. Owned by its record; freed by DDReleaseSurface.
struct DTDATA {
    int nSerial = 0;                              // texture number (0 for BackBuffer)
    IDirect3DSurface9* lpSurface = nullptr;       // level 0 of the texture, or the back buffer
    IDirect3DSurface9* lpSystemSurface = nullptr; // system-memory copy of a render target
    IDirect3DVertexBuffer9* lpVB = nullptr;       // 4 quad vertices, FVF 0x144, managed
    IUnknown* lpExtra = nullptr;                  // released with the surface; never filled here
    IDirect3DTexture9* lpTexture = nullptr;
    D3DSURFACE_DESC desc = {};
    int nMemType = 0;      // DTMEMORYTYPE_*
    int bColorKey = 0;     // transparent texels are 0
    int bRenderTarget = 0; // blits into it run on the device
    BYTE* lpPalIndex = nullptr;
};

// DirectDraw back end of a surface record.
struct DDDATA {
    IDirectDrawSurface7* lpSurface = nullptr;
    BYTE* lpPalIndex = nullptr;
};

enum {
    DTMEMORYTYPE_VIDEO_RT = 0,
    DTMEMORYTYPE_SYSTEM = 1,
    DTMEMORYTYPE_VIDEO_NORT = 2,
};

// One picture the game draws from or into. A record never owns another record; its back
// end belongs to it until DDReleaseSurface, after which it can be created again.
struct DDSURFACEDATA {
    DTDATA* lpDT;
    DDDATA* lpDD;
    char szSurfaceType[260];
    int nWidth, nHeight;
    int nTexWidth, nTexHeight;
    char szFileName[260];
    int nDDMemType;
    int nMirrorWidth;
    int nMirrorHeight;
    DDSURFACEDATA* lpMirror;
    int bLost;

    DDSURFACEDATA();
};

// One entry of the game's image table.
struct ImageDesc {
    char szPath[260]; // "E" = a blank surface
    int bColorKey;
    int nDDMemType;
    int nMemType;
    int bDeferred;
    int bPalIndex;
    int bOptional;
    int nMirrorWidth;
    int nMirrorHeight;
    int nBlankWidth;
    int nBlankHeight;
};

// Quad vertex of the device draws: XYZRHW | DIFFUSE | TEX1.
struct D3DQUADVERTEX {
    float x, y, z, rhw;
    DWORD dwColor;
    float u, v;
};
enum { QUAD_FVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1 };

// Direct3D state object; exists exactly while the Direct3D back end is live.
struct DTCONTEXT {
    D3DFORMAT fmtBackBuffer = D3DFMT_UNKNOWN;
    D3DFORMAT fmtTexture = D3DFMT_UNKNOWN;
    D3DPRESENT_PARAMETERS d3dpp = {};
    UINT nAdapter = 0;
    D3DDEVTYPE devType = D3DDEVTYPE_HAL;
    D3DFORMAT fmtDisplay = D3DFMT_UNKNOWN;
    D3DCAPS9 caps = {};
    int bPow2Only = 0;
    int bSquareOnly = 0;
    int bDynamicTextures = 0;
    int bVirtualBackBuffer = 0;
    DDSURFACEDATA* lpTargetSD = nullptr;
    int bCopyingVirtual = 0;
    RGBTRIPLE rgbTransmit = {};
    RGBTRIPLE rgbTransmit_16 = {};
    DWORD dwTransmit_32 = 0;
    DWORD dwKeyColor_32 = 0;
    WORD wTransmit_16 = 0;
    WORD wKeyColor_16 = 0;
    int bInScene = 0;
    DWORD dwDrawColor = 0xFFFFFFFF;
    int dwColorOp = D3DTOP_MODULATE;
    int dwAlphaOp = D3DTOP_MODULATE;
    int nTextureCount = 0;
    int nFontCount = 0;
    std::string strTextureError;
};

// DirectDraw state object; exists exactly while the DirectDraw back end is live.
struct DDCONTEXT {
    RGBTRIPLE rgbTransmit32 = {};
    RGBTRIPLE rgbTransmit16 = {};
    int nFontCount = 0;
};

// The library's global display state; zero until DDInit.
struct SurfaceLibrary {
    int bUseD3D;
    HWND hWnd;
    int nWidth, nHeight;
    int nBpp;
    int nBytesPerPixel;
    int nWindowMode; // 0 full screen, 1 window
    int nBackBufferCount;
    int bVSync;
    int nRefreshRate;
    int bUseRefreshRate;
    DDSURFACEDATA* lpSurfaceTable;
    ImageDesc* lpImageTable;
    int nSurfaceCount;
    int bInitialised;
    BYTE bWasInitialised;
    DWORD dwColorKey;
    PALENTRY palDisplay[256];
    PALENTRY palSource[256];
    ChannelTable chTexture;
    ChannelTable chBackBuffer;
    RECT rcClientScreen;
    int nDesktopBpp;
    IDirectDraw7* lpDirectDraw;
    IDirectDrawPalette* lpDDPalette;
    IDirectDrawClipper* lpDDClipper;
    IDirect3D9* lpD3D;
    IDirect3DDevice9* lpDevice;
    DTCONTEXT* lpDTCon;
    DDCONTEXT* lpDDCon;
};

extern SurfaceLibrary g_DD;

extern DDSURFACEDATA PrimarySD;
extern DDSURFACEDATA BackBuffer;
extern DDSURFACEDATA FadeSD;
extern DDSURFACEDATA VirBackBuffer;
extern DDSURFACEDATA WorkSD;

// The live back end: Direct3D exactly when its state object exists.
inline bool DDIsD3D() { return g_DD.lpDTCon != nullptr; }

// Release of a COM pointer that may be null; leaves it null.
template <typename T> void SafeRelease(T*& p)
{
    if (p)
        p->Release();
    p = nullptr;
}
