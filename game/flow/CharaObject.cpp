// cCharaObject: set-up with hit boxes by kind, activity range, stepping with its collision codes,
// jumps and the fixed order of a character's flow step.
#include "game/flow/CharaObject.h"

#include "game/flow/GraphicCells.h"
#include "game/records/GameGlobals.h"
#include "game/stage/StageScene.h"
#include "game/stage/StageSounds.h"
#include "records/EdCommand.h"

namespace {

// Values of m_cActRange: RANGE_VIEW_X tests only the horizontal axis, RANGE_VIEW_Y only the
// vertical one, and RANGE_ALL neither.
enum { RANGE_VIEW = 0, RANGE_VIEW_X = 1, RANGE_VIEW_Y = 2, RANGE_ALL = 3 };
enum { ACT_ONCE_TRUE = 1 };
enum { POSITION_BOTTOM = 1 };

double AutoSpeed(const ScrollState& axis)
{
    return axis.IsScrolling() ? axis.m_dSpeed : 0.0;
}

void WholeCellBox(HitBox& box, int width, int height)
{
    box.nOffX = box.nOffY = box.nBaseOffX = box.nBaseOffY = 0;
    box.nWidth = box.nBaseWidth = width;
    box.nHeight = box.nBaseHeight = height;
}

}  // namespace

void cCharaObject::Setup(int objectId, cEdChara* rec, const cItemObject* carried, double spawnX, double spawnY,
                         int16_t copyIndex)
{
    // The correction is written to the caller's record before SetupRecord receives it.
    if (rec && rec->m_cGiant == 0)
        rec->m_cGiant = 1;
    SetupRecord(rec, spawnX, spawnY, copyIndex);
    const cEdStage& stage = g_StageLoadBuffer;
    const bool block = m_Rec.m_bBlock != 0;
    const bool fly = m_Rec.m_cFly != 0;
    int w = 32, h = 32, offX = 0, offY = 0;
    if (!block) {
        w = fly ? stage.m_nEnemyFlyBlockW : stage.m_nEnemyWalkBlockW;
        h = fly ? stage.m_nEnemyFlyBlockH : stage.m_nEnemyWalkBlockH;
        const int position = fly ? stage.m_nEnemyFlyBlockPos : stage.m_nEnemyWalkBlockPos;
        // The box is centred in the 32-pixel cell or set on its lower edge: a height of 24 gives
        // offY 8 at the bottom and 4 when centred.
        offX = (32 - w) / 2;
        offY = position == POSITION_BOTTOM ? 32 - h : (32 - h) / 2;
    }
    cGameObject::Setup(objectId, m_Rec.m_cOperation, m_Rec.m_cPlayerNo, m_Rec.m_cForce, m_Rec.m_sGraphic, nullptr, 0,
                       offX, offY, w, h, 32, 32, m_Rec.m_bFacingRight, m_Rec.m_cFly, copyIndex);
    if (block) {
        WholeCellBox(m_BodyHit, 32, 32);
        WholeCellBox(m_ShotHit, 32, 32);
    } else {
        // Only the size given to SetHitBoxSize depends on m_cTackleRange; a value outside 0..3
        // makes no call, and the shot box below is the same in every case.
        switch (m_Rec.m_cTackleRange) {
        case 0:
            SetHitBoxSize((fly ? stage.m_nEnemyFlyCharaPos : stage.m_nEnemyWalkCharaPos) == POSITION_BOTTOM,
                          fly ? stage.m_nEnemyFlyCharaW : stage.m_nEnemyWalkCharaW,
                          fly ? stage.m_nEnemyFlyCharaH : stage.m_nEnemyWalkCharaH);
            break;
        case 1: SetHitBoxSize(0, stage.m_nEnemyVsShotW, stage.m_nEnemyVsShotH); break;
        case 2: SetHitBoxSize(0, stage.m_nEnemyShotCharaW, stage.m_nEnemyShotCharaH); break;
        case 3: SetHitBoxSize(0, m_nGraphW, m_nGraphH); break;
        default: break;
        }
        // Centres the shot box in the cell, relative to the object's own offset: with width 20 and
        // m_nOffX 4 this gives 16 - 10 - 4 = 2, so the box spans 6..26 of the cell.
        m_ShotHit.nOffX = m_ShotHit.nBaseOffX = 16 - (stage.m_nEnemyVsShotW >> 1) - m_nOffX;
        m_ShotHit.nOffY = m_ShotHit.nBaseOffY = 16 - (stage.m_nEnemyVsShotH >> 1) - m_nOffY;
        m_ShotHit.nWidth = m_ShotHit.nBaseWidth = stage.m_nEnemyVsShotW;
        m_ShotHit.nHeight = m_ShotHit.nBaseHeight = stage.m_nEnemyVsShotH;
    }
    // The giant scale follows the box set-up because the boxes of non-block characters are scaled
    // from the base values filled in above.
    SetSizeScale(GiantScale(), 1);
    m_bActing = 0;
    m_nIconCounter = 0;
    if (carried)
        m_Item = *carried;
    else
        m_Item.m_bPresent = 0;
    m_bIgnoreRangeX = m_Rec.m_cActRange == RANGE_VIEW_Y || m_Rec.m_cActRange == RANGE_ALL;
    m_bIgnoreRangeY = m_Rec.m_cActRange == RANGE_VIEW_X || m_Rec.m_cActRange == RANGE_ALL;
    m_bHasActed = 0;
    m_BasicAnime.SetPattern(fly ? 0 : 1, 1);
    InsertFlows(m_Rec.m_vFlows, m_bRight, 0, -1);
}

