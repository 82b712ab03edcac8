// cHero: the player's character, the only element of Player.
#pragma once

#include "game/flow/CharaBase.h"
#include "game/stage/HitBox.h"
#include "records/EdCommand.h"

#include <list>
#include <vector>

class cInput;
struct DDSURFACEDATA;

// One box shown on the screen for the hit-range display.
struct HitBoxView {
    int nType = 0;      // 0 body box, 1 body-hit box, 2 item-hit box, 3 shot-hit box
    int nMode = 0;      // 0 not shown, 1 filled, 2 one-dot frame
    int nColour = 0;
    int nX = 0, nY = 0;
    int nWidth = 0, nHeight = 0;
    int nCounter = 0;   // colour cycle 0..31
};

// The hero's object id. Characters, items and shots count their ids up from 0 in each stage, so
// the hero takes one below them all: a lookup, owner, carrier or immunity by id then never mistakes
// the hero for the stage's first character, nor that character for the hero.
constexpr int kHeroId = -1;

// Owned by Player, rebuilt by the stage set-up. Stage thread only.
class cHero : public cCharaBase {
public:
    // Builds the hero from its palette entry placed with its cell centre at (x, y): the entry's
    // giant size 0 becomes 1 (in the entry itself); boxes from the stage's settings; flight,
    // giant size, facing and flows from the entry; the jump and block-effect state at rest.
    void SetupFromPlacement(int id, cEdChara& entry, double x, double y);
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
    // Called by the jump command in every pass while it runs. By the command's parameter 0 the
    // height is fixed (0), set by how long the jump key of the current flow's last key condition
    // is held (1: released before the command's time, the rise is cut to 0.3 once), or chosen by
    // the inertia speed (2: parameter 2's height at or above the speed of parameter 1, parameter
    // 4's at or below that of parameter 3, interpolated between).
    // A jump from a carrier starts in the last pass of a frame.
    void StartJump(cCommandInst& jump) override;
    // The graphic's screen rectangle: on an auto-scrolling axis the position and the view are
    // truncated apart, so that the hero does not shake against the scrolling view.
    void UpdateHeroScreenRect();
    // The character, then the shown hit boxes; each box's colour cycles over 32 drawn frames
    // (except on an 8-bit screen with colour animation).
    void Draw(DDSURFACEDATA* surface, int frozen);
    // Darkens the view outside the hero's sight: the stage's sight mask (W × H = 1280 + 2r ×
    // 960 + 2r, r the sight range in dots, the window at its centre) copied over the view so
    // that its window lies on the hero, ahead of it for the forward shapes. Nothing for the sight
    // "画面内全て" or without a surface or mask.
    void DrawSight(DDSURFACEDATA* surface, DDSURFACEDATA* mask);
    // Start of a pass: the block the hero last landed on and its facing, for the stage's tests of
    // a change (a pass without ground under the feet, the body settling onto its block, is no step
    // onto another block).
    void SavePrevFootBlock() { m_pPrevGroundBlock = m_pLastGroundBlock; }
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

private:
    // The jump leaves the ground (from a carrier only in the frame's last pass) at `speed`.
    void BeginJump(cCommandInst& jump, double speed);
};

// The hero objects of the running stage: exactly one during play, rebuilt by the stage set-up.
extern cCheckedVector<cHero>& Player;
