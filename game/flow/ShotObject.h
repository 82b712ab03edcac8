// cShotObject: a shot, or the blade of a sword command, in a running stage: its set-up from the
// shooter, its per-pass update, motion steps, block test and drawing.
#pragma once

#include "game/stage/GameObject.h"
#include "game/stage/HitBox.h"
#include "records/EdShot.h"

#include <vector>

class cCharaBase;
struct cSpawnInfo;
struct DDSURFACEDATA;

// Owned by the stage scene's shot list (appended by value) and filed in the faction list of its
// faction. It owns its copy of the command's shot record; its target is a character of the
// stage's lists in whose m_Summons the shot is registered while the target is set (the
// destructor takes it out; the character's removal clears the target). Positions in grid dots;
// counters count update passes, speeds and accelerations are per pass. Stage thread only.
class cShotObject : public cGameObject {
public:
    // The shot record at its defaults, every number 0, no target.
    cShotObject() = default;
    ~cShotObject() override;
    cShotObject(const cShotObject&) = default;
    cShotObject& operator=(const cShotObject&) = default;

    // Fills the shot (kind 11) or the sword (kind 12) that the shooter's command spawns: a
    // "巨大化" of 0 is set to 1 in shot itself; the distance and lifetime become pass counts.
    void SetupFromShooter(int objectId, const cCharaBase& shooter, int kind, cEdShot& shot, const cSpawnInfo& spawn);
    // One update pass: base speeds, trajectory, acceleration, lifetime and distance (a sword moves
    // with its owner instead). 1 when the shot must be removed.
    int Update();
    // One motion step per axis with the acceleration; both give 0.
    int StepX();
    int StepY();
    // 3 when x was held at a stage edge, else 0; the hit rectangle and the cells follow x.
    int CheckStageEdgeX();
    // 1 when a cell under the shot holds a block that is active for its faction (never with
    // "ブロックを貫通"); wide shots test every 32 dots and their far edge.
    int HitsBlock();
    // Draws the shot from the shot sheet (or the sword from its sword type's pictures) at the
    // screen rectangle (which the stage brings up to date before drawing); with advance the
    // animation steps first. 透明 draws nothing.
    void Draw(DDSURFACEDATA* dst, int advance);
    // The acceleration magnitude split along the velocity (vx, vy), per frame.
    void SplitAcceleration(double& ax, double& ay, double vx, double vy) const;

    void ScaleHitBoxes(int factor) override;
    // Keeps the vertical centre when the size factor changes.
    void KeepFootOnScale(int newScale, int oldScale) override;
    void UpdateHitBoxX() override;
    void UpdateHitBoxY() override;

    int IsShot() const { return !m_bSword; }

    int m_nShooterId = 0;         // the sword's owner
    int m_bSword = 0;             // the blade of a sword command, not a shot
    int m_nDistanceLeft = 0;
    int m_nLifetimeLeft = 0;
    int m_nPassCounter = 0;       // shots: the trajectory's; swords: passes of the current position
    int m_nPosIndex = 0;          // swords: the current position
    double m_dAccel = 0;          // acceleration magnitude
    double m_dTrajSpeed = 0;
    double m_dOwnVX = 0, m_dOwnVY = 0;  // the shot's own velocity, added to the base speeds
    double m_dAX = 0, m_dAY = 0;
    int m_bAccel = 0;
    int m_nChangePass = 0, m_nHomingEndPass = 0;
    int m_bTrajDone = 0;
    double m_dWavePhase = 0;
    double m_dWaveSpare = 0;
    double m_dWaveSin = 0, m_dWaveCos = 0;  // the wave's sideways unit vector
    HitBox m_Hit;
    std::vector<int> m_HitCharas; // ids of the characters already hit
    cEdShot m_Shot;
    cCharaBase* m_pTarget = nullptr;
};

// The shot pass of one update pass (pass 1 is the first of the frame): every shot of the stage
// in list order is updated, moved and tested against its vanish rule (shots only, pass 1 only)
// and the blocks; a finished one leaves its faction list and the stage.
void RunShotPass(int pass);
// Appends a copy of the shot to the stage's shot list and files it in its faction's list; gives
// the stage's copy.
cShotObject& AddShotToStage(const cShotObject& shot);
// Takes the shot out of its faction's list and erases it from the stage's shot list, which
// destroys it.
void EraseShotFromStage(cShotObject& shot);
