// Doubles of the replay keys, the choice of the next scene and the ranking entry, until the unit
// that builds them replaces this file and G09SceneDoubles.cpp.
#pragma once

// What HandleReplayKeys reports (non-zero: the keys acted) and ChooseNextScene gives; how often
// EnterRanking ran. Tests set and clear them.
extern int g_nDoubleReplayKeys;
extern int g_nDoubleNextScene;
extern int g_nDoubleRankingEntries;
