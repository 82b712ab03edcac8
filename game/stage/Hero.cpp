// cHero: the hero's boxes from the stage's settings, flight, the view that follows it, its steps
// and the items it touches.
#include "game/stage/Hero.h"

#include "game/flow/KeyConditions.h"
#include "game/platform/SurfaceTypes.h"
#include "game/records/GameGlobals.h"
#include "game/stage/DrawSink.h"
#include "game/stage/StageScene.h"
#include "game/stage/StageSounds.h"
#include "game/stage/StageTiming.h"
#include "records/EdKeyCond.h"

#include <algorithm>
#include <cmath>

namespace {

enum { POSITION_BOTTOM = 1 };

// Gives 0 on an axis that is not scrolling, so UpdateFlows can use the result as the pass's
// starting speed without a test of its own.
double AutoSpeed(const ScrollState& axis)
{
    return axis.IsScrolling() ? axis.m_dSpeed : 0.0;
}

// Palette number of a hit-box colour index 0..7.
int ViewColour(int index)
{
    // The colours lie four entries apart, which leaves room for the 0..3 that Draw adds while a
    // box cycles; the clamp keeps the base within 208..236.
    return 208 + 4 * std::clamp(index, 0, 7);
}

// Centres a box on the 32 × 32 cell. The offsets count from the body box, hence the subtraction:
// width 20 with a body offset of 6 gives 16 − 10 − 6 = 0. Base and current values are set alike,
// so the body offsets passed in must still be unscaled.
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
    // Puts the body's centre in the middle of the view: position 1000, size 20 and view 640 give
    // 1000 − (320 − 10) = 690, and 690 + 320 is the centre, 1010.
    axis.m_dPos = position - (view / 2 - (size >> 1));
    if (axis.m_dPos < axis.m_nMin)
        axis.m_dPos = axis.m_nMin;
    else if (axis.m_nMax <= axis.m_dPos + view)
        axis.m_dPos = axis.m_nMax - view;
}

enum { JUMP_FIXED = 0, JUMP_BY_HOLD = 1, JUMP_BY_SPEED = 2 };
enum { SIGHT_ALL = 0, SIGHT_AHEAD_CIRCLE = 2, SIGHT_AHEAD_SQUARE = 4 };

int Param(const cEdCommand* command, std::size_t i)
{
    // A null command or a short parameter list reads as 0, so a jump without parameters is of the
    // fixed type.
    return command && i < command->m_vParams.size() ? command->m_vParams[i] : 0;
}

// The height in hbl of a jump by speed at inertia speed s (dots per pass).
int HeightBySpeed(const cEdCommand* command, double s)
{
    // The speed parameters are in tenths and are divided by PassFactor() to compare with s, which
    // is per pass.
    const double high = Param(command, 1) * 0.1 / PassFactor(), low = Param(command, 3) * 0.1 / PassFactor();
    const int highHeight = Param(command, 2), lowHeight = Param(command, 4);
    if (s >= high)
        return highHeight;
    // The fraction is s / high: with high 4, heights 6 and 2 and s = 3 the result is 4 × 0.75 + 2
    // = 5. As s is never negative, a high of 0 has already returned above and cannot divide here.
    if (s > low)
        return static_cast<int>((highHeight - lowHeight) * (s / high) + lowHeight);
    return lowHeight;
}

// The screen position of a graphic edge along one axis.
int ScreenEdge(const ScrollState& axis, double position, int offset)
{
    // Position 100.2 and view 50.9 at offset 0 give 100 − 50 = 50 here, but 49 when the difference
    // is truncated as a whole.
    if (axis.m_bAuto)
        return static_cast<int>(position) - static_cast<int>(axis.m_dPos) - offset;
    return static_cast<int>(position - axis.m_dPos - offset);
}

}  // namespace

