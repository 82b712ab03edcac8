// The command set-up and handler tables, indexed by command kind.
#include "game/flow/CommandTables.h"

#include "game/flow/CodeCommand.h"
#include "game/flow/CommandThunks.h"
#include "game/flow/FlowEngine.h"
#include "game/flow/MessageCommand.h"
#include "game/flow/MoveCommands.h"
#include "game/flow/SpawnPatterns.h"
#include "game/flow/StageCommands.h"
#include "game/flow/Sword.h"

#include "base/ReportLog.h"
#include "records/EdCommand.h"

namespace {

// Kinds 0 (none) and 1 (ウエイト) only last their duration.
void NoCommand(cCharaBase&, cCommandInst&) {}

} // namespace

void UnfilledCommand(cCharaBase&, cCommandInst& inst)
{
    ReportLogPrintf("command kind %d has no handler", inst.m_pCommand ? inst.m_pCommand->m_cKind : -1);
    inst.m_nRemain = 0;
}

void DispatchCommand(cCharaBase& chara, cCommandInst& inst)
{
    const unsigned kind = inst.m_pCommand->m_cKind;
    CommandHandler handler = kind < COMMAND_KIND_COUNT ? CommandHandlerTable[kind] : nullptr;
    (handler ? handler : UnfilledCommand)(chara, inst);
}

CommandSetup CommandSetupTable[COMMAND_KIND_COUNT] = {
    nullptr,         nullptr,         SetupLinearMove,    SetupDirectionMove, SetupCircleMove, SetupChargeMove,
    SetupHomingMove, SetupDirectionMove, nullptr,         nullptr,            SetupJump,
};

CommandHandler CommandHandlerTable[COMMAND_KIND_COUNT] = {
    NoCommand,       NoCommand,       ExecLinearMove,  ExecGroundTurnMove, ExecCircleMove,  ExecChargeMove,
    ExecHomingMove,  ExecAvoidScreenEdgeMove, ExecDisableMove, ExecTurn,  ExecJump,        ExecShot,
    ExecSword,       ExecSummonBlock, ExecSummonChara, ExecSummonItem, ExecFlowOp,
    ClearRequestThunk<ExecStageClear>, CommandThunk<ExecGameWait>, MessageThunk<ExecMessage>,
    CommandThunk<ExecWarp>, CommandThunk<ExecSetTarget>, UnfilledCommand, UnfilledCommand,
    UnfilledCommand, UnfilledCommand, UnfilledCommand, UnfilledCommand, UnfilledCommand, UnfilledCommand,
    UnfilledCommand, UnfilledCommand, UnfilledCommand, UnfilledCommand, UnfilledCommand, UnfilledCommand,
    ExecCodeCommand,
};
