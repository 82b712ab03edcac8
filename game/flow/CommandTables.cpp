// The command set-up and handler tables, indexed by command kind.
#include "game/flow/CommandTables.h"

#include "game/flow/CodeCommand.h"
#include "game/flow/CommandThunks.h"
#include "game/flow/FlowEngine.h"
#include "game/flow/MessageCommand.h"
#include "game/flow/MoveCommands.h"
#include "game/flow/SpawnPatterns.h"
#include "game/flow/StageCommands.h"
#include "game/flow/PresentCommands.h"
#include "game/flow/StatusCommands.h"
#include "game/flow/Sword.h"

#include "base/ReportLog.h"
#include "records/EdCommand.h"

namespace {

// Kinds 0 (none) and 1 (ウエイト) only last their duration.
void NoCommand(cCharaBase&, cCommandInst&) {}

// Hand-written because ExecPlaySound takes the record first and the character second, which does
// not fit the CommandImpl signature that CommandThunk binds.
void PlaySoundCommand(cCharaBase& chara, cCommandInst& inst)
{
    ExecPlaySound(*inst.m_pCommand, chara);
}

// The music belongs to no character, so the first parameter is accepted only to match
// CommandHandler and then dropped.
void PlayBgmCommand(cCharaBase&, cCommandInst& inst)
{
    ExecPlayBgm(*inst.m_pCommand);
}

} // namespace

void UnknownCommandKind(cCharaBase&, cCommandInst& inst)
{
    // The logged number is the raw kind from the record, or −1 when the instance carries no
    // record.
    ReportLogPrintf("command kind %d has no handler", inst.m_pCommand ? inst.m_pCommand->m_cKind : -1);
    inst.m_nRemain = 0;
}

// The instance must have its command record set, since the kind is read from it before a handler
// is chosen.
void DispatchCommand(cCharaBase& chara, cCommandInst& inst)
{
    // Unsigned, so that a single comparison rejects both ends of the range: a kind of −1 wraps to
    // 4294967295 and fails the test just as 37 does.
    const unsigned kind = inst.m_pCommand->m_cKind;
    // A null entry inside the table is treated like a kind outside it, so a gap ends in the report
    // log and not in a call through null.
    CommandHandler handler = kind < COMMAND_KIND_COUNT ? CommandHandlerTable[kind] : nullptr;
    (handler ? handler : UnknownCommandKind)(chara, inst);
}

// Only the first eleven entries are written out; the language fills the rest with null, which
// stands for no set-up. Kinds 3 and 7 share one set-up although their handlers differ.
CommandSetup CommandSetupTable[COMMAND_KIND_COUNT] = {
    nullptr,         nullptr,         SetupLinearMove,    SetupDirectionMove, SetupCircleMove, SetupChargeMove,
    SetupHomingMove, SetupDirectionMove, nullptr,         nullptr,            SetupJump,
};

// Position alone ties a handler to its kind, so an entry added or dropped in the middle shifts all
// later kinds. Too few entries still compile: the tail becomes null and DispatchCommand reports
// those kinds.
CommandHandler CommandHandlerTable[COMMAND_KIND_COUNT] = {
    NoCommand,       NoCommand,       ExecLinearMove,  ExecGroundTurnMove, ExecCircleMove,  ExecChargeMove,
    ExecHomingMove,  ExecAvoidScreenEdgeMove, ExecDisableMove, ExecTurn,  ExecJump,        ExecShot,
    ExecSword,       ExecSummonBlock, ExecSummonChara, ExecSummonItem,
    ExecFlowOp,                            // 16 フローの操作
    ClearRequestThunk<ExecStageClear>,     // 17 ステージクリア
    CommandThunk<ExecGameWait>,            // 18
    MessageThunk<ExecMessage>,             // 19
    CommandThunk<ExecWarp>,                // 20
    CommandThunk<ExecSetTarget>,           // 21
    ExecStatusOp,                          // 22 ステータスの操作
    CommandThunk<ExecStatusOp2>,           // 23
    CommandThunk<ExecGetItem>,             // 24
    CommandThunk<ExecChangeGraphic>,       // 25
    CommandThunk<ExecChangeAnimeSet>,      // 26
    CommandThunk<ExecAnime>,               // 27
    CommandThunk<ExecEffect>,              // 28
    CommandThunk<ExecCharaEffect>,         // 29
    CommandThunk<ExecScreenEffect>,        // 30
    CommandThunk<ExecPicture>,             // 31
    CommandThunk<ExecScreenColor>,         // 32
    CommandThunk<ExecChangeBackground>,    // 33
    PlaySoundCommand,                      // 34
    PlayBgmCommand,                        // 35
    ExecCodeCommand,                       // 36
};
