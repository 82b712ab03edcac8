// StageScene::StatePlay: one frame of play in update passes, the hero's pass, the moves of the
// characters and the hero's death.
#include "base/ReportLog.h"
#include "common/FrameClock.h"
#include "game/flow/CharaList.h"
#include "game/platform/DisplayBoxes.h"
#include "game/flow/FlowEngine.h"
#include "game/flow/ShotObject.h"
#include "game/records/GameGlobals.h"
#include "game/stage/BlockCollision.h"
#include "game/stage/BlockUnderfoot.h"
#include "game/stage/Hero.h"
#include "game/stage/MainWindowRequests.h"
#include "game/stage/StageReplay.h"
#include "game/stage/StageScene.h"
#include "game/stage/StageSounds.h"
#include "records/EdStage.h"

#include <climits>

namespace {

// Advances the running stage by one frame. StatePlay deals with quitting, pause and replay keys,
// reads the input and ticks the clocks, then runs m_nHitDivision passes and draws. A pass moves
// the block characters, the hero, the other characters and the shots in this order, then settles
// hits and item pick-up. A nonzero result travels up through the calls and ends the frame before
// it is drawn. Characters are followed by id, since a step may erase them from the list.
constexpr int kUnlimitedLife = INT_MAX;

cCheckedList<cCharaObject>::iterator FindChara(int id)
{
    for (auto it = g_Charas.begin(); it != g_Charas.end(); ++it)
        if (it->m_nId == id)
            return it;
    return g_Charas.end();
}

// Only contacts on opposite sides count: left and up together, as in a corner, are no crush.
bool IsCrushed(const cCharaBase& c)
{
    return (c.m_bContactL && c.m_bContactR) || (c.m_bContactU && c.m_bContactD);
}

bool TakesPart(const cCharaObject& c, bool blockPass)
{
    return (c.m_Rec.m_bBlock != 0) == blockPass && !c.m_bDead && c.m_bPresent && c.m_bActing;
}

} // namespace

void StageScene::TickPlayTime()
{
    if (m_nPlayTime >= kMaxPlayTime)
        return;
    // The time is in hundredths of a second at 60 frames a second: 90 frames give 150. It is
    // worked out from the frame count because adding 100 / 60 per frame would add 1 in integers
    // and give 90.
    ++m_nPlayFrames;
    m_nPlayTime = m_nPlayFrames * 100 / 60;
    if (m_nPlayTime > kMaxPlayTime)
        m_nPlayTime = kMaxPlayTime;
}

int StageScene::TickTimeLimit(int step)
{
    if (m_bNoTimeLimit)
        return 0;
    // The shared counter of the frame clock: the time display beeps when it stands at 0.
    if (!TickEvery(1, 60))
        return 0;
    m_nTimeLeft += step;
    if (m_nTimeLeft > 999) {
        m_nTimeLeft = 999;
        return 0;
    }
    // The limit strikes on reaching 0: 1 with a step of −1 returns 1. Later ticks report 1 again,
    // as −1 is set back to 0, hence the check for a dead hero in StatePlay.
    if (m_nTimeLeft > 0)
        return 0;
    m_nTimeLeft = 0;
    return 1;
}

// Returns 1 in every case, so a caller can pass the result on and end the frame.
int StageScene::KillHero(const char* trace)
{
    if (trace)
        ECLogWrite(trace);
    PlaySystemSound(8);
    // Only a result of 1 finishes the run here and goes to the result state. Otherwise play goes
    // on with a dead hero until Draw sees its death effect end and calls EndHeroDeath.
    if (Player[0].KillChara() == 1) {
        FinishRun();
        m_nState = 4;
    }
    return 1;
}

// Pressed from both sides: the four contact flags go to the error-capture log and the hero dies
// in the rectangle it had before the pass.
int StageScene::KillCrushedHero(cHero& hero, const char* trace)
{
    ECLogPrintf("Player[P1].LRUD = %d,%d,%d,%d", hero.m_bContactL, hero.m_bContactR, hero.m_bContactU,
                hero.m_bContactD);
    hero.RestoreHitRect();
    return KillHero(trace);
}

// Runs once a pass, not once a frame. Life is lowered before the test: 1 becomes 0 and survives
// this tick, and the next one erases the object at −1.
void StageScene::TickLifetimes()
{
    for (auto it = g_Charas.begin(); it != g_Charas.end();) {
        // The order of the tests matters: dead characters, which DrawObjects erases when their
        // effect ends, and unlimited lives must not be counted down.
        if (it->m_bDead || it->m_nLife == kUnlimitedLife || --it->m_nLife >= 0)
            ++it;
        else
            it = EraseChara(it);
    }
    for (auto it = g_Items.begin(); it != g_Items.end();) {
        if (it->m_nLife == kUnlimitedLife || --it->m_nLife >= 0)
            ++it;
        else
            it = g_Items.erase(it);
    }
}

