// Damage, immunity and death: power against defence, healing and the cap, invincibility, the
// hit effect, triggers 1 and 2; immunity passes per attacker; the death with its flows, score,
// carried item, unlinking and death effect, and the stop when a clear was requested.
#include "game/flow/CommandTables.h"
#include "game/flow/ItemEffects.h"
#include "game/flow/ShotObject.h"
#include "game/records/GameGlobals.h"
#include "tests/support/DatabaseFixture.h"
#include "tests/support/FlowFixture.h"
#include "tests/support/StageBuilder.h"

#include <doctest/doctest.h>

#include <algorithm>

namespace {

const std::vector<std::string> kCharaDamageMap = {"........", ".P.E.E..", "########"};
// The flows in these tests use this command kind, and the recording and clearing handlers are
// installed for the same number; the two must agree or the handlers would not see the commands.
constexpr int kAnyKind = 2;

// The victim's flows: one of trigger 1, one of trigger 2.
void GiveDamageFlows(cCharaBase& chara)
{
    // The order matters: Started(victim, 0) asks about the damage trigger and Started(victim, 1)
    // about the impact trigger.
    GiveFlows(chara, {MakeFlow(TRIGGER_DAMAGED, {MakeCommand(kAnyKind, 1)}),
                      MakeFlow(TRIGGER_IMPACTED, {MakeCommand(kAnyKind, 1)})});
}

bool Started(const cCharaBase& chara, int flow)
{
    return chara.m_Flows[flow].m_bRunning != 0;
}

}  // namespace

