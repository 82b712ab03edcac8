// Seams of the surface library toward the window system (message box, pacing, closing).
#include "game/platform/DisplayHooks.h"

namespace {

#ifdef _WIN32
// Sends message boxes and the frame-due test through replaceable function pointers that start at
// their defaults, and asks the window system directly for the active window and for closing.
int DefaultMessageBox(HWND hOwner, const char* text, const char* caption, UINT type)
{
    return MessageBoxA(hOwner, text, caption, type);
}
#else
int DefaultMessageBox(HWND, const char*, const char*, UINT) { return IDOK; }
#endif

bool AlwaysDue(int, int, int) { return true; }

DisplayMessageBoxFn g_pfnMessageBox = DefaultMessageBox;
FrameDueFn g_pfnFrameDue = AlwaysDue;

} // namespace

void SetDisplayMessageBox(DisplayMessageBoxFn fn) { g_pfnMessageBox = fn ? fn : DefaultMessageBox; }

int ShowDisplayMessageBox(HWND hOwner, const char* text, const char* caption, UINT type)
{
    return g_pfnMessageBox(hOwner, text, caption, type);
}

#ifdef _WIN32
HWND ActiveDisplayWindow() { return GetActiveWindow(); }
// Posted, not sent: the call returns at once, and the window handles WM_CLOSE when its own thread
// next takes messages.
void PostCloseToWindow(HWND hWnd) { PostMessageA(hWnd, WM_CLOSE, 0, 0); }
#else
HWND ActiveDisplayWindow() { return nullptr; }
void PostCloseToWindow(HWND) {}
#endif

// Null brings AlwaysDue back, so IsFrameDue has a function to call at any time.
void SetFrameDueTest(FrameDueFn fn) { g_pfnFrameDue = fn ? fn : AlwaysDue; }

bool IsFrameDue(int nRate, int a, int b) { return g_pfnFrameDue(nRate, a, b); }
