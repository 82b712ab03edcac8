// Pixel access to a surface under either back end, and message boxes over a full-screen display.
#include "game/platform/SurfaceLock.h"

#include "base/ReportLog.h"
#include "game/platform/Blit.h"
#include "game/platform/Display.h"
#include "game/platform/DisplayHooks.h"

#include <cstdio>

namespace {

bool LockD3D(cSurfaceLock& lock, DDSURFACEDATA* lpSD, int nBpp)
{
    DDResolveMirror(&lpSD);
    DDResolveBackBuffer(&lpSD);
    lock.m_lpSD = lpSD;
    lock.m_nBpp = nBpp;
    lock.m_nBytes = nBpp / 8;
    lock.m_lpBits = nullptr;
    DTDATA* dt = lpSD ? lpSD->lpDT : nullptr;
    if (!dt || !dt->lpSurface) {
        lock.m_lpSD = nullptr;
        return false;
    }
    D3DLOCKED_RECT rect = {};
    if (dt->bRenderTarget && lpSD != &BackBuffer) {
        if (!dt->lpSystemSurface || FAILED(g_DD.lpDevice->GetRenderTargetData(dt->lpSurface, dt->lpSystemSurface))) {
            ECLogWrite("FAILED( lpDevice->GetRenderTargetData(lpSD->lpDT->lpSurface,lpSD->lpDT->lpSystemSurface) )");
            lock.m_lpSD = nullptr;
            return false;
        }
        if (FAILED(dt->lpSystemSurface->LockRect(&rect, nullptr, 0))) {
            ECLogWrite("FAILED( lpSD->lpDT->lpSystemSurface->LockRect(&lock, NULL, 0) )");
            lock.m_lpSD = nullptr;
            return false;
        }
    } else if (FAILED(dt->lpSurface->LockRect(&rect, nullptr, 0))) {
        DDDebugErrorBox("FAILED( lpSD->lpDT->lpSurface->LockRect(&(lock), NULL, 0) )");
        lock.m_lpSD = nullptr;
        return false;
    }
    lock.m_lpBits = static_cast<BYTE*>(rect.pBits);
    lock.m_nPitch = rect.Pitch / lock.m_nBytes;
    return true;
}

int UnlockD3D(DDSURFACEDATA* lpSD)
{
    DTDATA* dt = lpSD->lpDT;
    if (!dt)
        return 0;
    HRESULT hr = D3D_OK;
    if (lpSD == &BackBuffer) {
        hr = dt->lpSurface->UnlockRect();
        if (hr != D3D_OK)
            ECLogWrite("Back :: D3D_OK != m_lpSD->lpDT->lpSurface->UnlockRect();");
    } else if (dt->bRenderTarget) {
        hr = dt->lpSystemSurface->UnlockRect();
        if (hr != D3D_OK)
            ECLogWrite("D3D_OK != m_lpSD->lpDT->lpSystemSurface->UnlockRect();");
        hr = g_DD.lpDevice->UpdateSurface(dt->lpSystemSurface, nullptr, dt->lpSurface, nullptr);
        if (FAILED(hr))
            DDDebugErrorBox("FAILED( lpDevice->UpdateSurface(m_lpSD->lpDT->lpSystemSurface, NULL, "
                            "m_lpSD->lpDT->lpSurface, NULL)");
    } else {
        hr = dt->lpSurface->UnlockRect();
        if (hr != D3D_OK)
            ECLogWrite("D3D_OK != m_lpSD->lpDT->lpSurface->UnlockRect();");
    }
    return static_cast<int>(hr);
}

void HideCursorUntilHidden()
{
    while (ShowCursor(FALSE) >= 0) {
    }
}

} // namespace

cSurfaceLock::~cSurfaceLock() { DDUnlockSurface(*this); }

bool cSurfaceLock::Lock(DDSURFACEDATA* lpSD, int nBpp)
{
    if (g_DD.lpDTCon)
        return LockD3D(*this, lpSD, nBpp);
    m_lpSD = lpSD;
    m_nBpp = nBpp;
    m_nBytes = nBpp / 8;
    DDSURFACEDESC2 desc = {};
    if (!lpSD || !DDLock(lpSD, desc, &m_lpBits, nBpp)) {
        m_lpSD = nullptr;
        m_lpBits = nullptr;
        return false;
    }
    m_nPitch = static_cast<int>(desc.lPitch) / m_nBytes;
    return true;
}

int DDUnlockSurface(cSurfaceLock& lock)
{
    if (!lock.m_lpSD)
        return 0;
    int result = 0;
    if (g_DD.lpDTCon)
        result = UnlockD3D(lock.m_lpSD);
    else if (lock.m_lpSD->lpDD && lock.m_lpSD->lpDD->lpSurface)
        result = static_cast<int>(lock.m_lpSD->lpDD->lpSurface->Unlock(nullptr));
    lock.m_lpSD = nullptr;
    lock.m_lpBits = nullptr;
    return result;
}

bool DDLock(DDSURFACEDATA* lpSD, DDSURFACEDESC2& desc, BYTE** lplpBits, int nBpp)
{
    if (g_DD.lpDTCon) {
        ECLogWrite("D3DではDDLockは未対応");
        return false;
    }
    if (!lpSD->lpDD || !lpSD->lpDD->lpSurface)
        return false;
    desc = {};
    desc.dwSize = sizeof desc;
    if (FAILED(lpSD->lpDD->lpSurface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr)))
        return false;
    if (nBpp == 8 || nBpp == 16 || nBpp == 24 || nBpp == 32)
        *lplpBits = static_cast<BYTE*>(desc.lpSurface);
    return true;
}

int DDSetDialogMode(int bOn)
{
    if (g_DD.nWindowMode == 1)
        return 1;
    if (g_DD.lpDTCon) {
        if (!g_DD.lpDevice)
            return 0;
        if (bOn) {
            D3DEndScene();
            if (g_DD.lpDevice->SetDialogBoxMode(TRUE) != D3D_OK) {
                ECLogWrite("D3D_OK != lpDevice->SetDialogBoxMode(TRUE)");
                return 0;
            }
            ShowCursor(TRUE);
            return 1;
        }
        HideCursorUntilHidden();
        return g_DD.lpDevice->SetDialogBoxMode(FALSE) == D3D_OK ? 1 : 0;
    }
    if (!g_DD.lpDirectDraw)
        return 0;
    if (bOn) {
        if (FAILED(g_DD.lpDirectDraw->FlipToGDISurface()))
            return 0;
        ShowCursor(TRUE);
        return 1;
    }
    HideCursorUntilHidden();
    return 1;
}

int DDMesBox(const char* text, const char* caption, UINT type)
{
    if (!DDSetDialogMode(1)) {
        ECLogPrintf("DDMesBox 失敗! %s, %s", text, caption);
        return 0;
    }
    ShowDisplayMessageBox(g_DD.hWnd, text, caption, type);
    DDSetDialogMode(0);
    return 1;
}
