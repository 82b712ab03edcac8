// A stand-in for the stage scene's state machine until the stage play is built: the program links
// and runs every path up to the start of a stage. The stage file has been read when this scene
// starts; it notes that in the report log and ends the stage at once: a stage named at start-up
// closes the game, as a finished test play does; any other run goes back to the title.
#include "base/ReportLog.h"
#include "common/WndClass.h"
#include "game/records/GameGlobals.h"
#include "game/stage/SceneValues.h"
#include "game/stage/StageScene.h"

int StageScene::Run()
{
    if (m_nState == -1)
        Init();
    return 1;
}

int StageScene::Init()
{
    m_nState = 0;
    ReportLogPrintf("StageScene : not built (%s)", g_StageLoadBuffer.m_strPath.c_str());
    if (g_bTestPlay) {
        PostMessageA(g_hMainWnd, WM_CLOSE, 0, 0);
        return 1;
    }
    g_nPrevScene = kSceneStage;
    g_nSceneRequest = kSceneTitle;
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
