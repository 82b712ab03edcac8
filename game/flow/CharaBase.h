// cCharaBase: the common base of the hero and the ordinary characters: the record copy, the
// flows as run-time instances, targets, HP and SP, impacts, jump and contact state.
#pragma once

#include "game/flow/CharaAnime.h"
#include "game/flow/EffectInst.h"
#include "game/flow/FlowEngine.h"
#include "game/stage/GameObject.h"
#include "game/stage/HitBox.h"
#include "records/EdChara.h"

#include <cstdint>
#include <list>
#include <vector>

class cCharaBase;
class cDrawFrame;
class cEdBlock;
class cEdCond;
class cEdMove;
class cItemObject;
class cShotObject;
struct DDSURFACEDATA;

// An attacker against which the character is immune for some more passes.
struct cImmunity {
    int m_nAttackerId = 0;
    int m_nPasses = 0;
};

// Gauge animation of HP or SP: 50 dots stand for the maximum.
struct cGaugeAnime {
    int m_nFrames = 0;        // frames left
    double m_dAmount = 0;     // gauge dots still to show
    double m_dPerFrame = 0;
    int m_nStartLength = 0;   // dots
};

// The members of a character, copied member-wise; cCharaBase re-points the flow instances
// into its own record after every copy.
class cCharaFields : public cGameObject {
public:
    static constexpr int kSwitchCount = 27;  // exclusion switches 1..26; 0 is no switch
    static constexpr int kVarCount = 9;      // character variables 1..8

    cCharaBase* m_pTarget = nullptr;
    std::vector<cCharaBase*> m_Watchers;
    std::vector<cGameObject*> m_Summons;
    cEdChara m_Rec;
    int m_nNextFlowSerial = 0;
    cCheckedVector<cFlowInst> m_Flows;
    cCheckedVector<uint8_t> m_SwitchOn;
    cCheckedVector<uint8_t> m_SwitchRelease;
    cCheckedVector<uint8_t> m_SwitchStarted;
    int m_bSwitchReleasePending = 0;
    int m_bFlowDeletePending = 0;
    double m_SpawnX = 0, m_SpawnY = 0;
    int m_bMovedThisPass = 0;
    double m_ImpactX = 0, m_ImpactY = 0;
    int m_bImpacted = 0;
    double m_PrevImpactY = 0;
    int m_bMoveDisabled = 0;
    int m_nLastBlockSide = -1;
    int m_bAirborne = 0;
    int m_bJumpStarted = 0, m_bJumping = 0;
    int m_bCeilingHit = 0;
    int m_nAirPasses = 0;
    cEdBlock* m_pGroundBlock = nullptr;
    cEdBlock* m_pPrevGroundBlock = nullptr;  // m_pLastGroundBlock at the start of the pass (the hero's)
    int m_nInvincibleFrames = 0;
    int m_bPinX = 0, m_bPinY = 0, m_nPinLeft = 0, m_nPinTop = 0;
    int m_bDead = 0;
    int m_bContactL = 0, m_bContactR = 0, m_bContactU = 0, m_bContactD = 0;
    int m_bTurnRequest = 0;
    int m_bRiding = 0, m_nCarrierId = 0;
    double m_CarrierPrevX = 0;
    double m_SavedRect[4] = {};       // x, y, right, bottom
    int m_nHp = 0;
    cGaugeAnime m_HpGauge;
    int m_nSp = 0;
    cGaugeAnime m_SpGauge;
    cCheckedVector<int> m_Vars;
    std::list<cImmunity> m_Immunities;
    cAnimeSeq m_BasicAnime;
    std::list<cAnimeQueueEntry> m_AnimeQueue;
    cCharaEffectInst m_CharaEffect;
    int m_bRemoved = 0;
    int m_nSight = 0;                 // dots
    HitBox m_BodyHit;                 // against characters and blocks
    HitBox m_ShotHit;                 // against shots
    cCharaBase* m_pSummoner = nullptr;  // the character that summoned this one, if it is still there
    int m_nCrushGrace = 0;            // update passes in which the stage skips squeeze deaths
    cEdBlock* m_pLastGroundBlock = nullptr;  // the block the character last landed on
    double m_CarrierPrevY = 0;        // with m_CarrierPrevX: the carrier's top-left at the last collision
    int m_nDeathWait = 0;             // drawn frames of a dying player-controlled character after its effect

};

