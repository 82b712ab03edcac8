// cCharaBase: construction and copies, set-up, centre setters, scale and the flow lists.
#include "game/flow/CharaBase.h"

#include "game/flow/CharaPhysics.h"
#include "game/records/GameGlobals.h"
#include "game/stage/Hero.h"

#include <algorithm>

// Creates, copies and resets characters and keeps their flow instances tied to their own record.
// Each instance in m_Flows belongs to the entry of the same index in m_Rec.m_vFlows, so both lists
// have to change together, and RelinkFlows restores the pointers after a copy, a new flow list or
// a deletion. The centre setters and the scale correction change m_dX or m_dY and then call
// OnMoveX or OnMoveY, which lets an override react to the new place.
cCharaBase::cCharaBase()
{
    m_SwitchOn.resize(kSwitchCount);
    m_SwitchRelease.resize(kSwitchCount);
    m_SwitchStarted.resize(kSwitchCount);
    m_Vars.resize(kVarCount);
}

cCharaBase::~cCharaBase() = default;

cCharaBase::cCharaBase(const cCharaBase& other) : cCharaFields(other)
{
    RelinkFlows();
}

cCharaBase& cCharaBase::operator=(const cCharaBase& other)
{
    CopyChara(other);
    return *this;
}

void cCharaBase::CopyChara(const cCharaBase& other)
{
    if (this == &other)
        return;
    cCharaFields::operator=(other);
    RelinkFlows();
}

void cCharaBase::KeepFootOnScale(int newScale, int oldScale)
{
    if (newScale == oldScale)
        return;
    const int d = newScale - oldScale;
    // y grows downward, so a larger scale lowers y to keep the foot in place. From scale 1 to 3
    // with a base height of 32, d is 2 and y drops by 64; shrinking makes d negative and moves the
    // character down.
    m_dY -= g_System.m_bOldGiantFlyPos ? d * m_nBaseHeight : d * (m_nBaseGraphH - m_nBaseOffY);
    OnMoveY();
}

void cCharaBase::SetCenterX(int x)
{
    m_dX += x - CentreX();
    OnMoveX();
}

void cCharaBase::SetCenterY(int y)
{
    m_dY += y - CentreY();
    OnMoveY();
}

void cCharaBase::SetCenter(int x, int y)
{
    SetCenterX(x);
    SetCenterY(y);
}

void cCharaBase::SetCenterAndStop(int x, int y, cCommandInst* move)
{
    SetCenter(x, y);
    move->m_dVelX = move->m_dVelY = 0;
}

void cCharaBase::SetCenterXAndStop(int x, cCommandInst* move)
{
    SetCenterX(x);
    // Both components are cleared although just x was set, so the command's vertical motion stops
    // too.
    move->m_dVelX = move->m_dVelY = 0;
}

void cCharaBase::SetCenterYAndStop(int y, cCommandInst* move)
{
    SetCenterY(y);
    move->m_dVelX = move->m_dVelY = 0;
}

// Flow instances are not relinked here, although assigning m_Rec replaces the flow records they
// point at; rebuild or relink them before they are used again.
void cCharaBase::SetupRecord(const cEdChara* rec, double spawnX, double spawnY, int16_t copyIndex)
{
    m_nCopyNo = copyIndex;
    m_Watchers.clear();
    m_Summons.clear();
    m_pTarget = Player.empty() ? nullptr : &Player[0];
    if (m_pTarget) {
        auto& watchers = m_pTarget->m_Watchers;
        // A repeated set-up must not enter the character twice in its target's list.
        if (std::find(watchers.begin(), watchers.end(), this) == watchers.end())
            watchers.push_back(this);
    }
    m_nNextFlowSerial = 0;
    for (auto* switches : {&m_SwitchOn, &m_SwitchRelease, &m_SwitchStarted})
        switches->assign(kSwitchCount, 0);
    m_bSwitchReleasePending = 0;
    m_bFlowDeletePending = 0;
    m_SpawnX = spawnX;
    m_SpawnY = spawnY;
    m_ImpactX = m_ImpactY = m_PrevImpactY = 0;
    m_bImpacted = m_bMovedThisPass = m_bMoveDisabled = 0;
    m_bJumpStarted = m_bJumping = m_bCeilingHit = 0;
    m_nAirPasses = 0;
    m_pGroundBlock = nullptr;
    m_bRiding = m_nCarrierId = 0;
    m_CarrierPrevX = 0;
    m_bTurnRequest = 0;
    ClearContactFlags();
    m_nInvincibleFrames = 0;
    m_nDeathWait = 0;
    m_HpGauge = cGaugeAnime();
    m_SpGauge = cGaugeAnime();
    m_nLastBlockSide = -1;
    m_bAirborne = 1;
    m_Vars.assign(kVarCount, 0);
    // Has to precede the lines below, which derive their values from m_Rec. With a null rec the
    // current HP and SP stay too.
    if (rec) {
        m_Rec = *rec;
        m_nHp = m_Rec.m_nHP;
        m_nSp = m_Rec.m_nSP;
    }
    m_bScrollSync = m_Rec.m_bAutoScrollSync;
    m_bRemoved = 0;
    m_nSight = m_Rec.m_cViewRange * 16;
    m_dBrake = ScaleSpeedParam(m_Rec.m_sStopEase);
    m_CharaEffect.Reset();
    if (m_Rec.m_sInitEffect != 0)
        m_CharaEffect.Set(m_Rec.m_sInitEffect, m_Rec.m_cInitEffectMode, m_Rec.m_bInitEffectLoop);
    m_Immunities.clear();
    // Forced, because the index comes from the record itself and an unforced call would see no
    // change.
    SetAnimeSet(m_Rec.m_sAnimeSet, 1);
    m_AnimeQueue.clear();
}

