// The DirectDraw 7 back end: start-up in full screen or a window, release, the dialog mode,
// recovery of lost surfaces, the pixel format of the primary and palettes.
#include "game/platform/DD7BackEnd.h"

#include "base/ReportLog.h"
#include "game/platform/Bitmaps.h"
#include "game/platform/ColorOps.h"
#include "game/platform/DirectDrawForms.h"
#include "game/platform/Display.h"
#include "game/platform/DisplayHooks.h"
#include "game/platform/LostDevice.h"
#include "game/platform/Surfaces.h"

namespace {

// The static destructors remove a state object still left at exit.
struct DD7BackEndContextReaper {
    // Once Close has run the pointer is null and this deletes nothing. It has work to do when
    // Close returned early for want of a DirectDraw object while a context from Open was still
    // held.
    ~DD7BackEndContextReaper()
    {
        delete g_DD.lpDDCon;
        g_DD.lpDDCon = nullptr;
    }
} g_dD7BackEndContextReaper;

void ShowCursorUntilVisible()
{
    // ShowCursor moves a counter and returns its new value, and the cursor shows while that is
    // zero or more. From -3 the calls return -2, -1 and 0, so the loop ends after three.
    while (ShowCursor(TRUE) < 0) {
    }
}

void DD7BackEndHideCursorUntilHidden()
{
    // The counter ends at exactly -1 if the cursor was showing, which lets the single
    // ShowCursor(TRUE) in SetDialogMode bring it back.
    while (ShowCursor(FALSE) >= 0) {
    }
}

DWORD PaletteFlags(int i, bool bWindow)
{
    // In a window, entries 0 to 9 and 246 to 255 stay with the system's colours; the 236 between
    // them are reserved for animation, as all 256 are in full screen.
    if (bWindow && (i < 10 || i > 245))
        return PC_EXPLICIT;
    return PC_RESERVED;
}

int CreateStartPalette(bool bWindow)
{
    PALETTEENTRY entries[256];
    for (int i = 0; i < 256; ++i) {
        bool bSystem = bWindow && (i < 10 || i > 245);
        entries[i].peRed = static_cast<BYTE>(i);
        // For a PC_EXPLICIT entry the low word, red plus green times 256, is a hardware palette
        // index. Entry 250 needs red 250 and green 0 to name index 250; green 250 would make it
        // 0xFAFA.
        entries[i].peGreen = static_cast<BYTE>(bSystem ? 0 : i);
        entries[i].peBlue = 0;
        entries[i].peFlags = static_cast<BYTE>(PaletteFlags(i, bWindow));
    }
    if (!bWindow)
        entries[0].peBlue = 255;
    // DDPCAPS_ALLOW256 lets entries 0 and 255 be defined too, which DirectDraw otherwise keeps
    // black and white. The palette is made at every depth but attached only at 8 bits.
    HRESULT hr = g_DD.lpDirectDraw->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries,
                                                  &g_DD.lpDDPalette, nullptr);
    if (FAILED(hr)) {
        ReportLogPrintf("CreatePalette Err");
        return CREATEPALETTE_ERR;
    }
    return DDINIT_OK;
}

// Needs the primary surface: above 8 bits the channel layout is read from it, otherwise the
// palette from CreateStartPalette is attached to it.
int ApplyPaletteOrShifts(int nBpp)
{
    if (nBpp > 8) {
        DDGetPixelFormatShifts(g_DD.chTexture);
        return DDINIT_OK;
    }
    if (FAILED(PrimarySD.lpDD->lpSurface->SetPalette(g_DD.lpDDPalette))) {
        ReportLogPrintf("SetPalette Err");
        return SETPALETTE_ERR;
    }
    return DDINIT_OK;
}

int CreateDirectDrawObject()
{
    if (FAILED(DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&g_DD.lpDirectDraw),
                                  IID_IDirectDraw7, nullptr))) {
        g_DD.lpDirectDraw = nullptr;
        ReportLogPrintf("DirectDrawCreateEx Err");
        return CREATEEX_ERR;
    }
    return DDINIT_OK;
}