void cHero::SetupFromPlacement(int id, cEdChara& entry, double x, double y)
{
    if (entry.m_cGiant == 0)
        entry.m_cGiant = 1;
    SetupRecord(&entry, x, y, 0);
    int offX = 0, offY = 0, width = 0, height = 0;
    GetBodyBoxFromSettings(offX, offY, width, height);
    // These sizes are provisional: SetFlyMode below sets them again once the entry's fly mode is
    // in force.
    cGameObject::Setup(id, entry.m_cOperation, entry.m_cPlayerNo, entry.m_cForce, entry.m_sGraphic, nullptr, 0, offX,
                       offY, width, height, 32, 32, 1, 0, 0);
    m_pInput = &g_Input.At(entry.m_cPlayerNo);
    // No scaling here, because SetSizeScale on the next line starts from size 1 and also moves the
    // hero so that its centre and feet stay. Scaling in both places would leave the sizes and the
    // position out of step.
    SetFlyMode(entry.m_cFly, 0);
    SetSizeScale(entry.m_cGiant, 1);
    m_dBlockRateStep = 4.0 / PassFactor();
    m_bRight = m_bPrevRight = entry.m_bFacingRight;
    m_nJumpHold = m_bNoJumpBlock = m_nBlockEffect = m_nBlockEffectLeft = m_nBlockItemWait = m_nFrames = 0;
    m_dBlockEffect = 0;
    m_bCeilingHit = 0;
    m_bJumpHoldOk = 1;
    // The views hold copies of the box sizes, so those made inside SetFlyMode are out of date once
    // SetSizeScale has run.
    RebuildHitBoxViews();
    m_TouchedItems.clear();
    InsertFlows(m_Rec.m_vFlows, m_bRight, 0, -1);
}

void cHero::GetBodyBoxFromSettings(int& offX, int& offY, int& width, int& height) const
{
    const cEdStage& stage = g_StageLoadBuffer;
    width = m_bFly ? stage.m_nHeroFlyBlockW : stage.m_nHeroWalkBlockW;
    height = m_bFly ? stage.m_nHeroFlyBlockH : stage.m_nHeroWalkBlockH;
    const int position = m_bFly ? stage.m_nHeroFlyBlockPos : stage.m_nHeroWalkBlockPos;
    offX = (32 - width) >> 1;
    // Every position value other than POSITION_BOTTOM centres the box: height 24 gives 8 at the
    // bottom, 4 when centred.
    offY = position == POSITION_BOTTOM ? 32 - height : (32 - height) >> 1;
}