void cCharaBase::SetHitBoxSize(int bottomAlign, int width, int height)
{
    // Centres the box on a 32-dot cell: with m_nOffX 0 and a width of 20 the offset is 16 - 10 =
    // 6. Bottom-aligned with m_nOffY 0, a height of 24 gives 32 - 24 = 8.
    m_BodyHit.nOffX = m_BodyHit.nBaseOffX = 16 - m_nOffX - (width >> 1);
    m_BodyHit.nOffY = m_BodyHit.nBaseOffY = bottomAlign ? 32 - m_nOffY - height : 16 - m_nOffY - (height >> 1);
    m_BodyHit.nWidth = m_BodyHit.nBaseWidth = width;
    m_BodyHit.nHeight = m_BodyHit.nBaseHeight = height;
}

void cCharaBase::RelinkFlows()
{
    // Stops at the shorter list; instances beyond it keep their old pointers.
    for (std::size_t i = 0; i < m_Flows.size() && i < m_Rec.m_vFlows.size(); ++i) {
        cFlowInst& flow = m_Flows[i];
        cEdFlow& record = m_Rec.m_vFlows[i];
        flow.m_nIndex = static_cast<int>(i);
        flow.m_pFlow = &record;
        flow.m_KeyConds.resize(record.m_vKeyConds.size());
        for (std::size_t j = 0; j < record.m_vKeyConds.size(); ++j)
            flow.m_KeyConds[j] = &record.m_vKeyConds[j];
        for (std::size_t k = 0; k < flow.m_Commands.size() && k < record.m_vCommands.size(); ++k)
            flow.m_Commands[k].m_pCommand = &record.m_vCommands[k];
    }
}

void cCharaBase::SetFlows(const cCheckedVector<cFlowInst>& flows)
{
    m_Flows = flows;
    RelinkFlows();
}

void cCharaBase::DeleteFlow(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_Flows.size())
        return;
    cFlowInst& flow = m_Flows[index];
    // Needs the instance and its record intact, so it comes before both erasures; the flow
    // reference must not be used after them.
    EndFlow(flow, *this);
    RemoveAnimeQueueByFlow(flow.m_nSerial);
    m_Rec.m_vFlows.Erase(static_cast<unsigned>(index));
    m_Flows.Erase(static_cast<unsigned>(index));
    // Later entries moved down: deleting index 1 of 4 turns 2 and 3 into 1 and 2.
    RelinkFlows();
}

int cCharaBase::DeleteFlowsById(uint8_t id)
{
    if (id == 0) {
        for (cFlowInst& flow : m_Flows)
            EndFlow(flow, *this);
        m_Flows.clear();
        m_Rec.m_vFlows.clear();
        m_AnimeQueue.clear();
        RelinkFlows();
        return 0;
    }
    for (std::size_t i = 0; i < m_Flows.size();) {
        // After a deletion the next flow sits at i, so i advances only when nothing was removed.
        if (m_Flows[i].m_pFlow && m_Flows[i].m_pFlow->m_cId == id)
            DeleteFlow(static_cast<int>(i));
        else
            ++i;
    }
    return -1;
}

void cCharaBase::ClearFlowFrameFlags()
{
    for (cFlowInst& flow : m_Flows) {
        flow.m_bTestedThisFrame = 0;
        flow.m_bStartedThisFrame = 0;
    }
    m_SwitchStarted.assign(kSwitchCount, 0);
}
