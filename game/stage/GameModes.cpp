// The game mode and scene-switch globals.
#include "game/stage/GameModes.h"

int g_nGameMode = kGameFree;
int g_nModeRule = 2;
int g_bTestPlay = 0;
int g_bStartedByEditor = 0;
int g_nNextSceneType = 0;
int g_nPrevSceneType = 0;
