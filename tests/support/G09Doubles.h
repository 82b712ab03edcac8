// Doubles of the end of a run and of the ranking screen, until the unit that builds them replaces
// this file.
#pragma once

// How often StageScene::FinishRun was called; tests clear it.
extern int g_nDoubleFinishRuns;
// The calls of DrawRankingTable: how many, and the column and position of the last; tests clear it.
struct RankingDrawCall {
    int nCount = 0;
    int nX = 0, nY = 0, nColumn = 0, nMarkRow = 0;
};
extern RankingDrawCall g_DoubleRankingDraws;
