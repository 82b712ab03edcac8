// cHero: the hero's boxes from the stage's settings, flight, the view that follows it, its steps
// and the items it touches.
#include "game/stage/Hero.h"

#include "game/records/GameGlobals.h"
#include "game/stage/StageScene.h"

#include <algorithm>

namespace {

enum { POSITION_BOTTOM = 1 };

double AutoSpeed(const ScrollState& axis)
{
    return axis.IsScrolling() ? axis.m_dSpeed : 0.0;
}

// Palette number of a hit-box colour index 0..7.
int ViewColour(int index)
{
    return 208 + 4 * std::clamp(index, 0, 7);
}

void SetCentredBox(HitBox& box, int width, int height, int bodyOffX, int bodyOffY)
{
    box.nOffX = box.nBaseOffX = 16 - (width >> 1) - bodyOffX;
    box.nOffY = box.nBaseOffY = 16 - (height >> 1) - bodyOffY;
    box.nWidth = box.nBaseWidth = width;
    box.nHeight = box.nBaseHeight = height;
}

// The view centred on the hero's body along one axis, held inside the scroll range.
void Follow(ScrollState& axis, double position, int size, int view)
{
    if (axis.m_bAuto)
        return;
    axis.m_dPos = position - (view / 2 - (size >> 1));
    if (axis.m_dPos < axis.m_nMin)
        axis.m_dPos = axis.m_nMin;
    else if (axis.m_nMax <= axis.m_dPos + view)
        axis.m_dPos = axis.m_nMax - view;
}

}  // namespace

void cHero::GetBodyBoxFromSettings(int& offX, int& offY, int& width, int& height) const
{
    const cEdStage& stage = g_StageLoadBuffer;
    width = m_bFly ? stage.m_nHeroFlyBlockW : stage.m_nHeroWalkBlockW;
    height = m_bFly ? stage.m_nHeroFlyBlockH : stage.m_nHeroWalkBlockH;
    const int position = m_bFly ? stage.m_nHeroFlyBlockPos : stage.m_nHeroWalkBlockPos;
    offX = (32 - width) >> 1;
    offY = position == POSITION_BOTTOM ? 32 - height : (32 - height) >> 1;
}

void cHero::SetFlyMode(int mode, int applyScale)
{
    const int wasFlying = m_bFly;
    m_Rec.m_cFly = static_cast<uint8_t>(mode);
    cGameObject::SetFlyMode(mode);
    if (m_bFly != wasFlying)
        m_nCrushGrace = 2;
    if (wasFlying && !m_bFly)
        m_dVX = m_dVY = m_dInertiaX = m_dInertiaY = 0;
    int offX = 0, offY = 0, width = 0, height = 0;
    GetBodyBoxFromSettings(offX, offY, width, height);
    m_nOffX = m_nBaseOffX = offX;
    m_nOffY = m_nBaseOffY = offY;
    m_nWidth = m_nBaseWidth = width;
    m_nHeight = m_nBaseHeight = height;
    m_nGraphW = m_nBaseGraphW = 32;
    m_nGraphH = m_nBaseGraphH = 32;
    const cEdStage& stage = g_StageLoadBuffer;
    switch (m_Rec.m_cTackleRange) {
    case 0:
        SetHitBoxSize((m_bFly ? stage.m_nHeroFlyCharaPos : stage.m_nHeroWalkCharaPos) == POSITION_BOTTOM,
                      m_bFly ? stage.m_nHeroFlyCharaW : stage.m_nHeroWalkCharaW,
                      m_bFly ? stage.m_nHeroFlyCharaH : stage.m_nHeroWalkCharaH);
        break;
    case 1: SetHitBoxSize(0, stage.m_nHeroVsShotW, stage.m_nHeroVsShotH); break;
    case 2: SetHitBoxSize(0, stage.m_nHeroShotCharaW, stage.m_nHeroShotCharaH); break;
    case 3: SetHitBoxSize(0, 32, 32); break;
    default: break;
    }
    SetCentredBox(m_ShotHit, stage.m_nHeroVsShotW, stage.m_nHeroVsShotH, m_nOffX, m_nOffY);
    SetCentredBox(m_ItemHit, stage.m_nHeroItemW, stage.m_nHeroItemH, m_nOffX, m_nOffY);
    if (applyScale) {
        const int scale = GiantScale();
        m_nWidth *= scale;
        m_nHeight *= scale;
        m_nOffX *= scale;
        m_nOffY *= scale;
        m_nGraphW *= scale;
        m_nGraphH *= scale;
        ScaleHitBoxes(scale);
    }
    RebuildHitBoxViews();
}

