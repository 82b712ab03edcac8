// Message boxes over the display, the library's error boxes and its fatal-error path.
#include "game/platform/DisplayBoxes.h"

#include "base/ReportLog.h"
#include "game/platform/DisplayHooks.h"
#include "game/platform/SurfaceBackEnd.h"

// Wraps a message box in the back end's dialog mode, which a window skips, and picks the box's
// owner by whether a full-screen display is initialised.
int DDSetDialogMode(int bOn)
{
    if (g_DD.nWindowMode == 1)
        return 1;
    return SurfaceBackEnd().SetDialogMode(bOn);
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

void DDErrorBox(const char* text)
{
    // After DDRelease bInitialised is 0, so the box avoids both the dialog mode and the cleared
    // hWnd and takes the active window as owner.
    if (g_DD.bInitialised && g_DD.nWindowMode == 0) {
        DDMesBox(text, "エラー", MB_OK);
        return;
    }
    ShowDisplayMessageBox(ActiveDisplayWindow(), text, "エラー", MB_OK);
}

void DDDebugErrorBox(const char* text) { ECLogWrite(text); }

void DDPostClose()
{
    if (g_DD.hWnd)
        PostCloseToWindow(g_DD.hWnd);
}
