// Character physics: unit conversions, jumps, placing, gravity, landing and bumping, HP and SP
// with their gauges, impacts and their decay.
#include "game/flow/CharaPhysics.h"

#include "game/flow/CharaBase.h"

#include "game/flow/ShotObject.h"
#include "game/stage/StageBlocks.h"
#include "game/stage/StageScene.h"
#include "game/stage/StageTiming.h"

#include <algorithm>
#include <cmath>

namespace {

// Moves a speed toward 0 by step without crossing it.
void TowardZero(double& speed, double step)
{
    // Clamping at 0.0 lands the speed on exactly 0: 0.1 with a step of 0.25 becomes 0, not -0.15.
    // Tests such as m_ImpactY != 0 need that exact value to see an impact end.
    if (speed > 0)
        speed = std::max(0.0, speed - step);
    else if (speed < 0)
        speed = std::min(0.0, speed + step);
}

bool Opposes(double a, double b)
{
    // Values within 1e-8 of 0 have no direction, so rounding residue never counts as opposing.
    // ApplyImpact uses this to pick the motions a new impact cancels.
    return (a > 1e-8 && b < -1e-8) || (a < -1e-8 && b > 1e-8);
}

double JumpSpeed(double height)
{
    const double g = PassGravity();
    // Upward is negative, so this takes the negative root of v² + g·v = 2·g·height. It fits
    // gravity that is added before each move: with g = 1 and height 6 the speed is -4, and the
    // rise is 3 + 2 + 1 = 6.
    return 0.5 * (-g - std::sqrt(g * (g + 8 * height)));
}

void StartGauge(cGaugeAnime& gauge, int amount, int current, int maximum)
{
    // This keeps the divisions below away from a zero maximum, and an unchanged value leaves a
    // running gauge as it is.
    if (amount == 0 || maximum <= 0)
        return;
    gauge.m_nFrames = 120;
    // Lengths are scaled to a full bar of 50. The callers change the value first, so current is
    // the new one: 30 of 120 gives 12.
    gauge.m_nStartLength = current * 50 / maximum;
    gauge.m_dAmount = static_cast<double>(amount) * 50 / maximum;
    gauge.m_dPerFrame = gauge.m_dAmount * (1.0 / 60);
}

} // namespace

int HblToDot(signed char n)
{
    return n * 16;
}

double ScaleSpeedParam(int16_t v)
{
    return v * 0.01 / PassFactor2();
}

double JumpVelocityHbl(signed char n)
{
    return JumpSpeed(n * 16);
}

int JumpRiseTime(double v)
{
    // A rising speed is negative, so the subtraction adds passes: v = -8 with gravity 0.5 gives
    // PassFactor() + 16, cut to a whole number.
    return static_cast<int>(PassFactor() - v / PassGravity());
}

double cCharaBase::JumpVelocity(double height) const
{
    const double speed = JumpSpeed(height);
    // Only control 0 jumps with the reduced speed, and stronger stage gravity reduces it further:
    // a StageGravity() of 4 leaves 0.89 of the speed.
    return m_nControl == 0 ? speed * (0.99 - StageGravity() * 0.025) : speed;
}

int cCharaBase::JumpFrames(signed char hbl)
{
    // Both divisions drop their remainder: 96 passes at 4 a frame are 24 frames, which give 24 / 6
    // + 1 = 5.
    return JumpRiseTime(JumpVelocityHbl(hbl)) / PassCount() / 6 + 1;
}

// Stage cells count from the first cell inside the margin of the padded grid.
void cCharaBase::PlaceAtColumn(int column)
{
    const int first = g_pStageScene->m_ScrollX.m_nMargin;
    // Column 3 with a margin of 2 starts at dot 160. The giant-scale correction then adjusts this
    // position, so OnMoveX has to come last.
    m_dX = (column + first) * 32 + m_nOffX + 0.5;
    KeepCenterXOnScale(GiantScale(), 1);
    OnMoveX();
}