void cHero::RebuildHitBoxViews()
{
    const cEdStage& stage = g_StageLoadBuffer;
    const auto view = [](int type, int mode, int colour, int width, int height) {
        HitBoxView v;
        v.nType = type;
        v.nMode = mode;
        v.nColour = ViewColour(colour);
        v.nWidth = width;
        v.nHeight = height;
        return v;
    };
    m_HitBoxViews.clear();
    m_HitBoxViews.push_back(view(0, stage.m_nHeroBlockShow, stage.m_nHeroBlockColor, m_nWidth, m_nHeight));
    m_HitBoxViews.push_back(
        view(2, stage.m_nHeroItemShow, stage.m_nHeroItemColor, m_ItemHit.nWidth, m_ItemHit.nHeight));
    m_HitBoxViews.push_back(
        view(1, stage.m_nHeroCharaShow, stage.m_nHeroCharaColor, m_BodyHit.nWidth, m_BodyHit.nHeight));
    m_HitBoxViews.push_back(
        view(3, stage.m_nHeroVsShotShow, stage.m_nHeroVsShotColor, m_ShotHit.nWidth, m_ShotHit.nHeight));
    std::stable_sort(m_HitBoxViews.begin(), m_HitBoxViews.end(), [](const HitBoxView& a, const HitBoxView& b) {
        return a.nWidth * a.nHeight > b.nWidth * b.nHeight;
    });
}

void cHero::ScaleHitBoxes(int scale)
{
    ScaleHitBox(m_BodyHit, scale);
    ScaleHitBox(m_ShotHit, scale);
    ScaleHitBox(m_ItemHit, scale);
}

void cHero::UpdateHitBoxX()
{
    const int x = static_cast<int>(m_dX);
    PlaceHitBoxX(m_BodyHit, x);
    PlaceHitBoxX(m_ShotHit, x);
    PlaceHitBoxX(m_ItemHit, x);
}

void cHero::UpdateHitBoxY()
{
    const int y = static_cast<int>(m_dY);
    PlaceHitBoxY(m_BodyHit, y);
    PlaceHitBoxY(m_ShotHit, y);
    PlaceHitBoxY(m_ItemHit, y);
}

int cHero::OnMoveX()
{
    Follow(g_pStageScene->m_ScrollX, m_dX, m_nWidth, 640);
    return ClampX(m_bFly ? 0 : 1);
}

int cHero::OnMoveY()
{
    Follow(g_pStageScene->m_ScrollY, m_dY, m_nHeight, 480);
    return ClampY(m_bFly ? 0 : 1);
}

int cHero::StepX()
{
    if (m_ImpactX != 0) {
        m_dVX = m_ImpactX;
    } else if (m_dInertiaX != 0) {
        Decelerate(m_dInertiaX, m_bBrakeX);
        if (m_nBlockEffectLeft != 0 && m_nBlockEffect == 3) {
            const double change = ToPerFrame(m_dBlockRateStep) * (m_dBlockEffect - 1);
            if (m_dInertiaX > 0)
                m_dInertiaX = std::max(0.0, m_dInertiaX + change);
            else if (m_dInertiaX < 0)
                m_dInertiaX = std::min(0.0, m_dInertiaX - change);
        }
        m_dVX += m_dInertiaX;
    }
    MoveX(m_bFly ? 0 : 1);
    OnMoveX();
    return 0;
}

int cHero::StepY()
{
    ApplyImpactY();
    if (m_ImpactY == 0 && m_bFly) {
        if (m_dInertiaY != 0)
            Decelerate(m_dInertiaY, m_bBrakeY);
        m_dVY += m_dInertiaY;
    }
    const int code = MoveY(m_bFly ? 0 : 2);
    OnMoveY();
    if (!m_bFly && (code == 5 || code == 6))
        return 7;
    return code;
}

int cHero::UpdateFlows(int onlyDeath)
{
    StageScene& scene = *g_pStageScene;
    scene.m_pCurChara = this;
    scene.m_bHpCheck = 0;
    const double autoX = AutoSpeed(scene.m_ScrollX), autoY = AutoSpeed(scene.m_ScrollY);
    if (g_System.m_bOldAutoScrollMove || m_bScrollSync) {
        m_dVX = m_bFly || !g_System.m_bOldAutoScrollMove ? autoX : 0;
        if (m_bFly)
            m_dVY = autoY;
    } else {
        m_dVX = 0;
        if (m_bFly)
            m_dVY = 0;
    }
    m_bMoveDisabled = 0;
    m_bMovedThisPass = 0;
    m_bBrakeX = m_bBrakeY = 1;
    m_bJumped = 0;
    if (m_nCrushGrace > 0)
        --m_nCrushGrace;
    ScheduleAnimeCues();
    if (AdvanceRunningFlows(onlyDeath))
        return 1;
    scene.ClearCurrentFlow();
    DeletePendingFlows();
    ++m_nFrames;
    ShowIdleAnime();
    if (!m_bJumped) {
        m_nJumpHold = 0;
        m_bJumpHoldOk = 1;
        m_bCeilingHit = 0;
    }
    return m_nHp <= 0 ? 1 : 0;
}

int cHero::IsNewTouch(int itemId) const
{
    return std::find(m_TouchedItems.begin(), m_TouchedItems.end(), itemId) == m_TouchedItems.end() ? 1 : 0;
}

void cHero::ForgetTouch(int itemId)
{
    m_TouchedItems.remove(itemId);
}
