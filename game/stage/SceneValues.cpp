// The run values shared by the scenes, zero at program start.
#include "game/stage/SceneValues.h"

int32_t g_nSceneRequest = 0;
int32_t g_nNextScene = 0;
int32_t g_nPrevScene = 0;
int32_t g_nGameMode = 0;
int32_t g_nRuleMode = 0;
int32_t g_nStageSelectRow = 0;
int32_t g_nStageSelectTop = 0;
int32_t g_bRankingOn = 0;
int32_t g_nFadeFrames = 0;
int32_t g_bTestPlay = 0;
int32_t g_bStartedByEditor = 0;

std::atomic<int32_t> g_bRequestDone{0};
std::atomic<int32_t> g_bRequestResult{0};
std::atomic<int32_t> g_bNameEntryDone{0};