// Has to run before anything moves: IsCrushed may see only contacts of this pass, and the previous
// positions must be those before the first step.
void StageScene::StartPass()
{
    for (cCharaObject& chara : g_Charas) {
        chara.TickHitImmunity();
        chara.ClearContactFlags();
        chara.SavePrevPos();
    }
    cHero& hero = Player[0];
    hero.TickHitImmunity();
    hero.ClearContactFlags();
    hero.SavePrevPos();
    hero.SavePrevFootBlock();
    hero.SavePrevFacing();
    m_ScrollX.Step();
    m_ScrollY.Step();
}

int StageScene::RunHeroPass()
{
    cHero& hero = Player[0];
    hero.StartFlowsByTrigger(TRIGGER_ALWAYS);
    if (hero.UpdateFlows(0))
        return KillHero(nullptr);
    // The same codes as in EndOfPassResult: 1 finishes the run, 2 kills the hero.
    if (m_nClearRequest == 1) {
        FinishRun();
        m_nState = 4;
        return 1;
    }
    if (m_nClearRequest == 2)
        return KillHero(nullptr);
    if (m_bHpCheck && CheckHpDeaths())
        return 1;
    ApplyBlockUnderfoot(hero);
    if (hero.m_bRiding)
        RideOnCharacter(hero);
    hero.StepX();
    ClampHeroToViewX(hero);
    if (TestBlockCollisionX(hero) == 2)
        return KillHero("Dead 1");
    // Clamped a second time so that a position changed by the block test is held in the view as
    // well.
    ClampHeroToViewX(hero);
    // The qualified name calls the cCharaBase version even if the object's own class overrides it.
    hero.cCharaBase::ApplyGravity();
    if (hero.StepY() == 7)
        return KillHero("Dead 2");
    if (ClampHeroToViewY(hero) == 2)
        return KillHero("Dead 3");
    if (TestBlockCollisionY(hero) == 2)
        return KillHero("Dead 4");
    if (ClampHeroToViewY(hero) == 2)
        return KillHero("Dead 5");
    // Tested here for the contacts so far and again at the end, after block characters and squeeze
    // tests. While m_nCrushGrace is not 0 these deaths are withheld.
    if (IsCrushed(hero) && hero.m_nCrushGrace == 0)
        return KillCrushedHero(hero, "Dead SP");
    // The collision call stands first in the condition, so it runs during the grace too; only the
    // death is skipped.
    if (CollideBlockCharas(hero) == 2 && !hero.m_bDead && hero.m_nCrushGrace == 0)
        return KillHero("Dead 6");
    if ((hero.m_bContactL || hero.m_bContactR) && TestSqueezeX(hero) == 2 && !hero.m_bDead && hero.m_nCrushGrace == 0)
        return KillHero("Dead 7");
    if ((hero.m_bContactU || hero.m_bContactD) && TestSqueezeY(hero) == 2 && !hero.m_bDead && hero.m_nCrushGrace == 0)
        return KillHero("Dead 8");
    if (IsCrushed(hero) && hero.m_nCrushGrace == 0)
        return KillCrushedHero(hero, "Dead 9");
    hero.DecayImpactX();
    hero.DecayImpactY();
    return 0;
}

// Ends a character whose flows finished it. One marked m_bRemoved goes without death handling and
// returns 0; for the others the result of HandleObjectDeath decides whether the pass stops.
int StageScene::EndCharaAfterFlows(int id)
{
    auto it = FindChara(id);
    if (it->m_bRemoved) {
        EraseChara(it);
        return 0;
    }
    const int result = HandleObjectDeath(*it);
    // Looked up again because the death handling may have erased the character, which would leave
    // the old iterator dangling.
    it = FindChara(id);
    // With this switch on, the character stays in the list for its effect unless the result is 1;
    // with it off, it is erased at once and without sound 9.
    if (g_System.m_bDeathEffectForStatus) {
        if (result == 1) {
            if (it != g_Charas.end())
                EraseChara(it);
            return 1;
        }
        PlaySystemSound(9);
        return result;
    }
    if (it != g_Charas.end())
        EraseChara(it);
    return result;
}

int StageScene::MoveChara(int id, bool blockPass)
{
    auto it = FindChara(id);
    it->StartFlowsByTrigger(TRIGGER_ALWAYS);
    if (it->UpdateFlows(0))
        return EndCharaAfterFlows(id) ? 1 : 0;
    // CheckHpDeaths may erase characters, this one too: it is looked up again afterwards.
    if (m_bHpCheck && CheckHpDeaths())
        return 1;
    it = FindChara(id);
    if (it == g_Charas.end())
        return 0;
    cCharaObject& c = *it;
    if (!blockPass && c.m_bRiding)
        RideOnCharacter(c);
    // Both outcomes are collected rather than acted on at once, so both axes are always stepped; a
    // crush then takes precedence over vanishing.
    bool vanish = false, crushed = false;
    vanish = c.StepX() == 4;
    crushed = TestBlockCollisionX(c) == 2;
    c.cCharaBase::ApplyGravity();
    const int stepY = c.StepY();
    crushed = crushed || stepY == 7;
    vanish = vanish || stepY == 8;
    // The call stands left of the || so that it runs even when the character is already crushed;
    // the other way round it would be skipped.
    crushed = TestBlockCollisionY(c) == 2 || crushed;
    if (!blockPass) {
        crushed = CollideBlockCharas(c) == 2 || crushed;
        TestSqueezeX(c);
        TestSqueezeY(c);
        crushed = crushed || IsCrushed(c);
    }
    if (crushed) {
        PlaySystemSound(9);
        const int result = HandleObjectDeath(c);
        if (result == 1) {
            it = FindChara(id);
            if (it != g_Charas.end())
                EraseChara(it);
        }
        return result ? 1 : 0;
    }
    if (vanish) {
        EraseChara(it);
        return 0;
    }
    c.DecayImpactX();
    c.DecayImpactY();
    return 0;
}