void cCharaBase::PlaceAtRow(int row)
{
    const int first = g_pStageScene->m_ScrollY.m_nMargin;
    m_dY = (row + first) * 32 + m_nOffY;
    KeepFootOnScale(GiantScale(), 1);
    OnMoveY();
}

void cCharaBase::PlaceAtCell(int column, int row)
{
    PlaceAtColumn(column);
    PlaceAtRow(row);
}

void cCharaBase::ClearContactFlags()
{
    m_bContactL = m_bContactR = m_bContactU = m_bContactD = 0;
}

void cCharaBase::SavePrevPos()
{
    m_SavedRect[0] = m_dX;
    m_SavedRect[1] = m_dY;
    m_SavedRect[2] = m_dRight;
    m_SavedRect[3] = m_dBottom;
}

void cCharaBase::RestoreHitRect()
{
    // All four edges are written back directly, without OnMoveX or OnMoveY, so SavePrevPos must
    // have filled the array beforehand.
    m_dX = m_SavedRect[0];
    m_dY = m_SavedRect[1];
    m_dRight = m_SavedRect[2];
    m_dBottom = m_SavedRect[3];
}

void cCharaBase::ApplyGravity()
{
    // A negative impact is still pushing upward, so gravity waits until DecayImpactY has brought
    // it to 0.
    if (m_bFly || m_bRiding || m_bMoveDisabled || m_ImpactY < 0)
        return;
    m_dVY += PassGravity();
}

int cCharaBase::IsOnGround()
{
    if (m_bRiding)
        return 1;
    // A remembered block can stop being active for this character's force, so the pointer alone
    // does not prove there is ground.
    return m_pGroundBlock && IsBlockActive(*m_pGroundBlock, m_nForce) ? 1 : 0;
}

void cCharaBase::LandOnBlock()
{
    m_dVY = 0;
    m_dInertiaY = 0;
    m_bContactD = 1;
    m_nAirPasses = 0;
    m_bAirborne = m_bJumping = m_bJumpStarted = m_bImpacted = 0;
    if (m_nControl != 0)
        m_bCeilingHit = 0;
    // Lifts the character to the last dot above the cell it sank into: a bottom of 100 moves up by
    // 100 % 32 + 1 = 5 to 95, just above the cell edge at 96.
    m_dY -= (static_cast<int>(m_dBottom) % 32) + 1;
    OnMoveY();
    for (uint8_t trigger : {TRIGGER_HIT_BLOCK, TRIGGER_BLOCK_VERTICAL, TRIGGER_BLOCK_BELOW})
        StartFlowsByTrigger(trigger);
}

void cCharaBase::HitBlockAbove()
{
    m_bJumpStarted = m_bJumping = m_bContactU = m_bCeilingHit = 1;
    m_dVY = 0;
    m_dInertiaY = 0;
    // Pushes the top down to the next cell edge: 100 moves by 32 - 4 = 28 to 128.
    m_dY += 32 - (static_cast<int>(m_dY) % 32);
    OnMoveY();
    for (uint8_t trigger : {TRIGGER_HIT_BLOCK, TRIGGER_BLOCK_VERTICAL, TRIGGER_BLOCK_ABOVE})
        StartFlowsByTrigger(trigger);
}

void cCharaBase::LeaveCarrier(int turn)
{
    m_bRiding = 0;
    // While a vertical impact runs, m_dVY already holds its share, so the speed is cleared only
    // without one.
    if (m_ImpactY == 0)
        m_dVY = 0;
    if (turn)
        m_bTurnRequest = 1;
}

