// Hit processing: the faction matrix, invincibility and immunity against shots, swords and
// piercing shots, shot items, the pass marks, body hits and their immunity by attacker, shots
// cancelling shots, the deaths that follow with their sounds and results, item pick-up by take
// kind, the giving of an item, and the stage cells that keep the tests to nearby objects without
// changing which pairs meet or their order, also after a hit moved, grew, removed or summoned
// characters.
#include "game/flow/ItemEffects.h"
#include "game/flow/CharaList.h"
#include "game/flow/StageCommands.h"
#include "game/flow/StatusCommands.h"
#include "game/records/GameGlobals.h"
#include "game/stage/HitCells.h"
#include "records/CommandNames.h"
#include "records/EdMove.h"
#include "tests/support/FlowFixture.h"
#include "tests/support/GameTestHooks.h"
#include "tests/support/StageBuilder.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <list>
#include <random>
#include <string>

namespace {

// The hero (faction 0) and three characters (faction 1), side by side on the floor.
const std::vector<std::string> kHitProcessingMap = {"..........", ".P.E.E.E..", "##########"};
constexpr int kAnyKind = 2;

// Every hit box of the character on its 32 × 32 body.
void WholeBoxes(cCharaBase& chara)
{
    for (HitBox* box : {&chara.m_BodyHit, &chara.m_ShotHit}) {
        box->nOffX = box->nOffY = 0;
        box->nWidth = chara.m_nWidth;
        box->nHeight = chara.m_nHeight;
    }
    chara.ClampX(2);
    chara.ClampY(2);
}

// The stage as the set-up and the presence pass leave it in pass 1: everyone present and in
// view, every pass marked for shot tests, the boxes on the bodies.
void Ready(cStageFixture& stage)
{
    StageScene& scene = stage.Scene();
    scene.m_nPass = 1;
    scene.m_PassMarks.assign(4, 1);
    cHero& hero = stage.Hero();
    hero.m_ItemHit.nWidth = hero.m_ItemHit.nHeight = 32;
    WholeBoxes(hero);
    for (cCharaObject& chara : g_Charas) {
        WholeBoxes(chara);
        chara.m_bPresent = chara.m_bInView = 1;
    }
    hero.m_bPresent = hero.m_bInView = 1;
}

// The runs finished while the recorder listened: FinishRun plays the clear sound (14) once.
long FinishedRuns(const cRequestRecorder& requests)
{
    const std::vector<int> sounds = requests.Sounds();
    return std::count(sounds.begin(), sounds.end(), 14);
}

void MoveOnto(cCharaBase& chara, const cGameObject& other)
{
    chara.m_dX = other.m_dX;
    chara.m_dY = other.m_dY;
    chara.ClampX(2);
    chara.ClampY(2);
}

// A 16 × 16 shot of that faction over the object's body, present and in view.
cShotObject& ShotAt(const cGameObject& target, int faction, int power)
{
    static int serial = 1000;
    cShotObject shot;
    shot.m_nId = ++serial;
    shot.m_nForce = faction;
    shot.m_nControl = faction == 0 ? 0 : 1;
    shot.m_nWidth = shot.m_nHeight = 16;
    shot.m_Hit.nWidth = shot.m_Hit.nHeight = 16;
    shot.m_dX = target.m_dX + 8;
    shot.m_dY = target.m_dY + 8;
    shot.ClampX(2);
    shot.ClampY(2);
    shot.m_bPresent = shot.m_bInView = 1;
    shot.m_Shot.m_nPower = power;
    return AddShotToStage(shot);
}

bool OnStage(const StageScene& scene, const cShotObject* shot)
{
    return std::any_of(scene.m_Shots.begin(), scene.m_Shots.end(), [shot](const cShotObject& s) { return &s == shot; });
}

bool Started(const cCharaBase& chara, int flow = 0)
{
    return chara.m_Flows[flow].m_bRunning != 0;
}

void GiveTriggerFlow(cCharaBase& chara, int trigger)
{
    GiveFlows(chara, {MakeFlow(trigger, {MakeCommand(kAnyKind, 1)})});
}

// An item record that shows itself over the taker, so that a taking leaves a display object.
cEdItem ShownItem(int takeKind, int effectKind = 0)
{
    cEdItem rec;
    rec.m_sGraphic = 3;
    rec.m_bShowOverHead = 1;
    rec.m_cTakeType = static_cast<uint8_t>(takeKind);
    cEdCommand effect;
    effect.m_cFamily = 1;
    effect.m_cKind = static_cast<uint8_t>(effectKind);
    rec.m_vCommands.push_back(effect);
    return rec;
}

cItemObject& AddItemAt(const cGameObject& at, cEdItem rec, int id)
{
    g_Items.emplace_back();
    cItemObject& item = g_Items.back();
    item.Setup(id, &rec, 0);
    item.m_nWidth = item.m_nHeight = 32;
    item.m_dX = at.m_dX;
    item.m_dY = at.m_dY;
    item.ClampX(2);
    item.ClampY(2);
    item.m_bPresent = 1;
    return item;
}

size_t Takings(cStageFixture& stage)
{
    return stage.Scene().m_DisplayObjs.size();
}

}  // namespace

