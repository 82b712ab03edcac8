// The game's form of the record library and its test-play flow rule.
#include "game/records/GameRecordForm.h"

#include "game/records/GameGlobals.h"
#include "records/DataFile.h"
#include "records/RecordForm.h"

void EnterGameRecordForm()
{
    SetRecordForm(RecordForm::Game);
    SetDataVersion(kDataVersion, 1);
    g_Stage.SetDefaults();
    g_StageLoadBuffer.SetDefaults();
}

void ApplyTestPlayFlowRule(int startedByEditor)
{
    SetDropTestPlayFlows(TestPlayFlowsDropped(startedByEditor, g_System.m_bTestFlowsAlways));
}