TEST_CASE("a body hit: power less defence, healing, the cap and invincibility; then triggers 1 and 2")
{
    struct Case {
        const char* name;
        int power, impact, defence, invincible, hp, maxHp;
        int hpAfter, dead, trigger1, trigger2, gauge;
    };
    // Defence reduces a hit to no less than 0 and does not touch healing, so -50 against 1000
    // still gives 20 + 50 = 70. A single hit is capped at 999999, which leaves 1000000 - 999999 =
    // 1 HP. Trigger 1 follows from a nonzero power even when no HP is lost, and trigger 2 from a
    // nonzero impact.
    const Case cases[] = {
        {"10 against defence 30 takes nothing, yet trigger 1 starts", 10, 0, 30, 0, 100, 100, 100, 0, 1, 0, 0},
        {"−50 against defence 1000 heals 50", -50, 0, 1000, 0, 20, 100, 70, 0, 1, 0, 1},
        {"−50 heals no further than the maximum", -50, 0, 1000, 0, 80, 100, 100, 0, 1, 0, 1},
        {"2000000 against defence 0 takes 999999", 2000000, 0, 0, 0, 1000000, 1000000, 1, 0, 1, 0, 1},
        {"a hit to 0 HP reports the death", 100, 0, 0, 0, 100, 100, 0, 1, 1, 0, 0},
        {"an invincible victim keeps its HP, is pushed and starts both", 50, 3, 0, 1, 100, 100, 100, 0, 1, 1, 0},
        {"power 0 with an impact starts trigger 2 only", 0, 3, 0, 0, 100, 100, 100, 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        // A new stage for each case keeps immunity, running flows and gauge time from one hit out
        // of the next.
        cStageFixture stage(kCharaDamageMap);
        cHero& attacker = stage.Hero();
        cCharaObject& victim = stage.Chara(0);
        attacker.m_Rec.m_nTacklePower = c.power;
        attacker.m_Rec.m_cTackleImpact = static_cast<int8_t>(c.impact);
        attacker.m_dVX = 2;
        victim.m_Rec.m_nDefence = c.defence;
        victim.m_Rec.m_cInvincible = static_cast<uint8_t>(c.invincible);
        // The record's m_nHP is the maximum that healing stops at, while m_nHp is the current
        // value; they are set apart so that a case can begin wounded.
        victim.m_Rec.m_nHP = c.maxHp;
        victim.m_nHp = c.hp;
        GiveDamageFlows(victim);

        // The return value reports that HP reached 0. The death itself is a separate step, done by
        // KillChara.
        CHECK(victim.DamageByChara(attacker) == c.dead);
        CHECK(victim.m_nHp == c.hpAfter);
        CHECK(Started(victim, 0) == (c.trigger1 != 0));
        CHECK(Started(victim, 1) == (c.trigger2 != 0));
        // The push depends on the impact alone, so it also applies to the invincible victim, which
        // loses no HP.
        CHECK(victim.m_bImpacted == (c.impact != 0 ? 1 : 0));
        // The gauge starts on a change of HP that the victim survives. Hits that change nothing
        // and the killing hit leave it at 0.
        CHECK((victim.m_HpGauge.m_nFrames != 0) == (c.gauge != 0));
        CHECK(stage.Scene().m_EffectObjs.empty());
    }
}

TEST_CASE("a shot hit takes the shot's power, impact and effect; a body hit shows the attacker's effect")
{
    cStageFixture stage(kCharaDamageMap);
    cDatabaseFixture data;
    // Entries 1 and 2 must both exist, since the body hit and the shot hit below each name a
    // different one; that tells their effects apart.
    g_Database.m_vEffects.resize(3);
    for (cEdEffect& effect : g_Database.m_vEffects)
        effect.m_nWidth = effect.m_nHeight = 16;
    data.BuildTables();
    cCharaObject& victim = stage.Chara(0);
    victim.m_Rec.m_nDefence = 10;
    GiveDamageFlows(victim);

    cShotObject shot;
    shot.m_Shot.m_nPower = 30;
    shot.m_Shot.m_cImpact = 2;
    shot.m_Shot.m_sEffect = 2;
    shot.m_dVX = 3;
    CHECK(victim.DamageByShot(shot) == 0);
    // The shot takes 30 - 10 = 20 from the starting 100.
    CHECK(victim.m_nHp == 80);
    CHECK(Started(victim, 0));
    CHECK(Started(victim, 1));
    CHECK(victim.m_bImpacted == 1);
    REQUIRE(stage.Scene().m_EffectObjs.size() == 1);
    CHECK(stage.Scene().m_EffectObjs.back().m_nEffect == 2);

    cHero& attacker = stage.Hero();
    attacker.m_Rec.m_sTackleEffect = 1;
    // The result is ignored because this second hit is made for its effect: the new object must be
    // appended behind the one from the shot and carry the attacker's number.
    victim.DamageByChara(attacker);
    REQUIRE(stage.Scene().m_EffectObjs.size() == 2);
    CHECK(stage.Scene().m_EffectObjs.back().m_nEffect == 1);
}

TEST_CASE("immunity: k × the time in passes, general and per attacker, each entry expiring by itself")
{
    cStageFixture stage(kCharaDamageMap, 2);  // two passes a frame
    // The immunity times are read from this global buffer, so changing it through the reference
    // takes effect on the characters that already exist.
    cEdStage& settings = g_StageLoadBuffer;
    settings.m_nEnemyDamageGuard = 10;
    settings.m_nEnemySameCharaGuard = 30;
    settings.m_nHeroDamageGuard = 5;
    settings.m_nHeroSameCharaGuard = 7;
    cCharaObject& enemy = stage.Chara(0);

    // With two passes a frame, the general time 10 becomes 20 passes and the per-attacker time 30
    // becomes 60. Both counters start with the same hit.
    enemy.SetHitImmunity(7);
    CHECK(enemy.m_nInvincibleFrames == 20);
    REQUIRE(enemy.m_Immunities.size() == 1);
    CHECK(enemy.m_Immunities.front().m_nPasses == 60);
    for (int pass = 1; pass <= 20; ++pass)
        enemy.TickHitImmunity();
    CHECK(enemy.HasDamageImmunity() == 0);
    CHECK(enemy.IsImmuneTo(7) == 1);  // the entry outlives the general immunity
    CHECK(enemy.IsImmuneTo(8) == 0);
    // The second attacker hits at pass 20: the general immunity restarts at 20, and an entry of 60
    // joins the one for attacker 7, which has 40 passes left.
    enemy.SetHitImmunity(8);
    // Forty more passes use up the entry for 7 and the general immunity, while the entry for 8
    // still has 20. A new hit therefore must not prolong older entries.
    for (int pass = 21; pass <= 60; ++pass)
        enemy.TickHitImmunity();
    CHECK(enemy.m_nInvincibleFrames == 0);
    CHECK(enemy.IsImmuneTo(7) == 0);
    CHECK(enemy.IsImmuneTo(8) == 1);
    for (int pass = 61; pass <= 80; ++pass)
        enemy.TickHitImmunity();
    CHECK(enemy.IsImmuneTo(8) == 0);
    // Entries that run out are removed from the list, so it does not grow with the number of
    // attackers met.
    CHECK(enemy.m_Immunities.empty());

    // The hero's times; a shot hit starts the general immunity only.
    cHero& hero = stage.Hero();
    hero.StartDamageImmunity();
    CHECK(hero.m_nInvincibleFrames == 10);
    CHECK(hero.m_Immunities.empty());
    // No entry exists for 99; the general immunity alone covers any attacker while it lasts.
    CHECK(hero.IsImmuneTo(99) == 1);
    hero.SetHitImmunity(3);
    // The hero's own time applies here: 7 × 2 = 14 passes.
    CHECK(hero.m_Immunities.front().m_nPasses == 14);

    // The buffer is global and outlives the stage fixture, so the times are cleared for the tests
    // that follow.
    settings.m_nEnemyDamageGuard = settings.m_nEnemySameCharaGuard = 0;
    settings.m_nHeroDamageGuard = settings.m_nHeroSameCharaGuard = 0;
}

TEST_CASE("KillChara: death flows at once, the score within 0..999999, links cut, dead with its effect")
{
    struct Case {
        const char* name;
        int score, gain, expected;
    };
    const Case cases[] = {
        {"10 below the maximum plus 100 stops at 999999", 999989, 100, 999999},
        {"50 minus 100 stops at 0", 50, -100, 0},
        {"an ordinary gain", 1000, 250, 1250},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        cStageFixture stage(kCharaDamageMap);
        cDatabaseFixture data;
        // Death effect 2 needs a third entry in the table.
        g_Database.m_vCharaEffects.resize(3);
        data.BuildTables();
        // The handlers record the runs of this command kind, which lets the test count what the
        // death flow executed.
        cRecordingHandlers handlers({kAnyKind});
        cHero& hero = stage.Hero();
        cCharaObject& dying = stage.Chara(0);
        cCharaObject& summoned = stage.Chara(1);
        GiveFlows(dying, {MakeFlow(TRIGGER_DEATH, {MakeCommand(kAnyKind, 1)})});
        dying.m_Rec.m_nScore = c.gain;
        dying.m_Rec.m_sDeathEffect = 2;
        g_PlayState.m_nScore = c.score;
        // Links are kept on both sides: the target pointer in one character and the watcher entry
        // in the other. They are set by hand here, so both ends must be made consistent before the
        // death cuts them.
        hero.m_pTarget = &dying;
        dying.m_Watchers.push_back(&hero);
        REQUIRE(dying.m_pTarget == &hero);  // every character starts targeting the hero
        dying.m_Summons.push_back(&summoned);
        summoned.m_pSummoner = &dying;

        CHECK(dying.KillChara() == 0);
        // No stage pass has been run, so this one execution must have happened inside KillChara
        // itself.
        CHECK(cRecordingHandlers::Runs().size() == 1);
        CHECK(g_PlayState.m_nScore == c.expected);
        // The pointers held by other characters must be cleared as well as the dying one's own,
        // since they would otherwise go on naming a character that has left play.
        CHECK(hero.m_pTarget == nullptr);
        CHECK(std::count(hero.m_Watchers.begin(), hero.m_Watchers.end(), &dying) == 0);
        // The summoned character loses its summoner but stays alive and keeps watching the hero;
        // cutting the links must not spread to it.
        CHECK(std::count(hero.m_Watchers.begin(), hero.m_Watchers.end(), &summoned) == 1);
        CHECK(dying.m_pTarget == nullptr);
        CHECK(dying.m_Watchers.empty());
        CHECK(dying.m_Summons.empty());
        CHECK(summoned.m_pSummoner == nullptr);
        CHECK(dying.m_bDead == 1);
        CHECK(dying.m_CharaEffect.m_nEffect == 2);
    }
    // The score is global play state and is reset so that later tests start from 0.
    g_PlayState.m_nScore = 0;
}

TEST_CASE("KillChara returns 1 after a requested clear and leaves the links and the dead flag")
{
    cStageFixture stage(kCharaDamageMap);
    // This handler requests the clear while the death flow is running, that is, in the middle of
    // KillChara.
    cClearingCommand clearing(kAnyKind);
    cHero& hero = stage.Hero();
    cCharaObject& dying = stage.Chara(0);
    GiveFlows(dying, {MakeFlow(TRIGGER_DEATH, {MakeCommand(kAnyKind, 1)})});
    REQUIRE(dying.m_pTarget == &hero);

    // The request is noticed after the flows and before the links are cut. The result 1 therefore
    // also means that the character is still targeted, watched and not marked dead.
    CHECK(dying.KillChara() == 1);
    CHECK(stage.Scene().m_nClearRequest == 1);
    CHECK(dying.m_bDead == 0);
    CHECK(dying.m_pTarget == &hero);
    CHECK(std::count(hero.m_Watchers.begin(), hero.m_Watchers.end(), &dying) == 1);
}

TEST_CASE("the carried item goes to player 1; an item that ends the stage makes the death return 1")
{
    for (int ends : {0, 1}) {
        CAPTURE(ends);
        cStageFixture stage(kCharaDamageMap);
        cClearingItemEffect clearing;
        cHero& hero = stage.Hero();
        cCharaObject& carrier = stage.Chara(0);
        cEdItem rec;
        rec.m_sGraphic = 3;
        // The flag makes the item appear over its receiver, which leaves a display object that
        // reveals who received it.
        rec.m_bShowOverHead = 1;
        cEdCommand effect;
        effect.m_cFamily = 1;
        // The two rounds differ in the kind of one item command: kind 0 lets the death run to its
        // end, and ITEM_STAGE_CLEAR breaks it off.
        effect.m_cKind = static_cast<uint8_t>(ends ? ITEM_STAGE_CLEAR : 0);
        rec.m_vCommands.push_back(effect);
        carrier.m_Item.Setup(50, &rec, 1);

        CHECK(carrier.KillChara() == ends);
        CHECK(stage.Scene().m_DisplayObjs.size() == 1);  // shown over the hero
        // The display object belongs to the hero, not to the carrier, so the item was handed over
        // before its effect could end the stage.
        CHECK(stage.Scene().m_DisplayObjs.back().m_nOwnerId == hero.m_nId);
        CHECK(cClearingItemEffect::Count() == ends);
        // As with a clear requested by a flow, a result of 1 leaves the dead flag unset.
        CHECK(carrier.m_bDead == (ends ? 0 : 1));
    }
}