void cCharaObject::ScaleHitBoxes(int factor)
{
    // A block takes its current width and height, so factor plays no part here.
    if (m_Rec.m_bBlock) {
        WholeCellBox(m_BodyHit, m_nWidth, m_nHeight);
        WholeCellBox(m_ShotHit, m_nWidth, m_nHeight);
        return;
    }
    ScaleHitBox(m_BodyHit, factor);
    ScaleHitBox(m_ShotHit, factor);
}

void cCharaObject::UpdateHitBoxX()
{
    PlaceHitBoxX(m_BodyHit, static_cast<int>(m_dX));
    PlaceHitBoxX(m_ShotHit, static_cast<int>(m_dX));
}

void cCharaObject::UpdateHitBoxY()
{
    PlaceHitBoxY(m_BodyHit, static_cast<int>(m_dY));
    PlaceHitBoxY(m_ShotHit, static_cast<int>(m_dY));
}

int cCharaObject::OnMoveX()
{
    return ClampX(2);
}

int cCharaObject::OnMoveY()
{
    return ClampY(2);
}

int cCharaObject::StepX()
{
    // An impact replaces the horizontal speed, while inertia is added to it; inertia does not
    // decay during an impact.
    if (m_ImpactX != 0) {
        m_dVX = m_ImpactX;
    } else if (m_dInertiaX != 0) {
        Decelerate(m_dInertiaX, m_bBrakeX);
        m_dVX += m_dInertiaX;
    }
    // The returned code is that of MoveX; the result of the clamp in OnMoveX is dropped.
    const int code = MoveX(2);
    OnMoveX();
    return code == 3 ? 4 : code;
}

int cCharaObject::StepY()
{
    ApplyImpactY();
    // Vertical inertia acts on flyers only, and m_ImpactY is tested after ApplyImpactY has run.
    if (m_ImpactY == 0 && m_bFly && m_dInertiaY != 0) {
        Decelerate(m_dInertiaY, m_bBrakeY);
        m_dVY += m_dInertiaY;
    }
    const int code = MoveY(2);
    OnMoveY();
    // Code 6 depends on the kind of movement: a walker returns 7 and a flyer 8. Code 3 passes
    // unchanged for a walker, and 5 for a flyer.
    if (!m_bFly && (code == 5 || code == 6))
        return 7;
    if (m_bFly && (code == 3 || code == 6))
        return 8;
    return code;
}

void cCharaObject::StartJump(cCommandInst& jump)
{
    // A refused jump changes nothing and plays no sound.
    if (m_bAirborne || m_bCeilingHit || m_bImpacted || m_nAirPasses != 0)
        return;
    PlayUserSound(jump.m_pCommand ? jump.m_pCommand->m_sSound : 0);
    m_dVY = jump.m_dSpeed;
    m_bJumping = 1;
    m_bJumpStarted = 1;
    m_bRiding = 0;
}

