// The ten trajectory rules of the shots and the steering of homing shots.
#include "game/flow/Trajectories.h"

#include "game/flow/CharaBase.h"
#include "game/flow/ShotObject.h"
#include "game/stage/Hero.h"
#include "game/stage/StageScene.h"
#include "game/stage/StageTiming.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

enum { P1 = 0, P2 = 1, P3 = 2 };

// The first pass of a rule: the trajectory speed and the pass of "軌道変更" / "誘導開始"; homing
// rules also the pass of "誘導終了" (0 with P2 = 0: homing is over at once).
void FirstPassSetup(cShotObject& shot, bool homing)
{
    if (shot.m_nPassCounter != 0)
        return;
    const cEdShot& rec = shot.m_Shot;
    const double v = (rec.m_sSpeed + shot.m_nCopyNo * rec.m_sSpeedPerClone) * 0.1 / PassFactor();
    shot.m_dTrajSpeed = v;
    const int change = rec.m_sTrajectoryParam[P1];
    shot.m_nChangePass = change != 0 && v != 0 ? static_cast<int>(change * 16 / v) : 0;
    const int end = rec.m_sTrajectoryParam[P2];
    if (homing && end != 0)
        shot.m_nHomingEndPass = v != 0 ? static_cast<int>(end * 16 / v) : 0;
}

cCharaBase* Hero()
{
    return Player.empty() ? nullptr : &Player[0];
}

// The nearest character of a faction to the shot's centre, or null.
cCharaBase* NearestOfFaction(const cShotObject& shot, int faction)
{
    if (faction < 0 || faction >= kFactionCount)
        return nullptr;
    return shot.FindNearest(g_pStageScene->m_FactionCharas[faction]);
}

cCharaBase* LiveTarget(const cShotObject& shot)
{
    return shot.m_pTarget && !shot.m_pTarget->m_bDead ? shot.m_pTarget : nullptr;
}

// The velocity at the trajectory speed from the shot's drawn centre to the target's, with the
// shot's own automatic-scroll compensation.
void AimAt(cShotObject& shot, const cCharaBase& target, double& vx, double& vy)
{
    shot.UpdateScreenRect();
    int dir = 0;
    shot.AimVelocity(vx, vy, dir, &shot, shot.CentreX(), shot.CentreY(), target.CentreX(), target.CentreY(),
                     shot.m_dTrajSpeed, 1, 1, 0);
}

void Aim(cShotObject& shot, cCharaBase* target)
{
    if (target) {
        AimAt(shot, *target, shot.m_dOwnVX, shot.m_dOwnVY);
        if (shot.m_bAccel)
            shot.SplitAcceleration(shot.m_dAX, shot.m_dAY, shot.m_dOwnVX, shot.m_dOwnVY);
    }
    shot.m_bTrajDone = 1;
}

// Aiming: once, on the pass of "軌道変更".
template <cCharaBase* (*Choose)(const cShotObject&)>
void AimRule(cShotObject& shot)
{
    if (shot.m_bTrajDone)
        return;
    FirstPassSetup(shot, false);
    if (shot.m_nPassCounter == shot.m_nChangePass)
        Aim(shot, Choose(shot));
    ++shot.m_nPassCounter;
}

// Homing: every pass from "誘導開始" until "誘導終了". A negative speed gives a negative end
// pass: such a shot homes for as long as it lives.
template <cCharaBase* (*Choose)(const cShotObject&)>
void HomeRule(cShotObject& shot)
{
    if (shot.m_bTrajDone)
        return;
    FirstPassSetup(shot, true);
    if (shot.m_nHomingEndPass >= 0 && shot.m_nPassCounter >= shot.m_nHomingEndPass) {
        shot.m_bTrajDone = 1;
        ++shot.m_nPassCounter;
        return;
    }
    if (shot.m_nPassCounter >= shot.m_nChangePass)
        if (cCharaBase* target = Choose(shot))
            SteerToward(shot, *target);
    ++shot.m_nPassCounter;
}

cCharaBase* ChooseHero(const cShotObject&)
{
    return Hero();
}

cCharaBase* ChooseNearestP2(const cShotObject& shot)
{
    return NearestOfFaction(shot, shot.m_Shot.m_sTrajectoryParam[P2]);
}

