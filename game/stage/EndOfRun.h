// The end of a run: the count of extra lives, and the seam through which the end of a run shows
// its blocking sequences.
#pragma once

class StageScene;

// The extra-life announcements a run gets when its total score goes from oldTotal to newTotal:
// one per score step passed (integer steps of `step`). Each adds a life while the stock is below
// 99; at 99 the announcement still plays and the stock stays. 0 with infinite lives, the
// extra-life switch off or a step of 0.
int ExtraLivesToGrant(int oldTotal, int newTotal, int step, int lives, int switchOn);

// The two sub-loops the end of a run starts and waits for: the pause sequence already requested
// in the scene's m_PauseSeq (thPause, PauseLoopProc) and the ranking display (thRanking,
// RankingLoopProc).
enum SubLoopKind { kSubLoopPause = 0, kSubLoopRanking = 1 };

// Starts the sub-loop on its thread for the scene and returns once it has ended (and, for the
// pause loop, once the game window is active again, unless the scene's quit flag is set).
// Without a runner installed the loops run on thPause and thRanking; tests install a recorder.
// Runs on the stage thread (thGame).
using SubLoopRunner = void (*)(StageScene& scene, SubLoopKind kind);
void SetSubLoopRunner(SubLoopRunner runner);
void RunSubLoop(StageScene& scene, SubLoopKind kind);
