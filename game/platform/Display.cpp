// Opening, presenting and closing the game's display: the dispatch to the chosen back end.
#include "game/platform/Display.h"

#include "base/ReportLog.h"
#include "game/platform/SurfaceBackEnd.h"

#include <cstring>

SurfaceLibrary g_DD;

DDSURFACEDATA PrimarySD;
DDSURFACEDATA BackBuffer;
DDSURFACEDATA FadeSD;
DDSURFACEDATA VirBackBuffer;
DDSURFACEDATA WorkSD;

DDSURFACEDATA::DDSURFACEDATA()
{
    std::memset(this, 0, sizeof *this);
}

namespace {

// Reset values of the draw state: opaque white, D3DTOP_MODULATE, D3DTOP_SELECTARG1.
const DWORD kDrawColorReset = 0xFFFFFFFF;
const int kColorOpReset = 4;
const int kAlphaOpReset = 2;

// What DDInit or DDInitMemory was asked for.
struct DisplayRequest {
    int bUseD3D;
    HWND hWnd;
    int nWidth, nHeight, nBpp, bVSync, nWindowMode, nBackBufferCount, nRefreshRate, bUseRefreshRate;
    DDSURFACEDATA* lpSurfaceTable;
    ImageDesc* lpImageTable;
    int nSurfaceCount;
};

void StoreRequest(const DisplayRequest& r)
{
    g_DD.bUseD3D = r.bUseD3D;
    g_DD.hWnd = r.hWnd;
    g_DD.nWidth = r.nWidth;
    g_DD.nHeight = r.nHeight;
    g_DD.nBpp = r.nBpp;
    g_DD.nBytesPerPixel = r.nBpp / 8;
    g_DD.bVSync = r.bVSync;
    g_DD.nWindowMode = r.nWindowMode;
    g_DD.nBackBufferCount = r.nBackBufferCount;
    g_DD.nRefreshRate = r.nRefreshRate;
    g_DD.bUseRefreshRate = r.bUseRefreshRate;
    g_DD.lpSurfaceTable = r.lpSurfaceTable;
    g_DD.lpImageTable = r.lpImageTable;
    g_DD.nSurfaceCount = r.nSurfaceCount;
}

// A restart releases the display still open before the new request replaces its surface table,
// so that the surfaces of the old table are released, not those of the new one.
bool Start(cSurfaceBackEnd* lpBackEnd, const DisplayRequest& request)
{
    lpBackEnd->BeforeOpen(request.nWindowMode);
    StoreRequest(request);
    SetLiveSurfaceBackEnd(lpBackEnd);
    if (!lpBackEnd->Open())
        return false;
    g_DD.bInitialised = 1;
    g_DD.bWasInitialised = 1;
    return true;
}

} // namespace

bool DDInit(int bUseD3D, HWND hWnd, int nWidth, int nHeight, int nBpp, int bVSync,
            int nWindowMode, int nBackBufferCount, int nRefreshRate, int bUseRefreshRate,
            DDSURFACEDATA* lpSurfaceTable, ImageDesc* lpImageTable, int nSurfaceCount)
{
    DisplayRequest request = {bUseD3D, hWnd, nWidth, nHeight, nBpp, bVSync, nWindowMode, nBackBufferCount,
                              nRefreshRate, bUseRefreshRate, lpSurfaceTable, lpImageTable, nSurfaceCount};
    cSurfaceBackEnd* lpBackEnd = SurfaceBackEndOf(bUseD3D ? DISPLAY_D3D9 : DISPLAY_DD7);
    if (!lpBackEnd) {
        StoreRequest(request);
        ReportLogPrintf("DDInit : no display device in this build");
        return false;
    }
    return Start(lpBackEnd, request);
}

bool DDInitMemory(int nWidth, int nHeight, int nBpp, DDSURFACEDATA* lpSurfaceTable, ImageDesc* lpImageTable,
                  int nSurfaceCount)
{
    DisplayRequest request = {0, nullptr, nWidth, nHeight, nBpp, 0, 1, 1, 0, 0, lpSurfaceTable, lpImageTable,
                              nSurfaceCount};
    return Start(SurfaceBackEndOf(DISPLAY_MEMORY), request);
}

void DDRelease()
{
    for (cSurfaceBackEnd* lpBackEnd : AllSurfaceBackEnds())
        lpBackEnd->Close();
    SetLiveSurfaceBackEnd(nullptr);
    // Message boxes must no longer try to switch a device that is gone, nor name as their owner
    // a window that may be gone with it (a box with a destroyed owner is never shown).
    g_DD.bInitialised = 0;
    g_DD.hWnd = nullptr;
}

void DDUnInit() { DDRelease(); }

void DDUseVirtualBackBuffer(int bOn) { SurfaceBackEnd().UseVirtualBackBuffer(bOn); }

int DDResolveBackBuffer(DDSURFACEDATA** lplpSD) { return SurfaceBackEnd().ResolveBackBuffer(lplpSD); }

void DDCopyVirtualBackBuffer(DDSURFACEDATA* lpDst, DDSURFACEDATA* lpSrc)
{
    SurfaceBackEnd().CopyVirtualBackBuffer(lpDst, lpSrc);
}

int DDPresent(int nRate, int a, int b) { return SurfaceBackEnd().Present(nRate, a, b); }

void DDSetDrawColor(DWORD argb) { SurfaceBackEnd().SetDrawColor(argb); }
void DDResetDrawColor() { DDSetDrawColor(kDrawColorReset); }

void DDSetColorOp(int op) { SurfaceBackEnd().SetColorOp(op); }
void DDResetColorOp() { DDSetColorOp(kColorOpReset); }

void DDSetAlphaOp(int op) { SurfaceBackEnd().SetAlphaOp(op); }
void DDResetAlphaOp() { DDSetAlphaOp(kAlphaOpReset); }

void DDGetPixelFormatShifts(ChannelTable& table) { SurfaceBackEnd().PixelFormatShifts(table); }
