// How the program plays: the game mode, the rule row that applies to it, test play and the
// scene switch. Written by the scene manager and the scenes on the frame-loop thread.
#pragma once

enum GameMode : int { kGameStoryNew, kGameStoryContinue, kGameChallenge, kGameFree, kGameReplay };

extern int g_nGameMode;         // GameMode
extern int g_nModeRule;         // the System's per-mode rules: 0 story, 1 challenge, 2 free, 3 replay
extern int g_bTestPlay;         // the program plays the stage named on its command line
extern int g_bStartedByEditor;  // the editor started the program
extern int g_nNextSceneType;    // the scene to switch to
extern int g_nPrevSceneType;    // the scene that ran before (every scene stores its own type on exit)
