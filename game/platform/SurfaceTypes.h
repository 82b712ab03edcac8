// Records of the surface library: surface records with their back-end parts, the image table
// entry, the DirectDraw-form state object and the global display state. Portable: the parts and
// state of the device back ends are declared here and defined in their own headers.
#pragma once

#include "game/platform/ColorRules.h"
#include "game/platform/DisplayRules.h"
#include "game/platform/WindowsTypes.h"

struct DTDATA;    // Direct3D 9 part of a surface (D3D9BackEnd.h)
struct DDDATA;    // DirectDraw 7 part of a surface (DD7BackEnd.h)
struct MEMDATA;   // memory part of a surface (MemoryBackEnd.h)
struct DTCONTEXT; // Direct3D 9 state object (D3D9BackEnd.h)

struct IDirectDraw7;
struct IDirectDrawPalette;
struct IDirectDrawClipper;
struct IDirect3D9;
struct IDirect3DDevice9;

enum {
    DTMEMORYTYPE_VIDEO_RT = 0,
    DTMEMORYTYPE_SYSTEM = 1,
    DTMEMORYTYPE_VIDEO_NORT = 2,
};

// One picture the game draws from or into. A record never owns another record; its part of the
// back end that created it belongs to it until DDReleaseSurface, after which it can be created
// again. At most one part is set: the one of the back end that was live when it was created.
struct DDSURFACEDATA {
    DTDATA* lpDT;
    DDDATA* lpDD;
    MEMDATA* lpMem;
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

// State object of the back ends that keep the DirectDraw colour forms (DirectDraw 7 and memory);
// exists exactly while one of them is open.
struct DDCONTEXT {
    RGBTRIPLE rgbTransmit32 = {};
    RGBTRIPLE rgbTransmit16 = {};
    int nFontCount = 0;
};

// The library's global display state; zero until DDInit or DDInitMemory.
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
    // Both palettes hold 8-bit channels on every back end and depth; a 16-bit screen converts an
    // entry where it draws with it (fills, palette-index maps, washes, text colours).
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

// Whether the Direct3D back end is live (its state object exists). For callers that choose a
// setting by back end; the library's own drawing code asks its back-end interface instead.
inline bool DDIsD3D() { return g_DD.lpDTCon != nullptr; }

// Release of a COM-style object pointer that may be null; leaves it null.
template <typename T> void SafeRelease(T*& p)
{
    if (p)
        p->Release();
    p = nullptr;
}