// Owned by the stage's object lists (the hero by Player, the others by g_Charas). A character
// owns its record copy, its flow instances (which point into that copy) and its lists;
// m_pTarget, m_Watchers and m_Summons point at objects of the stage's lists and are cleared when
// either side leaves (EraseChara). Stage thread only.
class cCharaBase : public cCharaFields {
public:
    cCharaBase();
    ~cCharaBase() override;
    // Copies every member; the flow instances are re-pointed into the copy's own record.
    cCharaBase(const cCharaBase& other);
    cCharaBase& operator=(const cCharaBase& other);

    void KeepFootOnScale(int newScale, int oldScale) override;
    void SetCenter(int x, int y) override;
    void SetCenterAndStop(int x, int y, cCommandInst* move) override;
    void SetCenterX(int x) override;
    void SetCenterXAndStop(int x, cCommandInst* move) override;
    void SetCenterY(int y) override;
    void SetCenterYAndStop(int y, cCommandInst* move) override;

    // The virtuals added here, in this order.
    virtual void CopyChara(const cCharaBase& other);
    // The item the character carries; none here.
    virtual cItemObject* GetItem() { return nullptr; }
    // Called after every change of x (y).
    virtual int OnMoveX() { return 0; }
    virtual int OnMoveY() { return 0; }
    // One step; a collision code (4 left the stage sideways; 7 fell out, 8 left it).
    virtual int StepX() { return 0; }
    virtual int StepY() { return 0; }
    // One update pass of the flows; 1 when the character is finished (dead or removed).
    virtual int UpdateFlows(int) { return 0; }
    virtual void StartJump(cCommandInst&) {}

    // Set-up shared by both kinds of character; rec may be null (the copy stays).
    void SetupRecord(const cEdChara* rec, double spawnX, double spawnY, int16_t copyIndex);
    // The body box relative to the graphic: centred, or bottom-aligned.
    void SetHitBoxSize(int bottomAlign, int width, int height);