cCharaBase* ChooseNearestP3(const cShotObject& shot)
{
    return NearestOfFaction(shot, shot.m_Shot.m_sTrajectoryParam[P3]);
}

// A velocity component that crossed 0 in this pass stops at 0.
void StopOnSignChange(double& v, double before)
{
    if ((before < 0 && v > 0) || (before > 0 && v < 0))
        v = 0;
}

void Wave(cShotObject& shot)
{
    cEdShot& rec = shot.m_Shot;
    const int speed = rec.m_sTrajectoryParam[P2];
    if (shot.m_nPassCounter == 0) {
        rec.m_sTrajectoryParam[P1] = static_cast<int16_t>(rec.m_sTrajectoryParam[P1] * 16);
        shot.m_nPassCounter = 1;
        const double start = rec.m_sTrajectoryParam[P3] + (shot.m_bRight ? 0 : 180);
        shot.m_dWaveSpare = 0;
        // "波の速度" 0: no sideways motion (and no division by it).
        shot.m_dWavePhase = speed != 0 ? start / speed * PassFactor() : 0;
        const double delta = speed != 0 ? shot.CircleMotionDelta(rec.m_sTrajectoryParam[P1], speed,
                                                                  shot.m_dWavePhase, 1.0, 0.0)
                                        : 0.0;
        double alpha = std::atan2(shot.m_dOwnVY, shot.m_dOwnVX);
        if (alpha < 0)
            alpha += 2 * kPi;
        const double beta = alpha - kPi / 2;
        shot.m_dWaveSin = std::sin(beta);
        shot.m_dWaveCos = std::cos(beta);
        shot.m_dOwnVX += shot.m_dWaveCos * delta;
        shot.m_dOwnVY += shot.m_dWaveSin * delta;
    } else {
        const double delta =
            shot.CircleMotionAccel(rec.m_sTrajectoryParam[P1], speed, shot.m_dWavePhase, 1.0, 0.0);
        const double beforeX = shot.m_dOwnVX, beforeY = shot.m_dOwnVY;
        shot.m_dOwnVX += shot.m_dWaveCos * delta;
        shot.m_dOwnVY += shot.m_dWaveSin * delta;
        StopOnSignChange(shot.m_dOwnVX, beforeX);
        StopOnSignChange(shot.m_dOwnVY, beforeY);
    }
    if (shot.m_bAccel)
        shot.SplitAcceleration(shot.m_dAX, shot.m_dAY, shot.m_dOwnVX, shot.m_dOwnVY);
}

// Falling: from "軌道変更" on the stage's gravity takes over with the own vertical speed.
void Fall(cShotObject& shot)
{
    if (shot.m_bTrajDone)
        return;
    FirstPassSetup(shot, false);
    if (shot.m_nPassCounter >= shot.m_nChangePass) {
        shot.m_dVY = shot.m_dOwnVY;
        shot.m_bFly = 0;
        shot.m_bTrajDone = 1;
    }
    ++shot.m_nPassCounter;
}

}  // namespace

const Trajectory TrajectoryTable[TRAJECTORY_COUNT] = {
    nullptr,
    AimRule<ChooseHero>,
    AimRule<ChooseNearestP2>,
    AimRule<LiveTarget>,
    HomeRule<ChooseHero>,
    HomeRule<ChooseNearestP3>,
    HomeRule<LiveTarget>,
    HomeRule<ChooseNearestP3>,
    Wave,
    Fall,
};

void RunTrajectory(cShotObject& shot)
{
    const unsigned kind = shot.m_Shot.m_cTrajectory;
    if (kind < TRAJECTORY_COUNT && TrajectoryTable[kind])
        TrajectoryTable[kind](shot);
}

void SteerToward(cShotObject& shot, cCharaBase& target)
{
    double vx = 0, vy = 0;
    AimAt(shot, target, vx, vy);
    if (!shot.m_bAccel || shot.m_nPassCounter == shot.m_nChangePass) {
        shot.m_dOwnVX = vx;
        shot.m_dOwnVY = vy;
    }
    if (shot.m_bAccel)
        shot.SplitAcceleration(shot.m_dAX, shot.m_dAY, vx, vy);
}
