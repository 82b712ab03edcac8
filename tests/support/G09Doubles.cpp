// Double of StageScene::FinishRun: it counts the calls.
#include "tests/support/G09Doubles.h"

#include "game/stage/StageScene.h"

int g_nDoubleFinishRuns = 0;

void StageScene::FinishRun()
{
    ++g_nDoubleFinishRuns;
}
