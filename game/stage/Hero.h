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
