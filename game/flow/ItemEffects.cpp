// The item effect table and the flow change of an item.
#include "game/flow/ItemEffects.h"

#include "base/ReportLog.h"
#include "game/flow/CodeCommand.h"
#include "game/flow/CommandThunks.h"
#include "game/flow/MessageCommand.h"
#include "game/flow/StageCommands.h"
#include "game/flow/PresentCommands.h"
#include "game/flow/StatusCommands.h"
#include "game/flow/StatusOps.h"
#include "game/stage/Hero.h"
#include "game/stage/StageScene.h"
#include "records/EdCommand.h"

namespace {

// Runs what an item command does to the hero who took the item. RunItemEffect looks up the
// command's kind in ItemEffectTable and hands the entry's result back; the small wrappers here fit
// other calls to the table's signature and give 0. ItemChangeFlows either edits the hero's flows
// at once or queues the command in m_PendingFlowChanges for a later call with direct set.
enum { FLOWS_ADD = 0, FLOWS_REPLACE = 1, FLOWS_DELETE = 2 };

int NoEffect(cHero&, const cEdCommand&)
{
    return 0;
}

int ChangeFlowsEffect(cHero& taker, const cEdCommand& command)
{
    ItemChangeFlows(taker, command, 0);
    return 0;
}

int PlaySoundEffect(cHero& taker, const cEdCommand& command)
{
    ExecPlaySound(command, taker);
    return 0;
}

int PlayBgmEffect(cHero&, const cEdCommand& command)
{
    ExecPlayBgm(command);
    return 0;
}

}  // namespace

int RunItemEffect(cHero& taker, const cEdCommand& command)
{
    const unsigned kind = command.m_cKind;
    // The range test must precede the indexing. An empty entry also gives 0, so the effect list
    // goes on.
    if (kind >= ITEM_EFFECT_KIND_COUNT || !ItemEffectTable[kind])
        return 0;
    return ItemEffectTable[kind](taker, command);
}

void ItemChangeFlows(cHero& taker, const cEdCommand& command, int direct)
{
    if (!direct && !Player.empty() && g_pStageScene && g_pStageScene->m_pCurChara == &Player[0]) {
        taker.m_PendingFlowChanges.push_back(command);
        return;
    }
    // Just the low byte counts: a parameter of 257 selects id 1.
    const uint8_t id = static_cast<uint8_t>(command.m_vParams.At(1) & 0xFF);
    switch (command.m_vParams.At(0)) {
    case FLOWS_ADD:
        taker.InsertFlows(command.m_vFlows, taker.m_Rec.m_bFacingRight, 1, -1);
        break;
    case FLOWS_REPLACE:
        // The deletion runs before the insertion because it is an argument, and its result
        // replaces the -1 that the adding case passes.
        taker.InsertFlows(command.m_vFlows, taker.m_Rec.m_bFacingRight, 1, taker.DeleteFlowsById(id));
        break;
    case FLOWS_DELETE:
        taker.DeleteFlowsById(id);
        break;
    default:
        break;
    }
}

// An entry's position is its kind number, so inserting one in the middle would change what the
// later kinds do.
ItemEffect ItemEffectTable[ITEM_EFFECT_KIND_COUNT] = {
    NoEffect,                               // 0
    ChangeFlowsEffect,                      // 1
    ItemClearThunk<ExecStageClear>,         // 2
    ItemEffectThunk<ExecGameWait>,          // 3
    ItemMessageThunk<ExecMessage>,          // 4
    ItemEffectThunk<ExecWarp>,              // 5
    ItemEffectThunk<ExecSetTarget>,         // 6
    ItemEffectThunk<ApplyStatusOperation>,  // 7 ステータスの操作
    ItemEffectThunk<ExecStatusOp2>,         // 8
    ItemEffectThunk<ExecGetItem>,           // 9
    ItemEffectThunk<ExecChangeGraphic>,     // 10
    ItemEffectThunk<ExecChangeAnimeSet>,    // 11
    ItemEffectThunk<ExecAnime>,             // 12
    ItemEffectThunk<ExecEffect>,            // 13
    ItemEffectThunk<ExecCharaEffect>,       // 14
    ItemEffectThunk<ExecScreenEffect>,      // 15
    ItemEffectThunk<ExecPicture>,           // 16
    ItemEffectThunk<ExecScreenColor>,       // 17
    ItemEffectThunk<ExecChangeBackground>,  // 18
    PlaySoundEffect,                        // 19
    PlayBgmEffect,                          // 20
    CodeItemEffect,                         // 21
};
