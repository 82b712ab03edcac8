// Recovery after a lost Direct3D device or lost DirectDraw surfaces.
#include "game/platform/LostDevice.h"

#include "base/ReportLog.h"
#include "game/platform/Bitmaps.h"
#include "game/platform/Blit.h"
#include "game/platform/Display.h"
#include "game/platform/Surfaces.h"

#include <cstring>

namespace {

HRESULT DeviceCooperativeLevel() { return g_DD.lpDevice->TestCooperativeLevel(); }

CooperativeLevelFn g_pfnCooperativeLevel = DeviceCooperativeLevel;
FontRecoveryHooks g_fontHooks = {nullptr, nullptr};

void FontsLost()
{
    if (g_fontHooks.onLost)
        g_fontHooks.onLost();
}

void FontsRestore()
{
    if (g_fontHooks.restore)
        g_fontHooks.restore();
}

bool IsBlank(const DDSURFACEDATA* lpSD)
{
    return lpSD->szFileName[0] == '\0' || std::strcmp(lpSD->szFileName, "E") == 0;
}

void ReleaseDefaultPool()
{
    for (DDSURFACEDATA* lpSD : DDRestoreList()) {
        DTDATA* dt = lpSD->lpDT;
        if (!dt || dt->nMemType == DTMEMORYTYPE_SYSTEM)
            continue;
        SafeRelease(dt->lpTexture);
        SafeRelease(dt->lpSurface);
    }
}

// The device must hold no default-pool object when it is reset: the implicit back buffer
// becomes the render target again and the bound texture and streams are let go.
void ReleaseBackBufferSurface()
{
    IDirect3DDevice9* dev = g_DD.lpDevice;
    if (BackBuffer.lpDT && BackBuffer.lpDT->lpSurface)
        dev->SetRenderTarget(0, BackBuffer.lpDT->lpSurface);
    dev->SetTexture(0, nullptr);
    dev->SetStreamSource(0, nullptr, 0, 0);
    dev->SetIndices(nullptr);
    if (BackBuffer.lpDT)
        SafeRelease(BackBuffer.lpDT->lpSurface);
}

void RecreateSurfaces()
{
    int i = 0;
    for (DDSURFACEDATA* lpSD : DDRestoreList()) {
        ECLogPrintf("i = %d lpSD->szSurfaceType = %s lpSD->szFileName = %s Size = (%d,%d)", i++, lpSD->szSurfaceType,
                    lpSD->szFileName, lpSD->nWidth, lpSD->nHeight);
        DTDATA* dt = lpSD->lpDT;
        if (!dt)
            continue;
        if (!IsBlank(lpSD)) {
            char path[260];
            std::memcpy(path, lpSD->szFileName, sizeof path);
            if (DDCreateSurfaceFromFile(lpSD, path, dt->bColorKey, g_DD.nBpp, lpSD->nDDMemType, dt->nMemType, 0, 0,
                                        lpSD->nMirrorWidth, lpSD->nMirrorHeight, 1) != 0)
                ECLogWrite("Err");
        } else {
            if (!DDCreateSurface(lpSD, lpSD->nWidth, lpSD->nHeight, dt->bColorKey, lpSD->nDDMemType, dt->nMemType, 0,
                                 1))
                ECLogWrite("Err");
            lpSD->bLost = 1;
        }
    }
}

bool IsLost(IDirectDrawSurface7* surface) { return surface && surface->IsLost() == DDERR_SURFACELOST; }

} // namespace

void SetCooperativeLevelProbe(CooperativeLevelFn fn)
{
    g_pfnCooperativeLevel = fn ? fn : DeviceCooperativeLevel;
}

void SetFontRecoveryHooks(const FontRecoveryHooks& hooks) { g_fontHooks = hooks; }

int DDRestoreSurface()
{
    ECLogWrite("Restore In");
    if (!g_DD.lpDTCon) {
        ECLogWrite("DDではDDRestoreSurfaceは未対応");
        return 1;
    }
    if (!g_DD.lpDevice)
        return 0;
    // An open scene survives a reset on some drivers and then refuses every later BeginScene.
    D3DEndScene();
    ReleaseDefaultPool();
    FontsLost();
    ReleaseBackBufferSurface();
    ECLogWrite("a-");
    if (g_pfnCooperativeLevel() != D3DERR_DEVICENOTRESET) {
        ECLogWrite("復旧失敗…リセット可能な状態ではありません…");
        return 0;
    }
    ECLogWrite("a");
    D3DPRESENT_PARAMETERS pp = g_DD.lpDTCon->d3dpp;
    if (FAILED(g_DD.lpDevice->Reset(&pp)))
        return 0;
    D3DSetDefaultRenderStates();
    g_DD.lpDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &BackBuffer.lpDT->lpSurface);
    RecreateSurfaces();
    FontsRestore();
    if (g_DD.nWindowMode == 0)
        ShowWindow(g_DD.hWnd, SW_SHOWNORMAL);
    ECLogWrite("Restore Out");
    return 1;
}

bool DDRestore()
{
    if (g_DD.lpDTCon) {
        ECLogWrite("D3DではDDRestoreは未対応");
        return true;
    }
    if (!PrimarySD.lpDD || !IsLost(PrimarySD.lpDD->lpSurface))
        return true;
    PrimarySD.lpDD->lpSurface->Restore();
    if (BackBuffer.lpDD && IsLost(BackBuffer.lpDD->lpSurface))
        BackBuffer.lpDD->lpSurface->Restore();
    for (int i = 0; g_DD.lpSurfaceTable && i < g_DD.nSurfaceCount; ++i) {
        DDSURFACEDATA* lpSD = &g_DD.lpSurfaceTable[i];
        if (!lpSD->lpDD || !IsLost(lpSD->lpDD->lpSurface))
            continue;
        lpSD->lpDD->lpSurface->Restore();
        if (lpSD->nDDMemType != 0)
            continue;
        if (!IsBlank(lpSD))
            DDReloadSurface(lpSD, g_DD.nBpp);
        else
            lpSD->bLost = 1;
    }
    if (g_DD.nBpp == 8 && g_DD.lpDDPalette)
        g_DD.lpDDPalette->SetEntries(0, 0, 256, reinterpret_cast<PALETTEENTRY*>(g_DD.palDisplay));
    FontsRestore();
    return true;
}
