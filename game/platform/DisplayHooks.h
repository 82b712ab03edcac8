// Seams of the surface library toward the window system, so that tests can run it headless:
// the message box, the display driver's interface version and the frame pacing test.
#pragma once

#include <windows.h>

// Shows a message box; the default is MessageBoxA. Tests install a function that answers.
using DisplayMessageBoxFn = int (*)(HWND hOwner, const char* text, const char* caption, UINT type);
void SetDisplayMessageBox(DisplayMessageBoxFn fn); // null restores the default
int ShowDisplayMessageBox(HWND hOwner, const char* text, const char* caption, UINT type);

// The display driver's DirectX interface version; the default asks the diagnostics provider.
using DisplayDDIVersionFn = int (*)();
void SetDisplayDDIVersion(DisplayDDIVersionFn fn); // null restores the default
int QueryDisplayDDIVersion();

// The frame-due test DDPresent waits on when vertical sync is off, given the frame code's
// rate and two pacing values. Until the frame clock installs one, every frame is due.
using FrameDueFn = bool (*)(int nRate, int a, int b);
void SetFrameDueTest(FrameDueFn fn);
bool IsFrameDue(int nRate, int a, int b);

// The error box: caption "エラー", over the full-screen display while it is initialised.
void DDErrorBox(const char* text);
// The debug error box: a line of the error-capture log only, so it stays silent when off.
void DDDebugErrorBox(const char* text);
// Asks the game window to close (the library's fatal-error path).
void DDPostClose();
