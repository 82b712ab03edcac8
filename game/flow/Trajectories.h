// The shot trajectories: the ten per-pass rules of "移動タイプ" (straight, aiming, homing, wave,
// fall) and the steering of the homing rules.
#pragma once

class cCharaBase;
class cShotObject;

constexpr int TRAJECTORY_COUNT = 10;

// A rule runs once per update pass from cShotObject::Update, before the acceleration and the
// shot's own velocity are added to its base speeds; it may change the own velocity, the
// acceleration and the flies switch. Indexed by "移動タイプ"; 5 and 7 share one rule.
using Trajectory = void (*)(cShotObject& shot);
extern const Trajectory TrajectoryTable[TRAJECTORY_COUNT];

// The rule of the shot's "移動タイプ" (none outside the table).
void RunTrajectory(cShotObject& shot);
// Points the shot's motion at the target's drawn centre at the trajectory speed: the own
// velocity (an accelerating shot only on the pass of 誘導開始) and the acceleration.
void SteerToward(cShotObject& shot, cCharaBase& target);
