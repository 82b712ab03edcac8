// The game's process shell: the entry point, the frame-loop thread and the message loop.
#pragma once

#include <windows.h>

extern const char* const kGameMutexName;
extern const char* const kGameReportLog;

// The whole run of game.exe: the report log, the single instance, the window, InitGame, the
// frame-loop thread and the message loop, then UnInitGame. Gives the process exit code: 0 on
// every early failure, else the WM_QUIT code.
int GameWinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);

// The procedure of thGame: one scene-manager step per turn while the game is the active
// application; WM_QUIT ends it, and a failed step closes the game.
unsigned __stdcall GameLoop(void* argument);