int cCharaBase::ChangeHp(int amount, int ignoreInvincible, int showGauge)
{
    if (amount <= 0 && !ignoreInvincible && m_Rec.m_cInvincible != 0)
        return 0;
    const int maximum = m_Rec.m_nHP;
    // A gain is cut to the room left, so the gauge shows what was really added: 30 more at 90 of
    // 100 counts as 10.
    if (amount > 0)
        amount = std::min(amount, maximum - m_nHp);
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires.
    m_nHp = std::clamp(m_nHp + amount, 0, std::max(maximum, 0));
    if (m_nHp <= 0) {
        m_nHp = 0;
        // 1 means that HP has run out; no gauge is started in that case.
        return 1;
    }
    if (showGauge)
        StartHpGauge(amount);
    return 0;
}

int cCharaBase::ChangeSp(int amount, int showGauge)
{
    const int maximum = m_Rec.m_nSP;
    if (amount > 0)
        amount = std::min(amount, maximum - m_nSp);
    m_nSp = std::clamp(m_nSp + amount, 0, std::max(maximum, 0));
    // Here 1 means that the character has no SP maximum, not that SP is used up.
    if (maximum <= 0)
        return 1;
    if (showGauge)
        StartSpGauge(amount);
    return 0;
}

void cCharaBase::StartHpGauge(int amount)
{
    StartGauge(m_HpGauge, amount, m_nHp, m_Rec.m_nHP);
}

void cCharaBase::StartSpGauge(int amount)
{
    StartGauge(m_SpGauge, amount, m_nSp, m_Rec.m_nSP);
}

void cCharaBase::ApplyImpact(signed char power, double dirX, double dirY)
{
    if (power == 0)
        return;
    const int resist = static_cast<signed char>(m_Rec.m_cImpactResist);
    // Resistance shrinks the power toward 0 but cannot reverse it: 8 against 3 gives 5, -8 gives
    // -5, and 4 against 10 gives 0. A negative resistance strengthens it, up to 20 either way.
    const int net = power > 0 ? std::clamp(power - resist, 0, 20) : std::clamp(power + resist, -20, 0);
    if (net == 0)
        m_ImpactX = m_ImpactY = 0;
    else
        ImpactVelocity(m_ImpactX, m_ImpactY, static_cast<signed char>(net), dirX, dirY);
    if (Opposes(m_dInertiaX, m_ImpactX))
        m_dInertiaX = 0;
    if (Opposes(m_dInertiaY, m_ImpactY))
        m_dInertiaY = 0;
    if (Opposes(m_dVY, m_ImpactY))
        m_dVY = 0;
    m_bImpacted = 1;
}

void cCharaBase::ImpactFromChara(const cCharaBase& attacker)
{
    double vy = attacker.m_dVY;
    // Unless the attacker flies, rising or only slow falling passes on no vertical push; its fall
    // must have reached the speed that FallPasses() passes of gravity build up.
    if (!attacker.m_bFly && vy < FallPasses() * PassGravity())
        vy = 0;
    ApplyImpact(attacker.m_Rec.m_cTackleImpact, attacker.m_dVX, vy);
}

void cCharaBase::ImpactFromShot(const cShotObject& shot)
{
    if (shot.m_bSword)
        ApplyImpact(shot.m_Shot.m_cImpact, shot.GetDirSign(), 0);
    else
        ApplyImpact(shot.m_Shot.m_cImpact, shot.m_dVX, shot.m_dVY);
}

void cCharaBase::ApplyImpactY()
{
    if (m_ImpactY != 0) {
        if (m_bFly)
            m_dVY += m_ImpactY;
        else if (m_ImpactY > 0 && (IsOnGround() || m_bRiding))
            m_ImpactY = 0;
        else
            m_dVY = m_dVY - m_PrevImpactY + m_ImpactY;
    }
    // This is stored even when the impact is 0, so that the next impact does not subtract a stale
    // share.
    m_PrevImpactY = m_ImpactY;
}

void cCharaBase::DecayImpactX()
{
    TowardZero(m_ImpactX, 1.0 / PassFactor());
}

void cCharaBase::DecayImpactY()
{
    TowardZero(m_ImpactY, 1.0 / PassFactor());
}
