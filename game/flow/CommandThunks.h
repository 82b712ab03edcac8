// The thunks that bind the command implementations of kinds 17..36, which take the character and
// the command record, to the handler table and to the item effect table.
#pragma once

#include "game/flow/FlowEngine.h"
#include "game/stage/Hero.h"
#include "game/stage/StageScene.h"

class cEdCommand;

using CommandImpl = void (*)(cCharaBase& chara, const cEdCommand& command);

// A handler-table entry: the implementation with the instance's command.
template <CommandImpl Impl>
void CommandThunk(cCharaBase& chara, cCommandInst& inst)
{
    Impl(chara, *inst.m_pCommand);
}

// An item effect: the implementation on the taker; the effect list goes on (0).
template <CommandImpl Impl>
int ItemEffectThunk(cHero& taker, const cEdCommand& command)
{
    Impl(taker, command);
    return 0;
}

// ステージクリア: the implementation's result becomes the stage's clear request (handler), or ends
// the item's effect list as a clear (item effect).
template <int (*Impl)(cCharaBase&, const cEdCommand&)>
void ClearRequestThunk(cCharaBase& chara, cCommandInst& inst)
{
    g_pStageScene->m_nClearRequest = Impl(chara, *inst.m_pCommand);
}

template <int (*Impl)(cCharaBase&, const cEdCommand&)>
int ItemClearThunk(cHero& taker, const cEdCommand& command)
{
    return Impl(taker, command);
}

// メッセージ: the running flow's message chain (handler), or the stage's item message chain, which
// is 1 after the item's first message (item effect).
template <void (*Impl)(cCharaBase&, const cEdCommand&, int)>
void MessageThunk(cCharaBase& chara, cCommandInst& inst)
{
    const cFlowInst* flow = g_pStageScene->m_pCurFlow;
    Impl(chara, *inst.m_pCommand, flow ? flow->m_bMessageChain : 0);
}

template <void (*Impl)(cCharaBase&, const cEdCommand&, int)>
int ItemMessageThunk(cHero& taker, const cEdCommand& command)
{
    StageScene& scene = *g_pStageScene;
    Impl(taker, command, scene.m_bItemMsgChain);
    scene.m_bItemMsgChain = 1;
    return 0;
}
