// Doubles of the stage scene's state machine, until the unit that builds it replaces this file.
#include "game/stage/StageScene.h"

int StageScene::Run()
{
    return 1;
}

int StageScene::Init()
{
    return 1;
}

int StageScene::FadeIn()
{
    return 1;
}

int StageScene::Exit()
{
    return 1;
}
