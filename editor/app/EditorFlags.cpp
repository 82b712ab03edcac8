// The editor-wide flags shared by the application shell, the frame, the stage edit window and
// the test-play launcher.
#include "editor/app/EditorFlags.h"

int g_bAppActive = 0;
bool g_bEditorStarted = false;
int g_bRestoreFocus = 0;
int g_nFrontWindow = kFrontStageEdit;
int g_bTestPlayRunning = 0;
uint32_t g_dwTestPlayStart = 0;
