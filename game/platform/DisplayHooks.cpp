// Seams of the surface library toward the window system (message box, driver version, pacing).
#include "game/platform/DisplayHooks.h"

#include "base/ReportLog.h"
#include "game/platform/DisplayReport.h"
#include "game/platform/SurfaceLock.h"
#include "game/platform/SurfaceTypes.h"

namespace {

int DefaultMessageBox(HWND hOwner, const char* text, const char* caption, UINT type)
{
    return MessageBoxA(hOwner, text, caption, type);
}

bool AlwaysDue(int, int, int) { return true; }

DisplayMessageBoxFn g_pfnMessageBox = DefaultMessageBox;
DisplayDDIVersionFn g_pfnDDIVersion = GetDisplayDDIVersion;
FrameDueFn g_pfnFrameDue = AlwaysDue;

} // namespace

void SetDisplayMessageBox(DisplayMessageBoxFn fn) { g_pfnMessageBox = fn ? fn : DefaultMessageBox; }

int ShowDisplayMessageBox(HWND hOwner, const char* text, const char* caption, UINT type)
{
    return g_pfnMessageBox(hOwner, text, caption, type);
}

void SetDisplayDDIVersion(DisplayDDIVersionFn fn) { g_pfnDDIVersion = fn ? fn : GetDisplayDDIVersion; }

int QueryDisplayDDIVersion() { return g_pfnDDIVersion(); }

void SetFrameDueTest(FrameDueFn fn) { g_pfnFrameDue = fn ? fn : AlwaysDue; }

bool IsFrameDue(int nRate, int a, int b) { return g_pfnFrameDue(nRate, a, b); }

void DDErrorBox(const char* text)
{
    if (g_DD.bInitialised && g_DD.nWindowMode == 0) {
        DDMesBox(text, "エラー", MB_OK);
        return;
    }
    ShowDisplayMessageBox(GetActiveWindow(), text, "エラー", MB_OK);
}

void DDDebugErrorBox(const char* text) { ECLogWrite(text); }

void DDPostClose()
{
    if (g_DD.hWnd)
        PostMessageA(g_DD.hWnd, WM_CLOSE, 0, 0);
}