int CreatePrimary(DWORD dwCaps, DWORD dwBackBufferCount)
{
    // The record is kept if one exists, so a start-up can run again without losing it; only its
    // surface pointer is replaced.
    if (!PrimarySD.lpDD)
        PrimarySD.lpDD = new DDDATA;
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | (dwBackBufferCount ? DDSD_BACKBUFFERCOUNT : 0);
    desc.ddsCaps.dwCaps = dwCaps;
    desc.dwBackBufferCount = dwBackBufferCount;
    if (FAILED(g_DD.lpDirectDraw->CreateSurface(&desc, &PrimarySD.lpDD->lpSurface, nullptr))) {
        PrimarySD.lpDD->lpSurface = nullptr;
        ReportLogPrintf("Primary CreateSurface Err");
        return CREATESURFACE_ERR;
    }
    return DDINIT_OK;
}

// Sets the sizes before any surface exists. In a window the primary surface covers the whole
// desktop, yet its record holds the client size.
void SetScreenRecordSizes(int nWidth, int nHeight)
{
    for (DDSURFACEDATA* sd : {&PrimarySD, &BackBuffer, &FadeSD}) {
        sd->nWidth = sd->nTexWidth = nWidth;
        sd->nHeight = sd->nTexHeight = nHeight;
    }
    PrimarySD.nDDMemType = 0;
    BackBuffer.nDDMemType = 0;
    FadeSD.nDDMemType = 1;
}

// A null surface, or any result other than DDERR_SURFACELOST, counts as not lost.
bool IsLost(IDirectDrawSurface7* surface) { return surface && surface->IsLost() == DDERR_SURFACELOST; }

} // namespace

cSurfaceBackEnd& DD7BackEnd()
{
    // Never destroyed: global objects of other files release their surfaces and fonts through it
    // while the program's static objects are destroyed, in an order no file controls.
    static cDD7BackEnd* const lpBackEnd = new cDD7BackEnd;
    return *lpBackEnd;
}

void cDD7BackEnd::BeforeOpen(int nWindowMode)
{
    // The display mode is restored first because DDRelease gives up the object this call needs.
    if (nWindowMode == 1 && g_DD.lpDirectDraw)
        g_DD.lpDirectDraw->RestoreDisplayMode();
    if ((nWindowMode == 0 || nWindowMode == 1) && g_DD.bWasInitialised)
        DDRelease();
}

bool cDD7BackEnd::Open()
{
    g_DD.lpDDCon = new DDCONTEXT;
    HWND hWnd = g_DD.hWnd;
    if (g_DD.nWindowMode == 0) {
        SetWindowLongPtrA(hWnd, GWL_EXSTYLE, WS_EX_TOPMOST);
        SetWindowLongPtrA(hWnd, GWL_STYLE, WS_POPUP);
        return DDReportInitError(DDInitFullScreen(hWnd, g_DD.nWidth, g_DD.nHeight, g_DD.nBpp, g_DD.nBackBufferCount));
    }
    if (g_DD.nWindowMode == 1)
        return DDReportInitError(DDInitWindow(hWnd));
    // Any other window mode succeeds with no DirectDraw object made, which is why later methods
    // test for one.
    return true;
}

int DDInitFullScreen(HWND hWnd, int nWidth, int nHeight, int nBpp, int nBackBufferCount)
{
    SetScreenRecordSizes(nWidth, nHeight);
    int code = CreateDirectDrawObject();
    if (code != DDINIT_OK)
        return code;
    // Exclusive full-screen level must come before the mode change and the flipping primary
    // surface, which both depend on it.
    if (FAILED(g_DD.lpDirectDraw->SetCooperativeLevel(hWnd, DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT |
                                                                DDSCL_EXCLUSIVE))) {
        ReportLogPrintf("SetCooperativeLevel Err");
        return SETCOOPLEVEL_ERR;
    }
    // Starting from a failure code makes the second SetDisplayMode run both when no refresh rate
    // is wanted and when the wanted one is refused.
    HRESULT hr = DDERR_GENERIC;
    if (g_DD.bUseRefreshRate)
        hr = g_DD.lpDirectDraw->SetDisplayMode(nWidth, nHeight, nBpp, g_DD.nRefreshRate, 0);
    if (FAILED(hr))
        hr = g_DD.lpDirectDraw->SetDisplayMode(nWidth, nHeight, nBpp, 0, 0);
    if (FAILED(hr)) {
        ReportLogPrintf("SetDisplayMode Err");
        return SETDISPLAYMODE_ERR;
    }
    // One back buffer is made only when exactly 1 is asked for; 0 or 3 gives 2.
    code = CreatePrimary(DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX,
                         nBackBufferCount == 1 ? 1 : 2);
    if (code != DDINIT_OK)
        return code;
    if (!BackBuffer.lpDD)
        BackBuffer.lpDD = new DDDATA;
    // The back buffer belongs to the primary's flip chain, so it is fetched, not created. The call
    // adds a reference that Close has to release.
    DDSCAPS2 caps = {};
    caps.dwCaps = DDSCAPS_BACKBUFFER;
    if (FAILED(PrimarySD.lpDD->lpSurface->GetAttachedSurface(&caps, &BackBuffer.lpDD->lpSurface))) {
        BackBuffer.lpDD->lpSurface = nullptr;
        ReportLogPrintf("GetAttachedSurface Err");
        return GETATTACHEDSURFACE_ERR;
    }
    if (!DDCreateSurface(&FadeSD, nWidth, nHeight, 0, 1, 0, 0, 0))
        return CREATESURFACE_ERR;
    code = CreateStartPalette(false);
    if (code != DDINIT_OK)
        return code;
    code = ApplyPaletteOrShifts(nBpp);
    if (code != DDINIT_OK)
        return code;
    DD7BackEndHideCursorUntilHidden();
    return DDINIT_OK;
}