int StageScene::RunCharaPass(bool blockPass)
{
    // Ids are collected first because a move may erase characters, which could invalidate a held
    // iterator. A character added during the pass is not in this list.
    std::vector<int> ids;
    for (const cCharaObject& chara : g_Charas)
        if (TakesPart(chara, blockPass))
            ids.push_back(chara.m_nId);
    for (int id : ids) {
        // Killed earlier in this pass (by a shot, a body, a status change): its death effect
        // plays, it moves no more.
        auto it = FindChara(id);
        if (it == g_Charas.end() || it->m_bDead)
            continue;
        // A move can also end play indirectly, so the state and the hero are checked after each
        // one.
        if (MoveChara(id, blockPass) || m_nState != 2 || Player[0].m_bDead)
            return 1;
    }
    return 0;
}

void StageScene::ApplyVanishRules()
{
    cEdStage& stage = g_StageLoadBuffer;
    for (auto it = g_Charas.begin(); it != g_Charas.end();) {
        const bool block = it->m_Rec.m_bBlock != 0;
        const bool ruled = block ? m_bVanishBlockCharas : m_bVanishCharas;
        // Rule 0 is for ordinary characters, 1 for block characters and 2 for items. Dead or
        // absent characters are passed over.
        if (ruled && !it->m_bDead && it->m_bPresent && it->IsOutOfVanishRange(stage.m_VanishRules[block ? 1 : 0]))
            it = EraseChara(it);
        else
            ++it;
    }
    if (!m_bVanishItems)
        return;
    for (auto it = g_Items.begin(); it != g_Items.end();) {
        if (it->IsOutOfVanishRange(stage.m_VanishRules[2]))
            it = g_Items.erase(it);
        else
            ++it;
    }
}

int StageScene::EndOfPassResult(int result)
{
    if (result == 1) {
        FinishRun();
        m_nState = 4;
        return 1;
    }
    if (result == 2)
        return KillHero(nullptr);
    return 0;
}

int StageScene::RunPass(int pass)
{
    m_nPass = pass;
    ++m_nPassCount;
    UpdatePresence();
    cHero& hero = Player[0];
    if (!hero.m_bDead)
        TickLifetimes();
    StartPass();
    // The chain stops at the first step that ends the frame. Block characters go before the hero,
    // so it collides with them where they stand after their move.
    if (!hero.m_bDead && (RunCharaPass(true) || RunHeroPass() || RunCharaPass(false)))
        return 1;
    // Shots keep moving after the hero's death, while characters stand still and hits are no
    // longer tested.
    RunShotPass(pass);
    if (hero.m_bDead)
        return 0;
    if (pass == 1)
        ApplyVanishRules();
    if (EndOfPassResult(ApplyBlockItem(hero)) || EndOfPassResult(ProcessHits()))
        return 1;
    return !hero.m_bDead && EndOfPassResult(PickUpItems(hero));
}

int StageScene::StatePlay()
{
    if (m_bQuit) {
        PostMainWindowClose();
        return 1;
    }
    if (IsPauseKeyPressed()) {
        m_nStateFrame = 0;
        m_nState = 3;
        return 1;
    }
    if (HandleReplayKeys())
        return 1;
    ++m_nFrameCount;
    if (ReadFrameInput())
        return 1;
    cHero& hero = Player[0];
    TickPlayTime();
    // The limit keeps ticking for a dead hero; only the second death is held back.
    if (TickTimeLimit(-1) && !hero.m_bDead)
        return KillHero(nullptr);
    // A ワープ pins a screen position for the frame it ran in only.
    hero.m_bPinX = hero.m_bPinY = 0;
    hero.ClearFlowFrameFlags();
    for (cCharaObject& chara : g_Charas) {
        chara.m_bPinX = chara.m_bPinY = 0;
        if (!chara.m_bDead)
            chara.ClearFlowFrameFlags();
    }
    // A value below 1 runs no pass, and the frame is only drawn.
    const int passes = g_StageLoadBuffer.m_nHitDivision;
    for (int pass = 1; pass <= passes; ++pass)
        if (RunPass(pass))
            return 1;
    Draw(1, 0, 1, 1);
    return 1;
}
