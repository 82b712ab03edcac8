// The editor-wide flags shared by the application shell, the frame, the stage edit window and
// the test-play launcher.
#pragma once

#include <cstdint>

// All of them belong to the UI thread.
extern int g_bAppActive;           // 1 while the editor is the active application; the idle work runs only then
extern bool g_bEditorStarted;      // set as the last step of a successful start-up
extern int g_bRestoreFocus;        // the frame was restored: the idle step gives the focus back
extern int g_nFrontWindow;         // the working window: kFrontStageEdit or kFrontWorldMap
extern int g_bTestPlayRunning;     // a test play was started and has not sent its end notice
extern uint32_t g_dwTestPlayStart; // timeGetTime of the last test-play start, ms

enum { kFrontStageEdit = 0, kFrontWorldMap = 1 };