TEST_CASE("shots against a character: invincibility, immunity, power, piercing, kills and their sounds")
{
    struct Case {
        const char* name;
        int invincible, immunity, power, impact, pierces;
        int trigger, hpAfter, shotStays, result;
        std::vector<int> sounds;
    };
    const Case cases[] = {
        {"a plain hit: damage, sound 7, the shot stops", 0, 0, 30, 0, 0, 1, 70, 0, 0, {7}},
        {"invincibility 2: skipped, no trigger 7", 2, 0, 30, 0, 0, 0, 100, 1, 0, {}},
        {"invincibility 1: trigger 7, no HP lost, the shot stops", 1, 0, 30, 0, 0, 1, 100, 0, 0, {7}},
        {"immunity frames: trigger 7 only, the shot flies on", 0, 5, 30, 0, 0, 1, 100, 1, 0, {}},
        {"power, impact and item 0: trigger 7 only", 0, 0, 0, 0, 0, 1, 100, 1, 0, {}},
        {"an impact alone counts as a hit", 0, 0, 0, 2, 0, 1, 100, 0, 0, {7}},
        {"a piercing shot flies on", 0, 0, 30, 0, 1, 1, 70, 1, 0, {7}},
        {"a kill: sound 9, no sound 7", 0, 0, 100, 0, 0, 1, 0, 0, 0, {9}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        cStageFixture stage(kHitProcessingMap);
        Ready(stage);
        cCharaObject& enemy = stage.Chara(0);
        enemy.m_Rec.m_cInvincible = static_cast<uint8_t>(c.invincible);
        enemy.m_nInvincibleFrames = c.immunity;
        GiveTriggerFlow(enemy, TRIGGER_HIT_SHOT);
        cShotObject* shot = &ShotAt(enemy, 0, c.power);
        shot->m_Shot.m_cImpact = static_cast<int8_t>(c.impact);
        shot->m_Shot.m_bPierceCharas = static_cast<uint8_t>(c.pierces);
        cRequestRecorder requests;

        CHECK(stage.Scene().ProcessHits() == c.result);
        CHECK(Started(enemy) == (c.trigger != 0));
        CHECK(enemy.m_nHp == c.hpAfter);
        CHECK(enemy.m_bDead == (c.hpAfter == 0 ? 1 : 0));
        CHECK(OnStage(stage.Scene(), shot) == (c.shotStays != 0));
        CHECK(requests.Sounds() == c.sounds);
        if (c.shotStays)
            CHECK(std::count(stage.Scene().m_FactionShots[0].begin(), stage.Scene().m_FactionShots[0].end(), shot) ==
                  1);
        else
            CHECK(stage.Scene().m_FactionShots[0].empty());
    }
}

TEST_CASE("the faction matrix: nothing hits its own faction; the hero's death is the pass's result 2")
{
    cStageFixture stage(kHitProcessingMap);
    Ready(stage);
    cHero& hero = stage.Hero();
    cCharaObject &a = stage.Chara(0), &b = stage.Chara(1), &c = stage.Chara(2);
    MoveOnto(a, hero);
    MoveOnto(b, a);
    a.m_Rec.m_nTacklePower = b.m_Rec.m_nTacklePower = 10;
    GiveTriggerFlow(c, TRIGGER_HIT_SHOT);
    cShotObject* own = &ShotAt(c, 1, 500);  // faction 1 over faction 1
    cShotObject* other = &ShotAt(c, 1, 5);
    other->m_Shot.m_bVanishOnShot = 1;

    // a and b (both faction 1) do not hit each other; both hit the hero (faction 0).
    CHECK(stage.Scene().ProcessHits() == 0);
    CHECK(Started(c) == false);
    CHECK(c.m_nHp == 100);
    CHECK(a.m_nHp == 100);
    CHECK(b.m_nHp == 100);
    CHECK(hero.m_nHp == 80);
    CHECK(OnStage(stage.Scene(), own));
    CHECK(OnStage(stage.Scene(), other));  // shots of one faction never cancel
    CHECK(hero.IsImmuneTo(a.m_nId) == 1);

    // A shot of faction 1 that kills the hero: 2, and the hero is left to the caller.
    hero.m_nInvincibleFrames = 0;
    cShotObject* deadly = &ShotAt(hero, 1, 500);
    CHECK(stage.Scene().ProcessHits() == 2);
    CHECK(hero.m_nHp == 0);
    CHECK(hero.m_bDead == 0);
    CHECK(OnStage(stage.Scene(), deadly));
}

TEST_CASE("a sword or a piercing shot hits each character once while it lives; only marked passes test shots")
{
    for (int sword : {1, 0}) {
        CAPTURE(sword);
        cStageFixture stage(kHitProcessingMap);
        Ready(stage);
        cCharaObject& enemy = stage.Chara(0);
        cShotObject* blade = &ShotAt(enemy, 0, 10);
        blade->m_bSword = sword;
        blade->m_Shot.m_bPierceCharas = static_cast<uint8_t>(!sword);
        StageScene& scene = stage.Scene();
        scene.m_PassMarks = {0, 1};

        scene.m_nPass = 1;
        scene.ProcessHits();
        CHECK(enemy.m_nHp == 100);
        for (int frame = 0; frame < 3; ++frame) {
            scene.m_nPass = 2;
            scene.ProcessHits();
            enemy.m_nInvincibleFrames = 0;
        }
        CHECK(enemy.m_nHp == 90);
        CHECK(OnStage(scene, blade));
        CHECK(blade->m_HitCharas == std::vector<int>{enemy.m_nId});
    }
}

TEST_CASE("a shot's item goes to the hero at the hit; an item that clears ends the pass with 1")
{
    cStageFixture stage(kHitProcessingMap);
    Ready(stage);
    cClearingItemEffect clearing;
    g_StageLoadBuffer.m_vItemPalette = {ShownItem(0), ShownItem(0, ITEM_STAGE_CLEAR)};
    cCharaObject& enemy = stage.Chara(0);
    cShotObject* shot = &ShotAt(enemy, 0, 0);
    shot->m_Shot.m_cItemPalette = 2;
    shot->m_Shot.m_sItemIndex = 0;

    CHECK(stage.Scene().ProcessHits() == 0);
    REQUIRE(Takings(stage) == 1);
    CHECK(stage.Scene().m_DisplayObjs.back().m_nOwnerId == stage.Hero().m_nId);
    CHECK(!OnStage(stage.Scene(), shot));  // an item alone stops the shot as a hit does

    enemy.m_nInvincibleFrames = 0;
    cShotObject* clears = &ShotAt(enemy, 0, 0);
    clears->m_Shot.m_cItemPalette = 2;
    clears->m_Shot.m_sItemIndex = 1;
    CHECK(stage.Scene().ProcessHits() == 1);
    EraseShotFromStage(*clears);  // the stage would have ended here

    enemy.m_nInvincibleFrames = 0;
    cShotObject* missing = &ShotAt(enemy, 0, 0);
    missing->m_Shot.m_cItemPalette = 2;
    missing->m_Shot.m_sItemIndex = 9;  // no such entry: nothing given
    CHECK(stage.Scene().ProcessHits() == 0);
    CHECK(Takings(stage) == 2);
    g_StageLoadBuffer.m_vItemPalette.clear();
}

TEST_CASE("body hits: triggers 4 on both, damage by the other's power, immunity, kills and sounds")
{
    struct Case {
        const char* name;
        int heroPower, enemyPower, enemyBlock;
        int result, heroHp, enemyHp, trigger;
        std::vector<int> sounds;
    };
    const Case cases[] = {
        {"the enemy's body hurts the hero", 0, 30, 0, 0, 70, 100, 1, {7}},
        {"both hurt each other", 20, 30, 0, 0, 70, 80, 1, {7}},
        {"no power on either side: triggers only", 0, 0, 0, 0, 100, 100, 1, {}},
        {"the hero kills the enemy", 200, 0, 0, 0, 100, 0, 1, {7, 9}},
        {"the enemy kills the hero: result 2", 0, 200, 0, 2, 0, 100, 1, {7}},
        {"a block character takes no body hits", 0, 30, 1, 0, 100, 100, 0, {}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        cStageFixture stage(kHitProcessingMap);
        Ready(stage);
        cHero& hero = stage.Hero();
        cCharaObject& enemy = stage.Chara(0);
        MoveOnto(enemy, hero);
        hero.m_Rec.m_nTacklePower = c.heroPower;
        enemy.m_Rec.m_nTacklePower = c.enemyPower;
        enemy.m_Rec.m_bBlock = static_cast<uint8_t>(c.enemyBlock);
        g_StageLoadBuffer.m_nHeroSameCharaGuard = 10;
        GiveTriggerFlow(hero, TRIGGER_HIT_CHARA);
        GiveTriggerFlow(enemy, TRIGGER_HIT_CHARA);
        cRequestRecorder requests;

        CHECK(stage.Scene().ProcessHits() == c.result);
        CHECK(hero.m_nHp == c.heroHp);
        CHECK(enemy.m_nHp == c.enemyHp);
        CHECK(enemy.m_bDead == (c.enemyHp == 0 ? 1 : 0));
        CHECK(Started(hero) == (c.trigger != 0));
        CHECK(Started(enemy) == (c.trigger != 0));
        CHECK(requests.Sounds() == c.sounds);
        // A hurt hero that lives is immune to that enemy, so the next pass does nothing more.
        if (c.heroHp > 0 && c.heroHp < 100) {
            CHECK(hero.IsImmuneTo(enemy.m_nId) == 1);
            stage.Scene().ProcessHits();
            CHECK(hero.m_nHp == c.heroHp);
        }
        g_StageLoadBuffer.m_nHeroSameCharaGuard = 0;
    }
}

TEST_CASE("body-hit immunity against the hero is none against the stage's first character, nor the reverse")
{
    struct Case {
        std::string name;
        bool heroFirst;  // the hero hits first, else the first character
    };
    for (const Case& c : {Case{"the hero, then the first character", true},
                          Case{"the first character, then the hero", false}}) {
        CAPTURE(c.name);
        cStageFixture stage(kHitProcessingMap);
        Ready(stage);
        cHero& hero = stage.Hero();
        cCharaObject &first = stage.Chara(0), &victim = stage.Chara(1);
        REQUIRE(first.m_nId == 0);
        // The victim in a faction of its own, which both the hero and the first character hurt.
        std::list<cCharaBase*>& own = stage.Scene().m_FactionCharas[victim.m_nForce];
        own.remove(&victim);
        victim.m_nForce = 2;
        stage.Scene().m_FactionCharas[2].push_back(&victim);
        hero.m_Rec.m_nTacklePower = first.m_Rec.m_nTacklePower = 10;
        g_StageLoadBuffer.m_nEnemySameCharaGuard = 10;
        cCharaBase& attacker = c.heroFirst ? static_cast<cCharaBase&>(hero) : first;
        cCharaBase& next = c.heroFirst ? static_cast<cCharaBase&>(first) : hero;

        MoveOnto(victim, attacker);
        stage.Scene().ProcessHits();
        CHECK(victim.m_nHp == 90);
        CHECK(victim.IsImmuneTo(attacker.m_nId) == 1);
        MoveOnto(victim, next);
        stage.Scene().ProcessHits();
        CHECK(victim.m_nHp == 80);
        g_StageLoadBuffer.m_nEnemySameCharaGuard = 0;
    }
}

TEST_CASE("out of view takes no part in shot, body and shot-against-shot hits when the stage says so")
{
    for (int inViewOnly : {0, 1}) {
        CAPTURE(inViewOnly);
        cStageFixture stage(kHitProcessingMap);
        Ready(stage);
        g_StageLoadBuffer.m_bNoDamageOffscreen = inViewOnly;
        cCharaObject &shotAt = stage.Chara(0), &touching = stage.Chara(1);
        MoveOnto(touching, stage.Hero());
        touching.m_Rec.m_nTacklePower = 10;
        shotAt.m_bInView = touching.m_bInView = 0;
        ShotAt(shotAt, 0, 10);
        // Two shots that cancel each other, one of them out of view.
        cCharaObject& apart = stage.Chara(2);
        apart.m_bPresent = 0;
        cShotObject* low = &ShotAt(apart, 2, 0);
        cShotObject* high = &ShotAt(apart, 5, 0);
        low->m_Shot.m_bVanishOnShot = high->m_Shot.m_bVanishOnShot = 1;
        high->m_bInView = 0;
        stage.Scene().ProcessHits();
        CHECK(shotAt.m_nHp == (inViewOnly ? 100 : 90));
        CHECK(stage.Hero().m_nHp == (inViewOnly ? 100 : 90));
        CHECK(OnStage(stage.Scene(), low) == (inViewOnly == 1));
        CHECK(OnStage(stage.Scene(), high) == (inViewOnly == 1));
    }
    g_StageLoadBuffer.m_bNoDamageOffscreen = 0;
}

TEST_CASE("shots against shots: the smaller vanish value goes, equal values both, else the one that vanishes")
{
    struct Case {
        const char* name;
        int lowVanish, lowValue, highVanish, highValue;
        bool lowStays, highStays;
    };
    const Case cases[] = {
        {"3 against 5: the 3 goes", 1, 3, 1, 5, false, true},
        {"5 against 3: the 3 goes", 1, 5, 1, 3, true, false},
        {"equal values: both go", 1, 4, 1, 4, false, false},
        {"only the lower faction's vanishes", 1, 9, 0, 0, false, true},
        {"only the higher faction's vanishes", 0, 0, 1, 0, true, false},
        {"neither vanishes", 0, 0, 0, 0, true, true},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        cStageFixture stage(kHitProcessingMap);
        Ready(stage);
        cCharaObject& apart = stage.Chara(2);  // away from every other character
        apart.m_bPresent = 0;
        cShotObject* low = &ShotAt(apart, 2, 0);
        cShotObject* high = &ShotAt(apart, 5, 0);
        low->m_Shot.m_bVanishOnShot = static_cast<uint8_t>(c.lowVanish);
        low->m_Shot.m_cVanishValue = static_cast<uint8_t>(c.lowValue);
        high->m_Shot.m_bVanishOnShot = static_cast<uint8_t>(c.highVanish);
        high->m_Shot.m_cVanishValue = static_cast<uint8_t>(c.highValue);
        CHECK(stage.Scene().ProcessHits() == 0);
        CHECK(OnStage(stage.Scene(), low) == c.lowStays);
        CHECK(OnStage(stage.Scene(), high) == c.highStays);
        CHECK(stage.Scene().m_FactionShots[2].size() == (c.lowStays ? 1u : 0u));
        CHECK(stage.Scene().m_FactionShots[5].size() == (c.highStays ? 1u : 0u));
    }
}

TEST_CASE("KillHitObject and HandleObjectDeath: the hero's death, a dead object, a clear")
{
    cStageFixture stage(kHitProcessingMap);
    Ready(stage);
    cHero& hero = stage.Hero();
    cCharaObject &enemy = stage.Chara(0), &partner = stage.Chara(1);

    CHECK(stage.Scene().KillHitObject(hero) == 2);
    CHECK(hero.m_bDead == 0);
    CHECK(stage.Scene().KillHitObject(enemy) == 0);
    CHECK(enemy.m_bDead == 1);
    CHECK(stage.Scene().KillHitObject(enemy) == 0);  // already dead: nothing more

    // A player-operated character's death is the hero's: sound 8 and the hero dies.
    partner.m_nControl = 0;
    cRequestRecorder requests;
    CHECK(stage.Scene().HandleObjectDeath(partner) == 2);
    CHECK(requests.Sounds() == std::vector<int>{8});
    CHECK(hero.m_bDead == 1);
    CHECK(FinishedRuns(requests) == 0);
    CHECK(stage.Scene().m_nState != 4);
}

TEST_CASE("HandleObjectDeath ends the run when the death requests a clear, by an enemy or by the hero")
{
    for (int byHero : {0, 1}) {
        CAPTURE(byHero);
        cStageFixture stage(kHitProcessingMap);
        Ready(stage);
        cClearingCommand clearing(kAnyKind);
        cCharaObject& dying = stage.Chara(0);
        GiveTriggerFlow(byHero ? static_cast<cCharaBase&>(stage.Hero()) : dying, TRIGGER_DEATH);
        if (byHero)
            dying.m_nControl = 0;
        cRequestRecorder requests;
        CHECK(stage.Scene().HandleObjectDeath(dying) == (byHero ? 2 : 1));
        CHECK(FinishedRuns(requests) == 1);
        CHECK(stage.Scene().m_nState == 4);
    }
}

TEST_CASE("CheckHpDeaths: the hero at 0 HP gives 1 with sound 8, whether or not the stage ends")
{
    for (int clears : {0, 1}) {
        CAPTURE(clears);
        cStageFixture stage(kHitProcessingMap);
        Ready(stage);
        cClearingCommand clearing(kAnyKind);
        cHero& hero = stage.Hero();
        if (clears)
            GiveTriggerFlow(hero, TRIGGER_DEATH);
        hero.m_nHp = 0;
        cRequestRecorder requests;
        CHECK(stage.Scene().CheckHpDeaths() == 1);
        CHECK(requests.Sounds() == (clears ? std::vector<int>{8, 14} : std::vector<int>{8}));
        CHECK(hero.m_bDead == (clears ? 0 : 1));
        CHECK(FinishedRuns(requests) == clears);
    }
}

TEST_CASE("CheckHpDeaths: removals, deaths kept for their effect or erased by the System option")
{
    for (int keep : {0, 1}) {
        CAPTURE(keep);
        cStageFixture stage(kHitProcessingMap);
        Ready(stage);
        const int saved = g_System.m_bDeathEffectForStatus;
        g_System.m_bDeathEffectForStatus = keep;
        cCharaObject &removed = stage.Chara(0), &killed = stage.Chara(1), &dying = stage.Chara(2);
        removed.m_bRemoved = 1;
        killed.m_nHp = 0;
        dying.m_nHp = 0;
        dying.m_bDead = 1;  // already playing its death effect
        const int killedId = killed.m_nId, dyingId = dying.m_nId;
        cRequestRecorder requests;

        CHECK(stage.Scene().CheckHpDeaths() == 0);
        std::vector<int> ids;
        for (const cCharaObject& chara : g_Charas)
            ids.push_back(chara.m_nId);
        CHECK(ids == (keep ? std::vector<int>{killedId, dyingId} : std::vector<int>{dyingId}));
        CHECK(requests.Sounds() == (keep ? std::vector<int>{9} : std::vector<int>{}));
        CHECK(stage.Scene().m_FactionCharas[1].size() == ids.size());
        if (keep)
            CHECK(g_Charas.front().m_bDead == 1);
        g_System.m_bDeathEffectForStatus = saved;
    }
}

TEST_CASE("CheckHpDeaths: a death that requests a clear erases the character and ends the run")
{
    cStageFixture stage(kHitProcessingMap);
    Ready(stage);
    cClearingCommand clearing(kAnyKind);
    const int saved = g_System.m_bDeathEffectForStatus;
    g_System.m_bDeathEffectForStatus = 1;
    cCharaObject& dying = stage.Chara(0);
    GiveTriggerFlow(dying, TRIGGER_DEATH);
    dying.m_nHp = 0;
    cRequestRecorder requests;
    CHECK(stage.Scene().CheckHpDeaths() == 1);
    CHECK(g_Charas.size() == 2);
    CHECK(FinishedRuns(requests) == 1);
    CHECK(stage.Scene().m_nState == 4);
    g_System.m_bDeathEffectForStatus = saved;
}

TEST_CASE("PickUpItems: once-only items go, every-touch items once per touch, untakable ones never")
{
    cStageFixture stage(kHitProcessingMap);
    Ready(stage);
    cHero& hero = stage.Hero();
    GiveTriggerFlow(hero, TRIGGER_HIT_ITEM);
    cCharaObject& away = stage.Chara(2);
    AddItemAt(hero, ShownItem(2), 60);
    cItemObject& repeat = AddItemAt(hero, ShownItem(1), 61);
    AddItemAt(hero, ShownItem(0), 62);
    cItemObject& hidden = AddItemAt(hero, ShownItem(0), 63);
    hidden.m_bPresent = 0;

    CHECK(stage.Scene().PickUpItems(hero) == 0);
    CHECK(Started(hero));
    CHECK(Takings(stage) == 2);  // the every-touch one and the once-only one
    CHECK(g_Items.size() == 3);
    CHECK(hero.m_TouchedItems == std::list<int>{61});

    stage.Scene().PickUpItems(hero);  // still touching: nothing more
    CHECK(Takings(stage) == 2);

    MoveOnto(hero, away);  // leaving forgets the touch
    stage.Scene().PickUpItems(hero);
    CHECK(hero.m_TouchedItems.empty());
    repeat.m_dX = hero.m_dX;
    repeat.m_dY = hero.m_dY;
    repeat.ClampX(2);
    repeat.ClampY(2);
    stage.Scene().PickUpItems(hero);
    CHECK(Takings(stage) == 3);
}

TEST_CASE("PickUpItems stops at the first taking with a non-zero result")
{
    cStageFixture stage(kHitProcessingMap);
    Ready(stage);
    cClearingItemEffect clearing;
    cHero& hero = stage.Hero();
    AddItemAt(hero, ShownItem(0, ITEM_STAGE_CLEAR), 70);
    AddItemAt(hero, ShownItem(0), 71);
    CHECK(stage.Scene().PickUpItems(hero) == 1);
    CHECK(Takings(stage) == 1);
    REQUIRE(g_Items.size() == 1);
    CHECK(g_Items.front().m_nId == 71);
}

TEST_CASE("GiveItem refuses a missing, empty, untakable or absent item; shows a taken one when asked")
{
    struct Case {
        const char* name;
        int graphic, takeKind, present, showOver;
        size_t shown;
    };
    const Case cases[] = {
        {"no graphic", 0, 0, 1, 1, 0},
        {"取れない", 3, 2, 1, 1, 0},
        {"not present", 3, 0, 0, 1, 0},
        {"taken and shown", 3, 1, 1, 1, 1},
        {"taken, not shown", 3, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        cStageFixture stage(kHitProcessingMap);
        cEdItem rec = ShownItem(c.takeKind);
        rec.m_sGraphic = static_cast<int16_t>(c.graphic);
        rec.m_bShowOverHead = static_cast<uint8_t>(c.showOver);
        cItemObject item;
        item.Setup(80, &rec, 0);
        item.m_bPresent = c.present;
        CHECK(stage.Scene().GiveItem(&item, stage.Hero()) == 0);
        CHECK(Takings(stage) == c.shown);
    }
    cStageFixture stage(kHitProcessingMap);
    CHECK(stage.Scene().GiveItem(nullptr, stage.Hero()) == 0);
}

namespace {

struct PlacedBox {
    double left, top, right, bottom;
};

void PlaceBox(HitBox& box, const PlacedBox& at)
{
    box.dLeft = at.left;
    box.dTop = at.top;
    box.dRight = at.right;
    box.dBottom = at.bottom;
}

// Where the three characters' boxes and the hero's (or the shot's) box lie, and which of the
// characters (0, 1, 2) meet it, in the order they must be met: the faction list's.
struct NearCase {
    const char* name;
    PlacedBox charas[3];
    PlacedBox box;
    std::vector<int> met;
};

// Boxes on both sides of the 64-dot cells that the hit tests sort objects into.
const NearCase kNearCases[] = {
    {"the list's order, not the cells' order", {{300, 0, 331, 31}, {200, 0, 231, 31}, {100, 0, 131, 31}},
     {90, 0, 340, 31}, {0, 1, 2}},
    {"edges meeting on a cell border, and at negative dots",
     {{64, 0, 95, 31}, {-100, -20, -30, 31}, {129, 0, 160, 31}}, {-30, 0, 64, 31}, {0, 1}},
    {"a giant character over many cells", {{2000, 0, 2031, 31}, {-600, -600, 900, 900}, {3000, 0, 3031, 31}},
     {300, 0, 316, 16}, {1}},
    {"a character far off the stage", {{2000, 0, 2031, 31}, {2100, 0, 2131, 31}, {-50000, 0, -49968, 31}},
     {-49990, 0, -49980, 10}, {2}},
    {"a box wider than many cells", {{-900, 500, -869, 531}, {100, 0, 131, 31}, {4000, 4000, 4031, 4031}},
     {-1000, -1000, 5000, 5000}, {0, 1, 2}},
    {"an inverted box, which the overlap test still meets", {{100, 0, 50, 31}, {400, 0, 431, 31}, {600, 0, 631, 31}},
     {40, 0, 120, 31}, {0}},
};

std::vector<int> ChosenOrder(const std::vector<int>& ids, cStageFixture& stage)
{
    std::vector<int> order;
    for (int id : ids)
        for (int chara = 0; chara < 3; ++chara)
            if (stage.Chara(chara).m_nId == id)
                order.push_back(chara);
    return order;
}

} // namespace

TEST_CASE("the stage cells change neither which characters a piercing shot meets nor their order")
{
    for (const NearCase& c : kNearCases) {
        const std::string name = c.name;
        CAPTURE(name);
        cStageFixture stage(kHitProcessingMap);
        Ready(stage);
        g_StageLoadBuffer.m_bNoDamageOffscreen = 0;
        for (int chara = 0; chara < 3; ++chara)
            PlaceBox(stage.Chara(chara).m_ShotHit, c.charas[chara]);
        cShotObject& shot = ShotAt(stage.Chara(0), 0, 1);
        shot.m_Shot.m_bPierceCharas = 1;
        PlaceBox(shot.m_Hit, c.box);
        CHECK(stage.Scene().ProcessHits() == 0);
        CHECK(ChosenOrder(shot.m_HitCharas, stage) == c.met);
    }
}

TEST_CASE("the stage cells change neither which characters the hero's body meets nor their order")
{
    for (const NearCase& c : kNearCases) {
        const std::string name = c.name;
        CAPTURE(name);
        cStageFixture stage(kHitProcessingMap);
        Ready(stage);
        for (int chara = 0; chara < 3; ++chara) {
            PlaceBox(stage.Chara(chara).m_BodyHit, c.charas[chara]);
            stage.Chara(chara).m_Rec.m_nTacklePower = 1;
        }
        PlaceBox(stage.Hero().m_BodyHit, c.box);
        CHECK(stage.Scene().ProcessHits() == 0);
        std::vector<int> attackers;
        for (const cImmunity& immunity : stage.Hero().m_Immunities)
            attackers.push_back(immunity.m_nAttackerId);
        CHECK(ChosenOrder(attackers, stage) == c.met);
    }
}

TEST_CASE("a shot that a hit removes is met by no later shot, whatever its cell")
{
    cStageFixture stage(kHitProcessingMap);
    Ready(stage);
    // Two shots of faction 1 side by side across a cell border; the hero's shots of faction 0
    // each meet both, and each cancels only what vanishes on shots.
    cShotObject& left = ShotAt(stage.Chara(0), 1, 0);
    cShotObject& right = ShotAt(stage.Chara(0), 1, 0);
    left.m_dX = 50;
    right.m_dX = 66;
    for (cShotObject* shot : {&left, &right}) {
        shot->m_dY = 0;
        shot->ClampX(2);
        shot->ClampY(2);
        shot->m_Shot.m_bVanishOnShot = 1;
        shot->m_Shot.m_cVanishValue = 1;
    }
    cShotObject& first = ShotAt(stage.Chara(0), 0, 0);
    cShotObject& second = ShotAt(stage.Chara(0), 0, 0);
    for (cShotObject* shot : {&first, &second}) {
        shot->m_dX = 40;
        shot->m_dY = 0;
        shot->m_nWidth = 60;
        shot->ClampX(2);
        shot->ClampY(2);
        shot->m_Shot.m_bVanishOnShot = 1;
        shot->m_Shot.m_cVanishValue = 5;
    }
    CHECK(stage.Scene().ProcessHits() == 0);
    StageScene& scene = stage.Scene();
    CHECK(scene.m_FactionShots[1].empty());
    CHECK(OnStage(scene, &first));
    CHECK(OnStage(scene, &second));
}

TEST_CASE("a shot that a hit removes leaves the later shots met at their own places")
{
    cStageFixture stage(kHitProcessingMap);
    Ready(stage);
    // Faction 1's shots a cell apart; faction 0's first shot cancels the first of them, which
    // moves every later one up the list: the second shot of faction 0 must still meet the one at
    // its own place, not the one now at that place in the list.
    const auto shotAt = [&stage](int faction, double x) -> cShotObject& {
        cShotObject& shot = ShotAt(stage.Chara(0), faction, 0);
        shot.m_dX = x;
        shot.m_dY = 0;
        shot.ClampX(2);
        shot.ClampY(2);
        shot.m_Shot.m_bVanishOnShot = 1;
        shot.m_Shot.m_cVanishValue = 1;
        return shot;
    };
    cShotObject& gone = shotAt(1, 0);
    cShotObject& met = shotAt(1, 200);
    cShotObject& alone = shotAt(1, 400);
    cShotObject& first = shotAt(0, 0);
    cShotObject& second = shotAt(0, 200);
    CHECK(stage.Scene().ProcessHits() == 0);
    const StageScene& scene = stage.Scene();
    CHECK_FALSE(OnStage(scene, &gone));
    CHECK_FALSE(OnStage(scene, &first));
    CHECK_FALSE(OnStage(scene, &met));
    CHECK_FALSE(OnStage(scene, &second));
    CHECK(OnStage(scene, &alone));
}

namespace {

// Three characters standing on the first dot of three cells of the hit tests (grid x 384, 448 and
// 512; a cell is 64 dots), and the hero far from them.
const std::vector<std::string> kChangedMap = {"..........", "P.E.E.E...", "##########"};
// The item effect kind (コードの実行) whose place the changes below take.
constexpr int kChangingEffectKind = 21;

// Every hit box of the character on its 32 × 32 body, at its giant size 1, so that a growth
// scales it.
void ScalableBoxes(cCharaBase& chara)
{
    for (HitBox* box : {&chara.m_BodyHit, &chara.m_ShotHit}) {
        box->nOffX = box->nOffY = box->nBaseOffX = box->nBaseOffY = 0;
        box->nWidth = box->nBaseWidth = chara.m_nWidth;
        box->nHeight = box->nBaseHeight = chara.m_nHeight;
    }
    chara.ClampX(2);
    chara.ClampY(2);
}

// ワープ of the second character four cells to the right (目標座標で指定, 相対座標): to x 576, in a
// cell of the hit tests where no character stood.
void WarpSecond()
{
    cEdCommand warp = MakeCommand(CMD_WARP, 0);
    cEdMove& move = warp.NewMove();
    move.m_cTargetSpec = 2;
    move.m_cCoordKind = 0;
    move.m_sTargetX = 4;
    move.m_bFlipX = 0;  // to the right whatever the facing
    ExecWarp(g_Charas.At(1), warp);
}

// ステータスの操作2 of the second character on itself: 巨大化 2. It grows about its centre and
// stands on its feet, so it reaches left into the first character's cell and up into the row above.
void GrowSecond()
{
    cEdCommand grow = MakeCommand(CMD_STATUS2, 0);
    grow.m_vParams.At(0) = STATE_SUBJECT_SELF;
    grow.m_vParams.At(1) = STATE_GIANT;
    grow.m_vParams.At(2) = 2;
    ExecStatusOp2(g_Charas.At(1), grow);
}

void RemoveFirst()
{
    EraseChara(g_Charas.begin());
}

// A computer character summoned at x 600, appended to the lists.
void SummonOne()
{
    REQUIRE(g_pStageScene->SummonCharaAt(600, 352, 1, 0, cEdShot(), FixtureChara(1, 1)) == 1);
}

void RemoveFirstAndSummonOne()
{
    RemoveFirst();
    SummonOne();
}

// While alive, an item's effect of kChangingEffectKind makes the change given instead of its own:
// the stage's characters change in the middle of the hit tests, between one shot and the next. The
// effect table and the stage's item palette come back as they were after.
class cChangingItem {
public:
    explicit cChangingItem(void (*change)()) : m_Saved(ItemEffectTable[kChangingEffectKind])
    {
        Change() = change;
        ItemEffectTable[kChangingEffectKind] = Run;
        g_StageLoadBuffer.m_vItemPalette = {ShownItem(0, kChangingEffectKind)};
    }
    ~cChangingItem()
    {
        ItemEffectTable[kChangingEffectKind] = m_Saved;
        g_StageLoadBuffer.m_vItemPalette.clear();
    }
    cChangingItem(const cChangingItem&) = delete;
    cChangingItem& operator=(const cChangingItem&) = delete;

private:
    static void (*&Change())()
    {
        static void (*change)() = nullptr;
        return change;
    }
    static int Run(cHero&, const cEdCommand&)
    {
        Change()();
        return 0;
    }
    ItemEffect m_Saved;
};

// A 16 × 16 shot of the hero's faction with its top-left at grid (x, y).
cShotObject& HeroShotAt(double x, double y, int power)
{
    cShotObject& shot = ShotAt(Player[0], 0, power);
    shot.m_dX = x;
    shot.m_dY = y;
    shot.ClampX(2);
    shot.ClampY(2);
    return shot;
}

} // namespace

TEST_CASE("a hit whose item moves, grows, removes or summons characters leaves the next shot meeting them where they are")
{
    struct Case {
        const char* name;
        int firstHits;            // the character (0, 1, 2 in map order) that the item's shot hits
        void (*change)();
        double secondX, secondY;  // the top-left of the piercing shot fired next
        std::vector<int> met;     // the characters it meets, in map order
    };
    const Case cases[] = {
        {"a warp takes the second character to a cell of its own", 0, WarpSecond, 584, 360, {1}},
        {"a growth reaches the second character into the first one's cell and the row above", 0, GrowSecond, 432,
         320, {1}},
        {"a removal moves the later characters up the list", 2, RemoveFirst, 456, 360, {1}},
        {"a summon lengthens the list", 0, SummonOne, 520, 360, {2}},
        {"a removal and a summon keep the number of characters, each one further up the list", 2,
         RemoveFirstAndSummonOne, 456, 360, {1}},
    };
    for (const Case& c : cases) {
        const std::string name = c.name;
        CAPTURE(name);
        cStageFixture stage(kChangedMap);
        Ready(stage);
        std::vector<int> ids;
        for (cCharaObject& chara : g_Charas) {
            ScalableBoxes(chara);
            ids.push_back(chara.m_nId);
        }
        cChangingItem item(c.change);
        const cCharaObject& hit = stage.Chara(c.firstHits);
        cShotObject& first = HeroShotAt(hit.m_dX + 8, hit.m_dY + 8, 1);
        first.m_Shot.m_cItemPalette = 2;
        first.m_Shot.m_sItemIndex = 0;
        cShotObject& second = HeroShotAt(c.secondX, c.secondY, 1);
        second.m_Shot.m_bPierceCharas = 1;

        CHECK(stage.Scene().ProcessHits() == 0);
        CHECK(Takings(stage) == 1);
        std::string met, expected;
        for (int id : second.m_HitCharas)
            met += std::to_string(std::find(ids.begin(), ids.end(), id) - ids.begin()) + " ";
        for (int chara : c.met)
            expected += std::to_string(chara) + " ";
        CHECK(met == expected);
    }
}

namespace {

bool HitCellsOverlap(const HitCellBox& a, const HitCellBox& b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// Boxes of every kind the stage makes, with edges often on a cell border (multiples of 64).
HitCellBox HitCellsRandomBox(std::mt19937& random)
{
    const auto edge = [&random] {
        const double dot = double(int(random() % 1400) - 400);
        return random() % 3 == 0 ? std::round(dot / 64) * 64 : dot;
    };
    const double left = edge(), top = edge();
    switch (random() % 10) {
    case 0: return {left, top, left + 700 + double(random() % 900), top + 40};  // wider than 8 cells
    case 1: return {left, top, left - double(random() % 50), top + 31};          // inverted
    case 2: return {left - 5e9, top, left - 5e9 + 31, top + 31};                // far off the stage
    default: return {left, top, left + double(random() % 96), top + double(random() % 96)};
    }
}

} // namespace

TEST_CASE("the cells name every object whose box overlaps, each once and in order")
{
    std::mt19937 random(1215);
    for (int round = 0; round < 40; ++round) {
        std::vector<HitCellBox> boxes;
        const int count = 1 + int(random() % 60);
        for (int i = 0; i < count; ++i)
            boxes.push_back(HitCellsRandomBox(random));
        cHitCells cells;
        cells.Build(boxes);
        std::vector<int> found;
        for (int query = 0; query < 60; ++query) {
            const HitCellBox box = HitCellsRandomBox(random);
            cells.Near(box, found);
            CAPTURE(round);
            CAPTURE(query);
            for (std::size_t i = 1; i < found.size(); ++i)
                REQUIRE(found[i - 1] < found[i]);
            for (int i = 0; i < count; ++i)
                if (HitCellsOverlap(boxes[std::size_t(i)], box))
                    REQUIRE(std::binary_search(found.begin(), found.end(), i));
        }
    }
}

TEST_CASE("the cell of a coordinate is the floor of its quotient by the cell side, for every place")
{
    // Borders of cells from either side, negatives, signed zeros, the smallest fractions and the
    // ends of a stage's reach: the integer floor must agree with std::floor on each.
    const double below64 = std::nextafter(64.0, 0.0), reach = std::nextafter(1e9, 0.0);
    const double table[] = {0.0, -0.0, 64, -64, 128, -128, -6400, 6400, below64, -below64,
                            std::nextafter(-64.0, 0.0), std::nextafter(-64.0, -1e9), std::nextafter(64.0, 1e9),
                            std::nextafter(0.0, 1.0), std::nextafter(0.0, -1.0), 0.5, -0.5, 63.5, -63.5,
                            -1e-300, 1e-300, 31, -31, 999999936, -999999936, reach, -reach,
                            std::nextafter(-999999936.0, 0.0), std::nextafter(999999936.0, 0.0)};
    for (double dots : table) {
        CAPTURE(dots);
        CHECK(cHitCells::CellOf(dots) == static_cast<int64_t>(std::floor(dots / cHitCells::kCellDots)));
    }
    std::mt19937_64 random(74);
    std::uniform_real_distribution<double> anywhere(-reach, reach), nearby(-2000, 2000);
    for (int i = 0; i < 200000; ++i) {
        const double dots = i % 2 ? anywhere(random) : nearby(random);
        CAPTURE(dots);
        REQUIRE(cHitCells::CellOf(dots) == static_cast<int64_t>(std::floor(dots / cHitCells::kCellDots)));
    }
}

TEST_CASE("the cells name few objects that are far away, and boxes that are no place at all")
{
    // A row of 32-dot boxes, one every 100 dots: a small box meets its own neighbourhood only.
    std::vector<HitCellBox> boxes;
    for (int i = 0; i < 100; ++i)
        boxes.push_back({i * 100.0, 0, i * 100.0 + 31, 31});
    const double nan = std::numeric_limits<double>::quiet_NaN();
    boxes.push_back({nan, 0, 10, 10});
    cHitCells cells;
    cells.Build(boxes);
    std::vector<int> found;
    cells.Near({5000, 0, 5010, 10}, found);
    CHECK(found.size() <= 4);
    CHECK(std::find(found.begin(), found.end(), 50) != found.end());
    CHECK(found.back() == 100);  // the box of no place is met by every query

    cells.Near({nan, nan, nan, nan}, found);
    CHECK(found.size() == boxes.size());
    cells.Build({});
    cells.Near({0, 0, 10, 10}, found);
    CHECK(found.empty());
}