    // Flows. InsertFlows with insert 0 rebuilds every instance from the character's own list
    // `flows`; otherwise the flows are added to the record before `position` (appended when it
    // is no index) with new instances. Gives the number of flows given.
    int InsertFlows(const cCheckedVector<cEdFlow>& flows, int facing, int insert, int position);
    void DeleteFlow(int index);
    // id 0: every flow (gives 0); else every flow with that id (gives −1).
    int DeleteFlowsById(uint8_t id);
    void SetFlows(const cCheckedVector<cFlowInst>& flows);
    void RelinkFlows();
    void ClearFlowFrameFlags();
    // End of the character's flow step: the exclusion switches of flows that ended are released.
    void ReleasePendingSwitches();
    // One update pass of the running flows in list order (deathMode: only the death flows);
    // 1 at once when the character is removed or, outside the death flows, its HP reached 0.
    int AdvanceRunningFlows(int deathMode);
    // End of a flow step: flows marked for deletion go, released switches are cleared.
    void DeletePendingFlows();
    // Without a movement command in this pass and without inertia: the idle pattern.
    void ShowIdleAnime();
    // The key conditions of a flow hold on this character's input.
    int CheckKeyConditions(cFlowInst& flow);
    // The character conditions of a flow or an appearance (FlowConditions.cpp): the state
    // condition (ステータス条件2), the flag condition (ステータス条件3) and the distance condition.
    int CheckStateCondition(const cEdCond& c);
    int CheckFlagCondition(const cEdCond& c);
    int CheckDistanceCondition(const cEdCond& c);
    // Movement (MoveCommands.cpp). Velocities are in dots per update pass; facing results are
    // 0 keep, 1 left, 2 right. A code that resolves to no direction gives a zero velocity.
    // The absolute direction of a direction code (前, 後, 前Y, 後Y and 入力方向 resolved).
    int ResolveDirection(int code) const;
    void DirectionToVelocity(double& vx, double& vy, int& facing, double speed, int code) const;
    void DirectionToVelocityAngled(double& vx, double& vy, int& facing, double speed, int code, int angle) const;
    // Toward the command's target point; with "目標座標に着くまで実行" remaining gets the passes
    // until it is reached (untouched otherwise).
    void VelocityToPoint(double& vx, double& vy, int& facing, double speed, int offX, int offY, const cEdMove& move,
                         int& remaining) const;
    void GroundTurnVelocity(cCommandInst& inst, const cEdMove& move);
    // Toward (x, y) by the move's free axes; "ブレを防止" puts the character on the point when it
    // would pass it within this pass.
    void ApproachVelocity(cCommandInst& inst, const cEdMove& move, cCharaBase& target, double x, double y);
    void AvoidScreenEdgeVelocity(cCommandInst& inst, const cEdMove& move);
    // Hands a command velocity to the character (or to its inertia), turns it and selects the
    // movement animation. force: turn even with "向き固定".
    void MoveCommandStep(double vx, double vy, int facing, cCommandInst& inst, const cEdMove& move, int force);
    // Starts each idle flow of that trigger whose conditions and keys hold; a flow is tested at
    // most once per frame unless the old flow-condition timing is switched on.
    void StartFlowsByTrigger(uint8_t trigger);

    // Drawing (CharaDraw.cpp), once per drawn frame; frozen is non-zero while play is held, and
    // then neither the animation nor the character effect advances.
    // The screen rectangle of the frame: the place minus the view, or the screen position a ワープ
    // pinned for this frame. The stage brings every object's rectangle up to date before drawing.
    void PlaceOnScreen();
    // The current cell at the screen rectangle through the draw mode of the running character
    // effect, then the mark. A transparent character draws nothing but still runs its effect.
    void Draw(DDSURFACEDATA* dst, int frozen);
    // A dying character (m_bDead): 1 when its death is over and the stage may remove it. A
    // computer character ends with its death effect (at once without one); a player-controlled
    // one g_nFrameRate + 1 frames after its effect ended.
    int DrawCharaEffect(DDSURFACEDATA* dst, int frozen);
    // The running effect's mode without drawing; the effect is cleared when it ends (result 1).
    int StepCharaEffect(int frozen);
    // The HP (SP) gauge above the character while its gauge animation runs; each call is a frame.
    void DrawHpGauge(DDSURFACEDATA* dst);
    void DrawSpGauge(DDSURFACEDATA* dst);
    // which: 0 HP, 1 SP.
    void DrawGauge(DDSURFACEDATA* dst, cGaugeAnime& gauge, int which);
    // The cell at (0, 0) of work with its transparent pixels copied as they are: stretched to the
    // character's size from the chosen surface when the cell must be stretched, else unscaled
    // from the system surface; tinted when the frame is.
    void DrawCharaToWork(DDSURFACEDATA* work, const cDrawFrame& frame);
    // The cell unscaled at (0, 0) of work from the video surface with the frame's tint.
    void DrawCharaTintedToWork(DDSURFACEDATA* work, const cDrawFrame& frame);
    // The cell must be stretched: a giant sheet of another factor than the character's giant
    // size, or an ordinary sheet and a giant size above 1.
    int MustStretch(const cDrawFrame& frame) const;

