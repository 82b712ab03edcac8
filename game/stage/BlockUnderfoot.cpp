// The block action under the hero with the effect it keeps running for one frame, and the
// block's item with its wait.
#include "game/stage/BlockUnderfoot.h"

#include "game/flow/CharaPhysics.h"
#include "game/records/ItemEntry.h"
#include "game/stage/Hero.h"
#include "game/stage/StageBlocks.h"
#include "game/stage/StageScene.h"
#include "game/stage/StageSounds.h"
#include "game/stage/StageTiming.h"

#include <algorithm>

namespace {

// Applies the block under a walking hero in two independent steps, each called once per pass.
// ApplyBlockUnderfoot starts the block's action when no effect is running and then runs the
// effect, so a new speed change or drift already acts in the pass that starts it. ApplyBlockItem
// gives the block's item and counts down the wait before the next one. Both keep their state in
// the hero, and their counters are in passes, not frames.
enum BlockAction {
    ACTION_JUMP = 1,        // "ジャンプ X=高さ(hbl)"
    ACTION_NO_JUMP = 2,     // "ジャンプ禁止"
    ACTION_SPEED = 3,       // "移動速度変更 X=％"
    ACTION_DRIFT_LEFT = 4,  // "左移動 X=移動速度"
    ACTION_DRIFT_RIGHT = 5, // "右移動 X=移動速度"
};

void StartAction(cHero& hero, const cEdBlock& block)
{
    const int x = block.m_nActionX;
    switch (block.m_cAction) {
    case ACTION_JUMP:
        PlaySystemSound(10);
        // The height is read as a signed byte, so 255 means −1. The speed must be set before
        // JumpRiseTime derives the hold time from it.
        hero.m_dVY = JumpVelocityHbl(static_cast<signed char>(x));
        hero.m_bJumpStarted = hero.m_bJumping = 1;
        hero.m_bJumpHoldOk = 0;
        hero.m_nJumpHold = JumpRiseTime(hero.m_dVY);
        break;
    case ACTION_NO_JUMP:
        hero.m_bNoJumpBlock = 1;
        break;
    case ACTION_SPEED:
        hero.m_nBlockEffect = ACTION_SPEED;
        // A percentage becomes a factor: 150 gives 1.5.
        hero.m_dBlockEffect = x * 0.01;
        hero.m_nBlockEffectLeft = PassCount();
        break;
    case ACTION_DRIFT_LEFT:
    case ACTION_DRIFT_RIGHT:
        hero.m_nBlockEffect = block.m_cAction;
        // The drift is in tenths and shared out by the pass factor: 25 with a factor of 2 adds
        // 1.25 to the speed in each pass.
        hero.m_dBlockEffect = x * 0.1 / PassFactor();
        hero.m_nBlockEffectLeft = PassCount();
        break;
    default:
        break;
    }
    // The ban outlasts the block that set it; here it is lifted only when an active block with
    // another action, or with none, is handled.
    if (block.m_cAction != ACTION_NO_JUMP)
        hero.m_bNoJumpBlock = 0;
}

void RunEffect(cHero& hero)
{
    switch (hero.m_nBlockEffect) {
    case ACTION_SPEED:
        hero.m_dVX *= hero.m_dBlockEffect;
        break;
    case ACTION_DRIFT_LEFT:
        hero.m_dVX -= hero.m_dBlockEffect;
        // Inertia against the drift is dropped, while inertia along it stays.
        if (hero.m_dInertiaX > 0)
            hero.m_dInertiaX = 0;
        break;
    case ACTION_DRIFT_RIGHT:
        hero.m_dVX += hero.m_dBlockEffect;
        if (hero.m_dInertiaX < 0)
            hero.m_dInertiaX = 0;
        break;
    default:
        break;
    }
    // With a pass count of 3 the first two passes leave here and the third ends the effect, so the
    // next pass can start a new one.
    if (--hero.m_nBlockEffectLeft > 0)
        return;
    hero.m_nBlockEffectLeft = 0;
    if (hero.m_dVY >= 0)
        hero.m_dVY += 1.0;
}

constexpr int kItemWaitFrames = 60;

}  // namespace

int ApplyBlockUnderfoot(cHero& hero)
{
    if (hero.m_bFly)
        return 0;
    if (hero.m_pGroundBlock && hero.m_nBlockEffectLeft == 0 && IsBlockActive(*hero.m_pGroundBlock, hero.m_nForce))
        StartAction(hero, *hero.m_pGroundBlock);
    if (hero.m_nBlockEffectLeft != 0)
        RunEffect(hero);
    return 0;
}

int ApplyBlockItem(cHero& hero)
{
    if (hero.m_bFly)
        return 0;
    bool gave = false;
    cEdBlock* block = hero.m_pGroundBlock;
    if (block && hero.m_nBlockItemWait == 0 && IsBlockActive(*block, hero.m_nForce) && block->m_cItemSource != 0) {
        if (cEdItem* entry = GetItemEntry(block->m_cItemSource, block->m_sItemIndex)) {
            // A cleared stage or a dead hero ends the call before any wait is set.
            if (const int result = g_pStageScene->GiveItemFromEntry(*entry, hero))
                return result;
            // At 2 passes per frame this is 120, and the countdown below already takes it to 119
            // in this call.
            hero.m_nBlockItemWait = kItemWaitFrames * PassCount();
            // Keeps the step test below from wiping the wait just set, which would give the item
            // again on the next pass.
            gave = true;
        }
    }
    if (hero.m_nBlockItemWait == 0)
        return 0;
    // Leaving the ground cancels the wait, so landing gives the item at once.
    if (hero.m_bAirborne) {
        hero.m_nBlockItemWait = 0;
        return 0;
    }
    hero.m_nBlockItemWait = std::max(hero.m_nBlockItemWait - 1, 0);
    // Stepping onto another block gives its item on the next pass.
    if (hero.m_pGroundBlock && hero.m_pLastGroundBlock != hero.m_pPrevGroundBlock && !gave) {
        hero.m_nBlockItemWait = 0;
        if (hero.m_dVY >= 0)
            hero.m_dVY += 1.0;
    }
    return 0;
}
