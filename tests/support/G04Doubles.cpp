// Doubles of cCharaBase::CheckKeyConditions and FirstPressedDirection.
#include "tests/support/G04Doubles.h"

#include "game/flow/CharaBase.h"
#include "game/flow/KeyConditions.h"

// Answers key checks and direction queries from two globals that a test can set, whatever flow or
// input history is passed.
int g_nDoubleKeyConditions = 1;
int g_nDoubleFirstDirection = 0;

int cCharaBase::CheckKeyConditions(cFlowInst&)
{
    return g_nDoubleKeyConditions;
}

int FirstPressedDirection(const cCheckedVector<InputHistory>&)
{
    return g_nDoubleFirstDirection;
}
