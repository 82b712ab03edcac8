// Ending a window subclass as its window goes: the one step that every subclass procedure of the
// common library takes at the window's last message.
#pragma once

#include <windows.h>

#include <initializer_list>

// Puts back the window procedure `old` that the subclass replaced and removes the window
// properties the subclass kept on the window, so that nothing of it outlives the window. A
// subclass set with the A functions is ended with them: the window stays as ANSI as it was.
void EndSubclass(HWND hwnd, WNDPROC old, std::initializer_list<const char*> properties);