int DDInitWindow(HWND hWnd)
{
    RECT rc = {};
    GetClientRect(hWnd, &rc);
    // Turns both corners into screen coordinates: a 640 by 480 client area at (100, 50) becomes
    // (100, 50, 740, 530), and the differences below still give 640 and 480.
    MapWindowPoints(hWnd, nullptr, reinterpret_cast<POINT*>(&rc), 2);
    g_DD.rcClientScreen = rc;
    int w = rc.right - rc.left;
    int h = rc.bottom - rc.top;
    SetScreenRecordSizes(w, h);
    HDC hdc = GetDC(hWnd);
    // A window takes the desktop's depth as it is, so this value, not g_DD.nBpp, decides between
    // palette and channel layout below.
    g_DD.nDesktopBpp = GetDeviceCaps(hdc, BITSPIXEL);
    ReleaseDC(hWnd, hdc);

    int code = CreateDirectDrawObject();
    if (code != DDINIT_OK)
        return code;
    if (FAILED(g_DD.lpDirectDraw->SetCooperativeLevel(hWnd, DDSCL_NORMAL))) {
        ReportLogPrintf("SetCooperativeLevel Err");
        return SETCOOPLEVEL_ERR;
    }
    code = CreatePrimary(DDSCAPS_PRIMARYSURFACE, 0);
    if (code != DDINIT_OK)
        return code;
    // The fills that clear new surfaces need the pixel layout before the first one is made.
    if (g_DD.nDesktopBpp > 8)
        DDGetPixelFormatShifts(g_DD.chTexture);
    if (!DDCreateSurface(&BackBuffer, w, h, 0, 0, 0, 0, 0) ||
        !DDCreateSurface(&FadeSD, w, h, 0, 1, 0, 0, 0))
        return CREATESURFACE_ERR;
    code = CreateStartPalette(true);
    if (code != DDINIT_OK)
        return code;
    code = ApplyPaletteOrShifts(g_DD.nDesktopBpp);
    if (code != DDINIT_OK)
        return code;
    // The clipper follows the window's visible region, so blits onto the desktop-wide primary
    // surface don't paint over other windows.
    if (FAILED(g_DD.lpDirectDraw->CreateClipper(0, &g_DD.lpDDClipper, nullptr))) {
        g_DD.lpDDClipper = nullptr;
        ReportLogPrintf("CreateClipper Err");
        return CLIPPER_ERR;
    }
    if (FAILED(g_DD.lpDDClipper->SetHWnd(0, hWnd))) {
        ReportLogPrintf("SetHWnd Err");
        return SETHWND_ERR;
    }
    if (FAILED(PrimarySD.lpDD->lpSurface->SetClipper(g_DD.lpDDClipper))) {
        ReportLogPrintf("SetClipper Err");
        return SETCLIPPER_ERR;
    }
    ShowCursorUntilVisible();
    return DDINIT_OK;
}

