// cCharaBase: immunity after a hit, damage by a body or a shot, and the death of a character.
#include "game/flow/CharaBase.h"

#include "game/flow/CharaList.h"
#include "game/flow/EffectObj.h"
#include "game/flow/ShotObject.h"
#include "game/records/GameGlobals.h"
#include "game/stage/Hero.h"
#include "game/stage/StageScene.h"
#include "game/stage/StageTiming.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

// Turns body and shot hits into HP changes, effects, impacts and flow starts, keeps the timed
// immunity after a hit, and carries out a death. The two damage methods report ChangeHp's result
// but do not themselves call the immunity setters or KillChara. TickHitImmunity counts down both
// the general counter and the entries per attacker, which IsImmuneTo consults. Guard times come
// from g_StageLoadBuffer, while hit effects are added to g_pStageScene.
constexpr int64_t kMaxDamage = 999999;
constexpr int64_t kMaxScore = 999999;

// A time in 1/60 s as update passes; a damaged setting cannot overflow the counter.
int GuardPasses(int32_t frames)
{
    // With a PassCount() of 2, a setting of 30 frames gives 60 passes.
    const int64_t passes = static_cast<int64_t>(PassCount()) * frames;
    return static_cast<int>(std::clamp<int64_t>(passes, INT_MIN, INT_MAX));
}

int GeneralGuard(const cCharaBase& chara)
{
    const cEdStage& stage = g_StageLoadBuffer;
    return GuardPasses(chara.m_nControl == 0 ? stage.m_nHeroDamageGuard : stage.m_nEnemyDamageGuard);
}

int SameAttackerGuard(const cCharaBase& chara)
{
    const cEdStage& stage = g_StageLoadBuffer;
    return GuardPasses(chara.m_nControl == 0 ? stage.m_nHeroSameCharaGuard : stage.m_nEnemySameCharaGuard);
}

// The HP change of a hit of that power: a positive power less the defence, within 0..999999;
// any other power as it is (a negative one heals). Reckoned in 64 bits, so that no record value
// overflows, and cut to what an int holds.
int HpChangeOf(int32_t power, int32_t defence)
{
    // Power 50 against defence 20 gives -30, power 10 against 20 gives 0, and power -15 gives +15
    // whatever the defence.
    const int64_t damage = power > 0 ? std::clamp<int64_t>(int64_t{power} - defence, 0, kMaxDamage) : power;
    return static_cast<int>(std::clamp<int64_t>(-damage, INT_MIN, INT_MAX));
}

}  // namespace

void cCharaBase::StartDamageImmunity()
{
    m_nInvincibleFrames = GeneralGuard(*this);
}

void cCharaBase::SetHitImmunity(int attackerId)
{
    StartDamageImmunity();
    // An existing entry for the same attacker is not replaced; each counts down alone, so the
    // longest decides.
    m_Immunities.push_back({attackerId, SameAttackerGuard(*this)});
}

void cCharaBase::TickHitImmunity()
{
    m_nInvincibleFrames = std::max(m_nInvincibleFrames - 1, 0);
    for (auto it = m_Immunities.begin(); it != m_Immunities.end();) {
        // An entry with one pass left goes in this call. erase returns the next entry, so the
        // iterator advances only in the other branch.
        if (--it->m_nPasses <= 0)
            it = m_Immunities.erase(it);
        else
            ++it;
    }
}

int cCharaBase::IsImmuneTo(int attackerId) const
{
    if (HasDamageImmunity())
        return 1;
    return std::any_of(m_Immunities.begin(), m_Immunities.end(),
                       [attackerId](const cImmunity& entry) { return entry.m_nAttackerId == attackerId; })
               ? 1
               : 0;
}

int cCharaBase::DamageByChara(const cCharaBase& attacker)
{
    const cEdChara& rec = attacker.m_Rec;
    // The result is kept until the end, so the effect, impact and flows below still run when the
    // HP has reached 0.
    const int dead = ChangeHp(HpChangeOf(rec.m_nTacklePower, m_Rec.m_nDefence), 0, 1);
    if (rec.m_sTackleEffect != 0) {
        const auto scale = static_cast<signed char>(attacker.GiantScale());
        g_pStageScene->m_EffectObjs.push_back(cEffectObj(rec.m_sTackleEffect, m_BodyHit, attacker.m_BodyHit, scale));
    }
    ImpactFromChara(attacker);
    // Tests the raw power, so a hit fully absorbed by the defence, or a healing one, starts these
    // flows too.
    if (rec.m_nTacklePower != 0)
        StartFlowsByTrigger(TRIGGER_DAMAGED);
    if (rec.m_cTackleImpact != 0)
        StartFlowsByTrigger(TRIGGER_IMPACTED);
    return dead;
}

int cCharaBase::DamageByShot(const cShotObject& shot)
{
    const cEdShot& rec = shot.m_Shot;
    const int dead = ChangeHp(HpChangeOf(rec.m_nPower, m_Rec.m_nDefence), 0, 1);
    if (rec.m_sEffect != 0) {
        const auto scale = static_cast<signed char>(rec.m_cGiant);
        g_pStageScene->m_EffectObjs.push_back(cEffectObj(rec.m_sEffect, m_ShotHit, shot.m_Hit, scale));
    }
    ImpactFromShot(shot);
    if (rec.m_nPower != 0)
        StartFlowsByTrigger(TRIGGER_DAMAGED);
    if (rec.m_cImpact != 0)
        StartFlowsByTrigger(TRIGGER_IMPACTED);
    return dead;
}

int cCharaBase::KillChara()
{
    StageScene& scene = *g_pStageScene;
    StartFlowsByTrigger(TRIGGER_DEATH);
    // Runs before UnlinkChara, while the death flows can still reach the character's target and
    // summons.
    UpdateFlows(1);
    // Added in 64 bits and then limited: 999990 plus 50 gives 999999, and a negative m_nScore
    // cannot take the total below 0.
    g_PlayState.m_nScore =
        static_cast<int32_t>(std::clamp<int64_t>(int64_t{g_PlayState.m_nScore} + m_Rec.m_nScore, 0, kMaxScore));
    int taken = 0;
    if (cItemObject* item = GetItem(); item && !Player.empty())
        taken = scene.GiveItem(item, Player[0]);
    // Leaves before the unlinking, so the character is neither cut from the others nor marked
    // dead.
    if (scene.m_nClearRequest == 1 || taken == 1)
        return 1;
    UnlinkChara(*this);
    m_bDead = 1;
    m_CharaEffect.Reset();
    // Started without looping, so that it can end and DrawCharaEffect can report the death as
    // over.
    if (m_Rec.m_sDeathEffect != 0)
        m_CharaEffect.Set(m_Rec.m_sDeathEffect, m_Rec.m_cDeathEffectMode, 0);
    return 0;
}