void cHero::SetFlyMode(int mode, int applyScale)
{
    const int wasFlying = m_bFly;
    m_Rec.m_cFly = static_cast<uint8_t>(mode);
    // Must come before the boxes are rebuilt, since m_bFly selects between the flying and walking
    // settings below.
    cGameObject::SetFlyMode(mode);
    // UpdateFlows counts this down by one per pass.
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
    // The tackle range selects which of the stage's sizes the body-hit box takes; a value outside
    // 0..3 leaves the box as it was.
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
    // Scaling comes last because SetCentredBox needs the unscaled body offsets. The base members
    // keep their size-1 values.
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
    // Draw paints in this order, so a small filled box lands on top of a larger one instead of
    // being hidden. Boxes of equal area keep the order in which they were added.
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
    // All three boxes are placed from the same truncated position, so they cannot drift apart by a
    // dot.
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
    // An impact replaces the whole horizontal speed; while it lasts, the inertia is neither braked
    // nor added.
    if (m_ImpactX != 0) {
        m_dVX = m_ImpactX;
    } else if (m_dInertiaX != 0) {
        Decelerate(m_dInertiaX, m_bBrakeX);
        if (m_nBlockEffectLeft != 0 && m_nBlockEffect == 3) {
            // An effect above 1 strengthens the inertia, one below 1 weakens it. The bounds at 0
            // keep it from reversing: a change of −0.05 turns 0.03 into 0 and −0.03 into 0 as
            // well.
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
    // Inertia acts vertically only in flight; a walker's m_dInertiaY is not used here.
    if (m_ImpactY == 0 && m_bFly) {
        if (m_dInertiaY != 0)
            Decelerate(m_dInertiaY, m_bBrakeY);
        m_dVY += m_dInertiaY;
    }
    // A walker is moved against the padded extent, so it can pass the stage's edge and yield the
    // matching code. OnMoveY then holds it to the stage extent, and that second result is dropped
    // in favour of this one.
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
        // The speeds start afresh in each pass, from the scroll speed or from 0, before the flows
        // run. A walker's m_dVY is left alone in both branches because it carries the jump or fall
        // from pass to pass. Under the old scroll rule a walker's horizontal speed starts at 0
        // too.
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
    // A death ends the pass here: queued flow changes are not applied and the frame count does not
    // advance.
    if (AdvanceRunningFlows(onlyDeath))
        return 1;
    scene.ClearCurrentFlow();
    // Waits until the flows have run, so that an item taken by a flow does not alter the flows in
    // the middle of their own update.
    ApplyPendingFlowChanges();
    DeletePendingFlows();
    ++m_nFrames;
    ShowIdleAnime();
    // StartJump sets m_bJumped whenever it gets past its first test, even if no jump begins.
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
    // The next contact with this item then counts as new again; an id that is not in the list
    // changes nothing.
    m_TouchedItems.remove(itemId);
}

void cHero::StartJump(cCommandInst& jump)
{
    // Only the first jump command of a pass takes effect, so the hold counter grows by at most one
    // per pass.
    if (m_bFly || m_bJumped)
        return;
    const cEdCommand* command = jump.m_pCommand;
    const int type = Param(command, 0);
    const cFlowInst* flow = g_pStageScene->m_pCurFlow;
    const bool keyed = flow && !flow->m_KeyConds.empty();
    // The variable types need a key condition on the current flow and an input; without either,
    // the key counts as released.
    const bool held = type == JUMP_FIXED ||
                      (keyed && m_pInput && CheckKeyState(*m_pInput, *flow->m_KeyConds[flow->m_KeyConds.size() - 1]));
    double speed = jump.m_dSpeed;
    // Heights are in blocks of 16 dots: a height of 3 asks JumpVelocity for 48 dots. The inertia's
    // direction does not matter.
    if (type == JUMP_BY_SPEED)
        speed = JumpVelocity(16 * HeightBySpeed(command, std::fabs(m_dInertiaX)));
    const int time = jump.m_nDuration;
    const bool freeToJump = !m_bJumping || m_bRiding;
    if (held && !m_bNoJumpBlock) {
        ++m_nJumpHold;
        // The hold has lasted the command's full time while still rising. Clearing m_bJumpHoldOk
        // bars a new start until the key is released or the hold state is reset.
        if (m_nJumpHold >= time && freeToJump && m_bJumpHoldOk && !m_bCeilingHit && (m_dVY < 0 || m_bRiding)) {
            m_bJumping = 1;  // held to the full height
            m_bJumpHoldOk = 0;
        } else if (!m_bAirborne && m_nJumpHold <= PassCount() && freeToJump && m_bJumpHoldOk && !m_bCeilingHit &&
                   !m_bImpacted && !jump.m_bStarted) {
            BeginJump(jump, speed);
        }
    } else {
        // Released before the full time: a rise of −10 becomes −3. Setting m_bJumping keeps the
        // cut from being applied again in the next pass.
        if (m_nJumpHold > 0 && m_nJumpHold < time && !m_bJumping && !m_bCeilingHit && !m_bNoJumpBlock &&
            !m_bImpacted) {
            m_bRiding = 0;
            if (m_dVY < 0)
                m_dVY *= 0.3;  // a short hop
            m_bJumping = 1;
        }
        m_nJumpHold = 0;
        m_bJumpHoldOk = 1;
        m_bCeilingHit = 0;
    }
    // The speed test leaves out the pass in which the jump has just begun, when the feet may still
    // be on the ground. A key still held on landing skips this reset, so holding it does not start
    // another jump.
    if (IsOnGround() && m_dVY >= 0 && (!keyed || !held)) {
        m_nJumpHold = 0;
        m_bJumpHoldOk = 1;
        m_bCeilingHit = m_bImpacted = 0;
        if (keyed)
            jump.m_nRemain = 0;  // the key is up on landing: the command ends
        else
            jump.m_bStarted = 0;
    }
    m_bJumped = 1;
}

void cHero::BeginJump(cCommandInst& jump, double speed)
{
    if (m_bRiding) {
        // Returns with m_bStarted still clear, so StartJump can try again in the next pass.
        if (g_pStageScene->m_nPass != PassCount())
            return;
        // The factor is a float widened to double; a plain 1.02 would give slightly different
        // speeds.
        m_dVY = speed * static_cast<double>(1.02f);
        m_bRiding = 0;
    } else {
        m_dVY = speed;
    }
    m_bJumpStarted = 1;
    jump.m_bStarted = 1;
    PlayUserSound(jump.m_pCommand ? jump.m_pCommand->m_sSound : 0);
}

void cHero::UpdateHeroScreenRect()
{
    const StageScene& scene = *g_pStageScene;
    m_nScrLeft = ScreenEdge(scene.m_ScrollX, m_dX, m_nOffX);
    // The right and bottom edges are inclusive: left 100 and width 32 give 131.
    m_nScrRight = m_nScrLeft + m_nGraphW - 1;
    m_nScrTop = ScreenEdge(scene.m_ScrollY, m_dY, m_nOffY);
    m_nScrBottom = m_nScrTop + m_nGraphH - 1;
}

void cHero::Draw(DDSURFACEDATA* surface, int frozen)
{
    cCharaBase::Draw(surface, frozen);
    const bool fixedColour = g_DD.nBpp == 8 && g_System.m_bColourAnimation;
    for (HitBoxView& view : m_HitBoxViews) {
        if (view.nMode == 0)
            continue;
        // Type 0 is the body box itself and has no offset of its own, hence the null pointer.
        const HitBox* box = view.nType == 1 ? &m_BodyHit : view.nType == 2 ? &m_ItemHit : view.nType == 3 ? &m_ShotHit
                                                                                                         : nullptr;
        view.nX = m_nScrLeft + m_nOffX + (box ? box->nOffX : 0);
        view.nY = m_nScrTop + m_nOffY + (box ? box->nOffY : 0);
        // The counter moves the colour on by one entry every 8 drawn frames: 0..7 add 0, 24..31
        // add 3.
        const unsigned colour = static_cast<unsigned>(fixedColour ? view.nColour : view.nColour + (view.nCounter >> 3));
        if (view.nMode == 1)
            DrawSink().FillRect(surface, view.nX, view.nY, view.nWidth, view.nHeight, colour);
        else
            DrawSink().FrameRect(surface, view.nX, view.nY, view.nWidth, view.nHeight, 1, colour);
        if (++view.nCounter >= 32)
            view.nCounter = 0;
    }
}

void cHero::DrawSight(DDSURFACEDATA* surface, DDSURFACEDATA* mask)
{
    const int shape = m_Rec.m_cViewShape;
    if (!surface || !mask || shape == SIGHT_ALL)
        return;
    const int range = m_nSight;
    const int width = 1280 + 2 * range, height = 960 + 2 * range;
    // Lines up the mask's centre with the hero's. With range 100 (mask width 1480), a 32-dot
    // graphic at screen x 304 gives 740 − 16 − 304 = 420, so the mask's centre shows at 320, the
    // graphic's centre.
    int sx = (width >> 1) - (m_nGraphW >> 1) - m_nScrLeft;
    if (shape == SIGHT_AHEAD_CIRCLE || shape == SIGHT_AHEAD_SQUARE)
        sx += GetDirSign() * (m_nGraphW >> 1) - GetDirSign() * range;
    // Keeps the 640 × 480 source inside the mask even when the hero is far outside the view.
    sx = std::clamp(sx, 0, width - 640);
    const int sy = std::clamp((height >> 1) - (m_nGraphH >> 1) - m_nScrTop, 0, height - 480);
    DrawSink().Blt(surface, 0, 0, 640, 480, mask, sx, sy, 1);
}
