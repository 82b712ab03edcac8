// The stage's sub-loops: the pause loop that runs a pause sequence on thPause and the ranking
// loop on thRanking, the start of either from the game thread, and the frame services they use.
#pragma once

#include "base/CheckedVector.h"
#include "common/Thread.h"

#include <cstdint>

class cInput;
class StageScene;

// What a sub-loop needs of the game program around it. The program installs its frame pacing,
// surface restoring, input reading, replay keys and presentation; tests install doubles. A null
// entry (or no table) gives the headless default noted beside it.
struct SubLoopServices {
    int (*isAppActive)();                                // 1 (always active)
    void (*waitFrame)();                                 // no pacing
    int (*restoreLostSurfaces)();                        // 1 (nothing lost)
    void (*readInput)(cCheckedVector<cInput>& input);    // the keys stay as they are
    int (*handleReplayKeys)();                           // 0 (F1 / F2 did nothing)
    void (*presentFrame)();                              // nothing shown
    std::uint32_t (*now)();                              // the multimedia timer (ms)
};
// Not owned; the table must outlive every sub-loop. Null restores the defaults.
void SetSubLoopServices(const SubLoopServices* services);
// The installed activity test of the game window (1 without one).
int IsSubLoopAppActive();

// The procedure of thPause (lpArg: the stage scene, unused; g_pStageScene is read). Runs
// g_pStageScene's m_PauseSeq frame by frame on a private copy of the input until the sequence
// ends (1) or WM_QUIT arrives (1); 0 at once when the scene's quit flag was already set. While
// the quit flag is set nothing is drawn, and the loop posts WM_QUIT to itself 2000 ms later.
unsigned __stdcall PauseLoopProc(void* lpArg);
// The procedure of thRanking: the ranking display of the run until button 1 or WM_QUIT. Always 1.
unsigned __stdcall RankingLoopProc(void* lpArg);

// From the game thread: starts `thread` on `procedure` with the scene, with postStart posts WM_APP
// until the new thread's queue takes it, and waits until the procedure has ended. 0, with a
// report-log line and nothing waited for, when the thread cannot be started or its queue never
// takes the post (the thread is then stopped by cThread::Exit, and the game asked to close when it
// does not end); the caller goes on as if the sequence had ended.
int RunSubLoop(cThread& thread, cThread::Procedure procedure, StageScene* scene, int postStart);