void cDD7BackEnd::Close()
{
    if (!g_DD.lpDirectDraw)
        return;
    for (int i = 0; g_DD.lpSurfaceTable && i < g_DD.nSurfaceCount; ++i)
        DDReleaseSurface(&g_DD.lpSurfaceTable[i]);
    SafeRelease(g_DD.lpDDClipper);
    SafeRelease(g_DD.lpDDPalette);
    DDReleaseSurface(&BackBuffer);
    DDReleaseSurface(&PrimarySD);
    DDReleaseSurface(&FadeSD);
    // Release returns the references still held, so it comes after everything made from the object
    // has been let go; anything but zero means a leak.
    ULONG nLeft = g_DD.lpDirectDraw->Release();
    g_DD.lpDirectDraw = nullptr;
    if (nLeft != 0) {
        // At shutdown the window may already be gone: a box without an owner would then
        // block the exit with nobody to answer it, so the leak is only logged.
        if (g_DD.hWnd && IsWindow(g_DD.hWnd))
            ShowDisplayMessageBox(nullptr, "解放漏れがあります", "DirectDraw", MB_ICONERROR);
        else
            ReportLogPrintf("DirectDraw : 解放漏れがあります");
    }
    delete g_DD.lpDDCon;
    g_DD.lpDDCon = nullptr;
}

// Leaves the table untouched when there is no primary surface or its format cannot be read.
void cDD7BackEnd::PixelFormatShifts(ChannelTable& table)
{
    if (!PrimarySD.lpDD || !PrimarySD.lpDD->lpSurface)
        return;
    DDPIXELFORMAT pf = {};
    pf.dwSize = sizeof pf;
    if (FAILED(PrimarySD.lpDD->lpSurface->GetPixelFormat(&pf)))
        return;
    ChannelTableFromMasks(table, pf.dwRBitMask, pf.dwGBitMask, pf.dwBBitMask, pf.dwRGBBitCount);
}

int cDD7BackEnd::SetDialogMode(int bOn)
{
    if (!g_DD.lpDirectDraw)
        return 0;
    if (bOn) {
        // Brings the surface GDI draws on to the front; after an odd number of flips a dialog
        // could otherwise be drawn out of sight.
        if (FAILED(g_DD.lpDirectDraw->FlipToGDISurface()))
            return 0;
        ShowCursor(TRUE);
        return 1;
    }
    DD7BackEndHideCursorUntilHidden();
    return 1;
}

bool cDD7BackEnd::Restore()
{
    // Only the primary surface is tested: while it is not lost, nothing else is looked at.
    if (!PrimarySD.lpDD || !IsLost(PrimarySD.lpDD->lpSurface))
        return true;
    PrimarySD.lpDD->lpSurface->Restore();
    if (BackBuffer.lpDD && IsLost(BackBuffer.lpDD->lpSurface))
        BackBuffer.lpDD->lpSurface->Restore();
    for (int i = 0; g_DD.lpSurfaceTable && i < g_DD.nSurfaceCount; ++i) {
        DDSURFACEDATA* lpSD = &g_DD.lpSurfaceTable[i];
        if (!lpSD->lpDD || !IsLost(lpSD->lpDD->lpSurface))
            continue;
        // Restore gives back the memory, not the pixels. Records with a nonzero nDDMemType stop
        // here; the others are reloaded, or marked bLost when blank, as they have no picture to
        // reload.
        lpSD->lpDD->lpSurface->Restore();
        if (lpSD->nDDMemType != 0)
            continue;
        if (!DDIsBlankSurface(lpSD))
            DDReloadSurface(lpSD, g_DD.nBpp);
        else
            lpSD->bLost = 1;
    }
    if (g_DD.nBpp == 8)
        SetDevicePalette(0, 256, g_DD.palDisplay);
    NotifyFontsRestored();
    return true;
}


// lpEntries points at the first colour to set, not at the start of a table: RenderFullCell passes
// the address of one entry with a count of 1. The cast relies on PALENTRY having the layout of
// PALETTEENTRY.
void cDD7BackEnd::SetDevicePalette(int nFirst, int nCount, const PALENTRY* lpEntries)
{
    if (g_DD.lpDDCon && g_DD.lpDDPalette)
        g_DD.lpDDPalette->SetEntries(0, nFirst, nCount,
                                     reinterpret_cast<PALETTEENTRY*>(const_cast<PALENTRY*>(lpEntries)));
}