int cCharaObject::UpdateActiveRange()
{
    // Leaving the range does not clear the group's switch here.
    if (!IsInViewAxes(m_bIgnoreRangeX, m_bIgnoreRangeY)) {
        m_bInActiveRange = 0;
        return 0;
    }
    m_bInActiveRange = 1;
    // One member in range sets the switch, which lets the other members of its group pass CanAct
    // while out of range themselves.
    if (m_Rec.m_bHasGroup)
        g_pStageScene->m_GroupSwitches.At(m_Rec.m_sGroup) = 1;
    return 1;
}

int cCharaObject::CanAct()
{
    const bool groupActive = m_Rec.m_bHasGroup && g_pStageScene->m_GroupSwitches.At(m_Rec.m_sGroup);
    // A flyer always counts as idle, so it stops as soon as range and group fail. A walker does
    // not while jumping, or while airborne after having acted, so it is not halted in mid-air.
    const bool idle = m_bFly || (!m_bJumping && (!m_bHasActed || !m_bAirborne));
    if (!m_bInActiveRange && !groupActive && idle)
        return 0;
    m_bHasActed = 1;
    // After the first action neither axis is tested any more, so later range checks no longer
    // depend on the view.
    if (m_Rec.m_cActMode == ACT_ONCE_TRUE)
        m_bIgnoreRangeX = m_bIgnoreRangeY = 1;
    UpdateScreenRect();
    return 1;
}

int cCharaObject::RectIntersects(double left, double top, double right, double bottom) const
{
    return m_dX <= right && left <= m_dRight && m_dY <= bottom && top <= m_dBottom;
}

void cCharaObject::DrawPeriodicIcon(DDSURFACEDATA* surface, int frozen)
{
    if (!m_Item.m_bPresent || !m_bInView || m_Rec.m_bTransparent || !m_Item.m_Rec.m_bShowOverHead)
        return;
    if (!frozen)
        ++m_nIconCounter;
    // The item's cell is placed by half its size: for a 32-pixel character and item it starts 8
    // right of the character's left edge and 16 above its top.
    if (m_nIconCounter >= 64)
        DrawGraphicCell(surface, m_nScrLeft + (m_nGraphW >> 1) - (m_Item.m_nWidth >> 2),
                        m_nScrTop - (m_Item.m_nHeight >> 1), m_Item.m_Rec.m_cGraphicKind, m_Item.m_Rec.m_sGraphic,
                        m_Item.m_Rec.m_sFrame);
    // The reset follows the drawing, so count 96 is still shown.
    if (!frozen && m_nIconCounter >= 96)
        m_nIconCounter = 0;
}

int cCharaObject::UpdateFlows(int deathMode)
{
    StageScene& scene = *g_pStageScene;
    scene.m_pCurChara = this;
    scene.m_bHpCheck = 0;
    // Horizontal speed is rebuilt in each pass. A walker keeps m_dVY, so the speed set by
    // StartJump carries over to later passes.
    m_dVX = 0;
    if (m_bFly)
        m_dVY = 0;
    // The scroll speed is set after the zeroing and before the flows run, so it is the speed they
    // start from.
    if (!g_System.m_bOldAutoScrollMove && m_bScrollSync) {
        m_dVX = AutoSpeed(scene.m_ScrollX);
        if (m_bFly)
            m_dVY = AutoSpeed(scene.m_ScrollY);
    }
    m_bMoveDisabled = 0;
    m_bBrakeX = m_bBrakeY = 1;
    m_bMovedThisPass = 0;
    // The general immunity counts down in TickHitImmunity, once per pass for every character;
    // counting here too would halve an acting enemy's immunity.
    ScheduleAnimeCues();
    // A finish reported here returns at once, without deleting pending flows or showing the idle
    // animation.
    if (AdvanceRunningFlows(deathMode))
        return 1;
    scene.ClearCurrentFlow();
    DeletePendingFlows();
    ShowIdleAnime();
    // HP is tested again at the end, so a character with none left is finished even if its flows
    // did not report it.
    return m_nHp <= 0 ? 1 : 0;
}
