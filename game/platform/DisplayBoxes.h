// Message boxes over the display: the dialog mode that lets GDI windows show over a full-screen
// device, the message box inside it, the library's error boxes and its fatal-error path. They run
// on the thread that shows the box, while no frame is being drawn.
#pragma once

#include "game/platform/WindowsTypes.h"

// Switches a full-screen device so that GDI windows show (1 = done); a window needs nothing.
int DDSetDialogMode(int bOn);
// 1 shown, 0 the dialog mode could not be switched on. The box's own answer is not returned.
int DDMesBox(const char* text, const char* caption, UINT type);

// The error box: caption "エラー", over the full-screen display while it is initialised.
void DDErrorBox(const char* text);
// The debug error box: a line of the error-capture log only, so it stays silent when off.
void DDDebugErrorBox(const char* text);
// Asks the game window to close (the library's fatal-error path); nothing without a window.
void DDPostClose();