    // Animation (CharaAnime.cpp); animations advance once per drawn frame.
    // Rebuilds the basic animation from AnimeSet entry `index` when forced or when it is not the
    // record's; the current pattern stays, from its first step.
    void SetAnimeSet(int16_t index, int force);
    // Queues the animation of every cue of a running, unpaused flow that is due at the flow's
    // pass count: its marked step held for the command's time (not for jumps and swords), its
    // first step shortened by the cue's skip. Once per update pass, before the flow step.
    void ScheduleAnimeCues();
    // The anime command: Anime entry `anime` in front of the queue, for the flow of that serial.
    void PlayAnime(int16_t anime, int flowSerial);
    void RemoveAnimeQueueByFlow(int serial);
    // Entries of the flow whose command time is over go; the others wait until resumed.
    void PauseAnimeByFlow(int serial);
    void ResumeAnimeByFlow(int serial);
    // Unless frozen, steps the basic animation and every unpaused entry (an entry at its end
    // mark goes); gives the frame of the chosen entry (ChooseAnimeEntry) or of the basic one.
    int StepAnimeQueue(int frozen);
    // The record's frame shift plus the animation set's shifts while flying, acting as a block
    // and invincible; sets the frame's invincibility tint (Direct3D with the System option on).
    int CharaGraphicNumber(cDrawFrame& frame);

    // Physics (one update pass unless said otherwise).
    // The upward (negative) start speed of a jump `height` dots high; a player-controlled
    // character's is scaled by (0.99 − G × 0.025).
    double JumpVelocity(double height) const;
    // Length in 1/10 s of the rise of a jump of n hbl (a jump command's time).
    static int JumpFrames(signed char hbl);
    // The record's giant size; 0 in a record means 1.
    int GiantScale() const { return m_Rec.m_cGiant ? m_Rec.m_cGiant : 1; }
    void PlaceAtColumn(int column);
    void PlaceAtRow(int row);
    void PlaceAtCell(int column, int row);
    void ClearContactFlags();
    void SavePrevPos();
    void RestoreHitRect();
    void ApplyGravity();
    int IsOnGround();
    void LandOnBlock();
    void HitBlockAbove();
    void LeaveCarrier(int turn);
    int ChangeHp(int amount, int ignoreInvincible, int showGauge);
    int ChangeSp(int amount, int showGauge);
    void StartHpGauge(int amount);
    void StartSpGauge(int amount);
    void ApplyImpact(signed char power, double dirX, double dirY);
    void ImpactFromChara(const cCharaBase& attacker);
    void ImpactFromShot(const cShotObject& shot);
    void ApplyImpactY();
    void DecayImpactX();
    void DecayImpactY();

    // Damage, immunity and death (CharaDamage.cpp). Immunity times are the running stage's
    // settings in 1/60 s, by the control kind (the hero's for a player-controlled character, the
    // enemies' otherwise), stored as that many frames' update passes and counted down by
    // TickHitImmunity once per pass.
    // The general immunity after a shot hit that did not kill.
    void StartDamageImmunity();
    // The general immunity, and an entry against that attacker, after a body hit that did not kill.
    void SetHitImmunity(int attackerId);
    void TickHitImmunity();
    // A shot does not damage a character with the general immunity.
    int HasDamageImmunity() const { return m_nInvincibleFrames > 0; }
    // A body hit of that attacker does not damage the character.
    int IsImmuneTo(int attackerId) const;
    // The attacker's body (or the shot) hits this character: the power less the defence (a
    // power of 0 or below is taken as it is, so a negative one heals), then the hit effect, the
    // impact and the flows of "ダメージを受けた時" and "衝撃を受けた時". 1 when the HP is 0.
    int DamageByChara(const cCharaBase& attacker);
    int DamageByShot(const cShotObject& shot);
    // The death: its death flows run at once, its score counts, player 1 takes its carried item.
    // 1, with nothing further done, when the stage is to end (a clear was requested); else the
    // links to and from it are cut, it is marked dead and its death effect starts: 0.
    int KillChara();

private:
    void BuildFlowInstance(cFlowInst& flow, cEdFlow& record, int index, int facing);
};
