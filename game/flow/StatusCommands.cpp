// The status and item commands: the state switches of ステータスの操作2 and the taking of an item.
#include "game/flow/StatusCommands.h"

#include "game/flow/FlowEngine.h"
#include "game/flow/StatusOps.h"
#include "game/records/GameGlobals.h"
#include "game/stage/Hero.h"
#include "game/stage/StageScene.h"
#include "records/EdCommand.h"

#include <cstdint>

namespace {

// Switches single states of a character or of the running stage, and lets the hero take an item
// from a palette. ExecStatusOp2 settles the subject first and then hands state and value to the
// character or the system switch, while ExecStatusOp passes its command on to the general status
// operations. Character changes go into the character's own record and, where the running game
// keeps a second value, into that as well. The stage scene collects the results that others act
// on: the HP check and the clear request.
enum { PALETTE_COMMON = 0, PALETTE_STAGE = 1 };
enum { CONTROL_PLAYER = 0, CONTROL_COMPUTER = 1 };

void Vanish(cCharaBase& subject)
{
    if (subject.m_nControl == CONTROL_PLAYER)
        subject.m_nHp = 0;
    else if (subject.m_nControl == CONTROL_COMPUTER)
        subject.m_bRemoved = 1;
    else
        return;
    if (&subject != g_pStageScene->m_pCurChara)
        g_pStageScene->m_bHpCheck = 1;
}

void SetGiant(cCharaBase& subject, int factor)
{
    // The old scale has to be fetched while the record still holds the old factor, so the record
    // is written only afterwards.
    subject.SetSizeScale(factor, subject.GiantScale());
    subject.m_Rec.m_cGiant = static_cast<uint8_t>(factor);
    if (subject.m_nControl == CONTROL_PLAYER)
        Player.At(0).RebuildHitBoxViews();
}

void SwitchCharaState(cCharaBase& subject, int state, int value)
{
    cEdChara& rec = subject.m_Rec;
    switch (state) {
    case STATE_VANISH: Vanish(subject); break;
    case STATE_TRANSPARENT: rec.m_bTransparent = static_cast<uint8_t>(value); break;
    case STATE_FIXED_FACING: rec.m_bFixedDirection = static_cast<uint8_t>(value); break;
    case STATE_FLYING:
        if (subject.m_nControl == CONTROL_PLAYER)
            Player.At(0).SetFlyMode(value, 1);
        break;
    case STATE_INVINCIBLE: rec.m_cInvincible = static_cast<uint8_t>(value); break;
    case STATE_GIANT: SetGiant(subject, value); break;
    case STATE_SCROLL_SYNC:
        // The setting lives in the record and in the running character; both are written so that
        // they agree.
        rec.m_bAutoScrollSync = static_cast<uint8_t>(value);
        subject.m_bScrollSync = value;
        break;
    default: break;
    }
}

void SwitchSystemState(int state, int value)
{
    StageScene& scene = *g_pStageScene;
    cEdStage& stage = g_StageLoadBuffer;
    if (state == STATE_SCROLL_X) {
        stage.m_nScrollTypeX = value;
        // The stored type and the running scroll change together, and the speed comes from the
        // same stage record, so an earlier change of that speed is kept.
        scene.m_ScrollX.SetSpeed(value, stage.m_nAutoScrollX);
    } else if (state == STATE_SCROLL_Y) {
        stage.m_nScrollTypeY = value;
        scene.m_ScrollY.SetSpeed(value, stage.m_nAutoScrollY);
    }
}

} // namespace

void ExecStatusOp(cCharaBase& chara, cCommandInst& inst)
{
    ApplyStatusOperation(chara, *inst.m_pCommand);
}

void ExecStatusOp2(cCharaBase& chara, const cEdCommand& command)
{
    const int subject = command.m_vParams.At(0), state = command.m_vParams.At(1), value = command.m_vParams.At(2);
    if (subject == STATE_SUBJECT_SYSTEM) {
        SwitchSystemState(state, value);
        return;
    }
    // A missing target and an unknown subject both end as null and are dropped by the one test
    // below.
    cCharaBase* target = subject == STATE_SUBJECT_SELF ? &chara : subject == STATE_SUBJECT_TARGET ? chara.m_pTarget : nullptr;
    if (target)
        SwitchCharaState(*target, state, value);
}

void ExecGetItem(cCharaBase&, const cEdCommand& command)
{
    const int palette = command.m_vParams.At(0), number = command.m_vParams.At(1);
    cCheckedVector<cEdItem>* items = palette == PALETTE_COMMON  ? &g_CommonPalette.m_vItemPalette
                                     : palette == PALETTE_STAGE ? &g_StageLoadBuffer.m_vItemPalette
                                                                : nullptr;
    if (!items)
        return;
    // Only the item's command list is handed over; the palette entry is not removed.
    const int result = Player.At(0).TakeItem(items->At(number).m_vCommands);
    if (result != 0)
        g_pStageScene->m_nClearRequest = result;
}
