// Doubles of CheckAppearConditions and StageScene::CheckFlowConditions.
#include "tests/support/G06Doubles.h"

#include "game/stage/AppearConditions.h"
#include "game/stage/StageScene.h"

// Answers both condition tests from globals that a test may set; untouched, each gives 1, since a
// null function pointer counts as conditions held.
int g_nDoubleAppear = 1;
int (*g_pfnDoubleFlowConditions)(cFlowInst& flow, cCharaBase& subject) = nullptr;

int CheckAppearConditions(cEdBlock&)
{
    return g_nDoubleAppear;
}

int StageScene::CheckFlowConditions(cFlowInst& flow, cCharaBase& subject)
{
    return g_pfnDoubleFlowConditions ? g_pfnDoubleFlowConditions(flow, subject) : 1;
}
