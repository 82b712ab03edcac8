// The DirectDraw 7 side of a game frame.
#include "game/platform/DirectDrawFrame.h"

#include "game/platform/DD7BackEnd.h"

namespace {

IDirectDrawSurface7* SurfaceOf(const DDSURFACEDATA& sd)
{
    return sd.lpDD ? sd.lpDD->lpSurface : nullptr;
}

void BlitOntoPrimary(const RECT* target)
{
    IDirectDrawSurface7* primary = SurfaceOf(PrimarySD);
    IDirectDrawSurface7* back = SurfaceOf(BackBuffer);
    if (!primary || !back)
        return;
    RECT source = {0, 0, g_DD.nWidth, g_DD.nHeight};
    primary->Blt(const_cast<RECT*>(target), back, &source, DDBLT_WAIT, nullptr);
}

} // namespace

bool DDIsDirectDraw()
{
    return g_DD.lpDirectDraw != nullptr && !DDIsD3D();
}

void DDPresentBackBuffer(int bWaitVBlank, int bBlit)
{
    if (!DDIsDirectDraw())
        return;
    // The composed frame goes to the surface here, on the drawing thread; a repaint of the window
    // (main thread) shows the surface as the last present left it.
    DD7BeforeDeviceRead(&BackBuffer);
    if (g_DD.nWindowMode) {
        if (bWaitVBlank)
            g_DD.lpDirectDraw->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr);
        BlitOntoPrimary(&g_DD.rcClientScreen);
        return;
    }
    if (bBlit) {
        BlitOntoPrimary(nullptr);
        return;
    }
    if (IDirectDrawSurface7* primary = SurfaceOf(PrimarySD))
        primary->Flip(nullptr, DDFLIP_WAIT);
    // The flip hands the back buffer the frame shown before: its copy no longer holds it.
    if (BackBuffer.lpDD)
        BackBuffer.lpDD->bShadowCurrent = false;
}

bool DDPrimaryLost()
{
    IDirectDrawSurface7* primary = SurfaceOf(PrimarySD);
    return DDIsDirectDraw() && primary && primary->IsLost() == DDERR_SURFACELOST;
}

bool DDRestoreLostSurface(DDSURFACEDATA* lpSD)
{
    IDirectDrawSurface7* surface = lpSD ? SurfaceOf(*lpSD) : nullptr;
    if (!surface || surface->IsLost() != DDERR_SURFACELOST)
        return false;
    surface->Restore();
    return true;
}

int DDMonitorFrequency()
{
    DWORD hertz = 0;
    if (!DDIsDirectDraw() || FAILED(g_DD.lpDirectDraw->GetMonitorFrequency(&hertz)))
        return 0;
    return int(hertz);
}

void DDPaintWindow()
{
    if (DDIsDirectDraw())
        BlitOntoPrimary(&g_DD.rcClientScreen);
}

void DDRealizePalette()
{
    IDirectDrawSurface7* primary = SurfaceOf(PrimarySD);
    if (DDIsDirectDraw() && primary && g_DD.lpDDPalette)
        primary->SetPalette(g_DD.lpDDPalette);
}
