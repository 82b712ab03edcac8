// A stand-in for the end of a run and the replay keys until they are built: the program links and
// plays a stage; a clear leads back to the title, no replay is saved and no ranking entered.
// Remove this file (and its line in game/app/CMakeLists.txt) when the stage library has them.
#include "game/stage/SceneValues.h"
#include "game/stage/StageScene.h"

void StageScene::FinishRun()
{
}

int StageScene::HandleReplayKeys()
{
    return 0;
}

int StageScene::ChooseNextScene()
{
    return kSceneTitle;
}

void StageScene::EnterRanking()
{
}
