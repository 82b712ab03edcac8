// cHero: the player's character, the only element of Player.
#pragma once

#include "game/flow/CharaBase.h"
#include "game/stage/HitBox.h"
#include "records/EdCommand.h"

#include <list>
#include <vector>

class cInput;

// One box shown on the screen for the hit-range display.
struct HitBoxView {
    int nType = 0;      // 0 body box, 1 body-hit box, 2 item-hit box, 3 shot-hit box
    int nMode = 0;      // 0 not shown, 1 filled, 2 one-dot frame
    int nColour = 0;
    int nX = 0, nY = 0;
    int nWidth = 0, nHeight = 0;
    int nCounter = 0;   // colour cycle 0..31
};

// Owned by Player, rebuilt by the stage set-up. Stage thread only.
class cHero : public cCharaBase {
public:
    // The body box of the stage's hero settings for the current fly mode: centred, or at the
    // bottom of the 32 × 32 cell.
    void GetBodyBoxFromSettings(int& offX, int& offY, int& width, int& height) const;
    // Flight on or off: speeds zeroed when landing from flight, two passes of crush grace on a
    // change, every box rebuilt from the stage's settings (scaled by the giant size with
    // applyScale), then the hit-box views.
    void SetFlyMode(int mode, int applyScale);
    // The four shown boxes, largest area first.
    void RebuildHitBoxViews();
    void ScaleHitBoxes(int scale) override;
    void UpdateHitBoxX() override;
    void UpdateHitBoxY() override;
    // The view follows the hero (on axes without automatic scrolling), then the hero is held in
    // the scroll range while flying, in the stage while walking.
    int OnMoveX() override;
    int OnMoveY() override;
    // Always 0.
    int StepX() override;
    // The edge code of the move; 7 when a walker falls out below.
    int StepY() override;
    // One update pass of the hero's flows; onlyDeath runs only its death flows. 1 when it died.
    // The jump hold is reset in a pass without a jump command.
    int UpdateFlows(int onlyDeath) override;
    // 0 while the item is among the touched ones, else 1.
    int IsNewTouch(int itemId) const;
    void ForgetTouch(int itemId);
    void SavePrevFacing() { m_bPrevRight = m_bRight; }
    // Items (HeroItems.cpp). TakeItem runs an item's effect list on the hero in order: 2 as soon
    // as the HP is 0 or below after an effect, an effect's non-zero result at once, else 0 (2 when
    // the HP ended at 0). Nested takings (an effect that takes another item) stop at a fixed
    // depth: a deeper one does nothing and gives 0.
    int TakeItem(const cCheckedVector<cEdCommand>& effects);
    // The taken item's cell (graphic kind, number, frame) rising above the hero for 30 frames.
    void ShowTakenItem(int kind, int16_t number, int frame);
    // The flow changes queued while the hero's flows ran, applied in the order taken, then
    // forgotten; the end of the hero's flow update calls it.
    void ApplyPendingFlowChanges();

    cInput* m_pInput = nullptr;
    int m_nJumpHold = 0;
    int m_bJumpHoldOk = 1;
    int m_bNoJumpBlock = 0;
    double m_dBlockRateStep = 0;
    int m_bJumped = 0;
    int m_bPrevRight = 0;
    std::list<int> m_TouchedItems;
    int m_nBlockEffect = 0;
    double m_dBlockEffect = 0;
    int m_nBlockEffectLeft = 0;
    int m_nBlockItemWait = 0;
    int m_nFrames = 0;
    HitBox m_ItemHit;
    std::vector<HitBoxView> m_HitBoxViews;
    std::vector<cEdCommand> m_PendingFlowChanges;
};

// The hero objects of the running stage: exactly one during play, rebuilt by the stage set-up.
extern cCheckedVector<cHero>& Player;
