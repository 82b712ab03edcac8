// The editor's process shell: the entry, the start-up that loads the project and makes the two
// top-level windows, the message loop with its idle step, and the shutdown.
#pragma once

#include <windows.h>

class cPropSheet;
class WND_CLASS;

// The single-instance mutex and the report log of the editor.
extern const char* const kEditorMutexName;
extern const char* const kEditorReportLog;

// The whole run: log, single instance, frame class, start-up, loop, shutdown. The command line
// and the show mode are not used. 0 when the editor could not start (or runs already), else
// the exit code of WM_QUIT.
int EditorWinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showMode);
// Registers the frame's window class (icon 103 of instance); false when it cannot.
bool RegisterEditorFrameClass(HINSTANCE instance);
// Loads the project in the current folder and creates the frame and the stage edit window.
// False, with nothing shown, when the user declines the default data or the project cannot be
// loaded (after its message); the last stage is then forgotten so that the next start does not
// open it again.
bool EditorStartup();
// One step of the loop while the editor is active and its queue empty: waits, then the idle
// work of the registered windows and the palette windows. Always 1.
int EditorIdle();
// The slot of the open database window (null while none is open); the window manager empties
// it when the user closes the window.
extern cPropSheet* g_lpDatabaseWindow;
// One preview step of the database window, installed by the window's unit; the idle step calls
// it with advance 1 while a database window is open.
using DatabaseWindowTickFn = void (*)(cPropSheet& window, int advance);
void SetDatabaseWindowTick(DatabaseWindowTickFn tick);
// The world map window while it exists (null otherwise), installed by the window's unit; the idle
// step gives it the focus back when it is the working window.
using WorldMapWindowFn = WND_CLASS* (*)();
void SetWorldMapWindowSource(WorldMapWindowFn source);
// While the open database window shows page 0 or 1 (the animation previews), the idle step paces
// itself to 60 steps a second instead of waiting for the next message.
bool IdlePreviewRunning();
// Restores the timer, keeps the last stage (after a successful start) and the common variable
// names, and stops the sound players and the keyboard hook.
void EditorShutdown();
