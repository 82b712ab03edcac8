// Doubles of the end of a run (StageScene::FinishRun counts its calls) and of the ranking screen.
#include "tests/support/G09Doubles.h"

#include "game/records/Ranking.h"
#include "game/stage/StageScene.h"

int g_nDoubleFinishRuns = 0;
RankingDrawCall g_DoubleRankingDraws;

void StageScene::FinishRun()
{
    ++g_nDoubleFinishRuns;
}

// Double of DrawRankingTable: it notes the call.
void DrawRankingTable(cRanking&, DDSURFACEDATA*, int x, int y, int column, int markRow)
{
    ++g_DoubleRankingDraws.nCount;
    g_DoubleRankingDraws.nX = x;
    g_DoubleRankingDraws.nY = y;
    g_DoubleRankingDraws.nColumn = column;
    g_DoubleRankingDraws.nMarkRow = markRow;
}
