// Doubles of StageScene::HandleReplayKeys, ChooseNextScene and EnterRanking.
#include "tests/support/G09SceneDoubles.h"

#include "game/stage/StageScene.h"

// Two of the scene's methods answer straight from globals, 0 until a test sets them; the third
// only counts its calls.
int g_nDoubleReplayKeys = 0;
int g_nDoubleNextScene = 0;
int g_nDoubleRankingEntries = 0;

int StageScene::HandleReplayKeys()
{
    return g_nDoubleReplayKeys;
}

int StageScene::ChooseNextScene()
{
    return g_nDoubleNextScene;
}

void StageScene::EnterRanking()
{
    ++g_nDoubleRankingEntries;
}
