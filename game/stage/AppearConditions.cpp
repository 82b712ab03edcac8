// The condition evaluator and the appearance tests of blocks, characters, items and flows.
#include "game/stage/AppearConditions.h"

#include "game/flow/CharaObject.h"
#include "game/flow/FlowConditions.h"
#include "game/flow/FlowEngine.h"
#include "game/flow/ItemObject.h"
#include "game/flow/StatusOps.h"
#include "game/records/GameGlobals.h"
#include "game/stage/Hero.h"
#include "game/stage/StageScene.h"
#include "records/CondNames.h"
#include "records/EdBlock.h"
#include "records/EdCond.h"

// The kind selects where the left-hand value comes from. Common and stage variables are the same
// for every subject; the other kinds ask the subject passed in, so the same condition can give
// different results for different characters.
int EvalCondition(const cEdCond& condition, cCharaBase& subject)
{
    switch (condition.m_cKind) {
    case COND_COMMON_VAR:
        return CompareByOp(g_PlayState.m_vCommonVars.At(condition.m_sVarIndex), condition.m_nValue, condition.m_cOp);
    case COND_STAGE_VAR:
        return CompareByOp(g_pStageScene->m_StageVars.At(condition.m_sVarIndex), condition.m_nValue, condition.m_cOp);
    case COND_CHARA_VAR:
        return CompareByOp(subject.m_Vars.At(condition.m_sVarIndex), condition.m_nValue, condition.m_cOp);
    case COND_STATUS: return CheckStatusCondition(condition, subject) ? 1 : 0;
    case COND_STATE_FLAG: return subject.CheckStateCondition(condition);
    case COND_FLAG: return subject.CheckFlagCondition(condition);
    case COND_DISTANCE: return subject.CheckDistanceCondition(condition);
    // An unknown kind counts as not met.
    default: return 0;
    }
}

// A block keeps its latch in its own record, next to the conditions, and conditions about a
// character are tested on Player[0].
int CheckAppearConditions(cEdBlock& block)
{
    return CheckLatchedConditions(block.m_vConds, block.m_cCondCombine, block.m_bCondLatch, block.m_bAppearLatched,
                                  Player[0]);
}

// The conditions come from the record but the latch belongs to the running object, so the record
// is only read. The character is its own subject: its variables and flags decide.
int StageScene::CheckCharaAppear(cCharaObject& chara)
{
    const cEdChara& rec = chara.m_Rec;
    return CheckLatchedConditions(rec.m_vConds, rec.m_cCondCombine, rec.m_bCondLatch, chara.m_bAppearLatched, chara);
}

// An item is no subject itself, so its conditions are tested on Player[0], while the latch is kept
// in the item object.
int StageScene::CheckItemAppear(cItemObject& item)
{
    const cEdItem& rec = item.m_Rec;
    return CheckLatchedConditions(rec.m_vConds, rec.m_cCondCombine, rec.m_bCondLatch, item.m_bAppearLatched,
                                  Player[0]);
}

// The caller chooses the subject. m_pFlow must point to a record here, as it is dereferenced
// without a test. The latch lies in the instance, so two instances of one record latch separately.
int StageScene::CheckFlowConditions(cFlowInst& flow, cCharaBase& subject)
{
    const cEdFlow& rec = *flow.m_pFlow;
    return CheckLatchedConditions(rec.m_vConds, rec.m_cCondCombine, rec.m_bCondLatch, flow.m_bCondLatch, subject);
}
