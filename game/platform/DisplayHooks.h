// Seams of the surface library toward the window system, so that tests can run it headless:
// the message box, the frame pacing test and the closing of the game window.
#pragma once

#include "game/platform/WindowsTypes.h"

// Shows a message box; the default is MessageBoxA (on the host, where no window system is,
// the default answers IDOK at once). Tests install a function that answers.
using DisplayMessageBoxFn = int (*)(HWND hOwner, const char* text, const char* caption, UINT type);
void SetDisplayMessageBox(DisplayMessageBoxFn fn); // null restores the default
int ShowDisplayMessageBox(HWND hOwner, const char* text, const char* caption, UINT type);

// The window that owns a box shown without the display's own window (the active window).
HWND ActiveDisplayWindow();
// Posts WM_CLOSE to a window (nothing on the host).
void PostCloseToWindow(HWND hWnd);

// The frame-due test DDPresent waits on when vertical sync is off, given the frame code's
// rate and two pacing values. Until the frame clock installs one, every frame is due.
using FrameDueFn = bool (*)(int nRate, int a, int b);
void SetFrameDueTest(FrameDueFn fn);
bool IsFrameDue(int nRate, int a, int b);
