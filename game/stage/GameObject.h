// cGameObject: the base of everything that lives in a running stage, with the geometric services
// that the stage and the commands use on any object.
#pragma once

#include "common/AnimeSeq.h"

#include <cstdint>
#include <list>

class cCharaBase;
class cCharaObject;
class cCommandInst;
class cEdVanishRule;

// √2 and 1/√2 (the diagonal factor), set before the entry point.
extern const double g_Sqrt2;
extern const double g_InvSqrt2;

// Every length is in grid dots of the padded stage (ScrollState.h); positions and speeds are
// doubles, sizes and offsets integers. Speeds are per update pass. The object's body box has its
// top-left at (m_dX, m_dY); its graphic's top-left is (m_dX − m_nOffX, m_dY − m_nOffY). Objects
// live in the stage's lists and are used on the stage thread only.
class cGameObject {
public:
    cGameObject() = default;
    virtual ~cGameObject() = default;
    cGameObject(const cGameObject&) = default;
    cGameObject& operator=(const cGameObject&) = default;

    // The virtual table, in this order.
    // Member-wise copy of every member, the stepper by its own assignment.
    virtual void CopyFrom(const cGameObject& other);
    // Scales body, offsets and graphic from their base values (a scale of 1 is the base), moves
    // the object so that its centre and feet stay, then ScaleHitBoxes. Nothing when equal.
    virtual void SetSizeScale(int newScale, int oldScale);
    virtual void ScaleHitBoxes(int) {}
    virtual void KeepFootOnScale(int, int) {}
    // Recompute the derived class's hit boxes after m_dX (m_dY) changed; called by the clamps.
    virtual void UpdateHitBoxX() {}
    virtual void UpdateHitBoxY() {}
    // Move so that the graphic centre lies on the given screen point (character classes only).
    virtual void SetCenter(int, int) {}
    virtual void SetCenterAndStop(int, int, cCommandInst*) {}
    virtual void SetCenterX(int) {}
    virtual void SetCenterXAndStop(int, cCommandInst*) {}
    virtual void SetCenterY(int) {}
    virtual void SetCenterYAndStop(int, cCommandInst*) {}

    // patterns may be null (the stepper is left alone). Position, braking and the rest belong to
    // the derived class's set-up.
    void Setup(int id, int control, int playerNo, int force, int graphic, const AnimePatternSet* patterns,
               int pattern, int offX, int offY, int width, int height, int graphW, int graphH, int right,
               int flyMode, int16_t copyNo);
    // "飛行": 0 walks and collides, 1 flies through blocks, 2 flies and collides, 3 flies and dies
    // on a block; other values change nothing.
    void SetFlyMode(int mode);
    void AdjustForScale(int newScale, int oldScale);
    void KeepCenterXOnScale(int newScale, int oldScale);

    // Clamp modes: 0 the scroll range, 1 the stage extent, 2 the padded extent. The result tells
    // how far out the object lies (see the .cpp); the far edge, the hit boxes and the two cells
    // of the axis are refreshed after every call.
    int ClampX(int mode);
    int ClampY(int mode);
    // The speed is held to ± the pass speed limit (and stays held), added, then clamped.
    int MoveX(int mode);
    int MoveY(int mode);
    void UpdateScreenRect();
    int IsInView() const;
    int IsInViewAxes(int skipX, int skipY) const;
    // padded: inside the padded area; else inside the stage extent.
    int IsInsideStage(int padded) const;
    void ApplyGravity();
    // Moves speed toward 0 by m_dBrake without crossing 0; nothing unless on.
    void Decelerate(double& speed, int on) const;
    int GetDirSign() const { return m_bRight ? 1 : -1; }
    // A corner cell of the body box holds a block that is active for the object's faction.
    int TouchesSolidBlock() const;
    int TouchesSolidBlock(int) const { return TouchesSolidBlock(); }
    static int OverlapsWithReach(int start, int size, int otherStart, int otherEnd, int margin, int before,
                                 int after, int wholeSpan);
    // Never while in view; else beyond an enabled vanish margin or at the padded area's edge.
    int IsOutOfVanishRange(const cEdVanishRule& rule) const;
    // Per-pass circular motion; phase advances by step and wraps once at 360 × passes.
    double CircleMotionDelta(int radius, int degPerStep, double& phase, double step, double offset) const;
    double CircleMotionAccel(int radius, int degPerStep, double& phase, double step, double offset) const;

    // Searches over the stage's characters (or a faction list, the hero included) from this
    // object's graphic centre.
    cCharaObject* FindNearest(const std::list<cCharaObject*>& charas) const;
    cCharaBase* FindNearest(const std::list<cCharaBase*>& charas) const;
    // scope 0: those in view first, then the others; 1 all; 2 only those in view.
    static cCharaObject* FindNearestChara(int x, int y, const std::list<cCharaObject*>& charas, int scope,
                                          int byId, char id, int skipId, int skipInvincible1,
                                          int skipInvincible2, int skipBlockCharas, int idToSkip);
    static cCharaBase* FindNearestChara(int x, int y, const std::list<cCharaBase*>& charas, int scope, int byId,
                                        char id, int skipId, int skipInvincible1, int skipInvincible2,
                                        int skipBlockCharas, int idToSkip);
    static cCharaObject* FindCharaById(const std::list<cCharaObject*>& charas, int byId, char id, int skipId,
                                       int skipInvincible1, int skipInvincible2, int skipBlockCharas,
                                       int idToSkip);
    static cCharaBase* FindCharaById(const std::list<cCharaBase*>& charas, int byId, char id, int skipId,
                                     int skipInvincible1, int skipInvincible2, int skipBlockCharas, int idToSkip);

    void GetMoveTargetPoint(double& x, double& y, const cCommandInst& move) const;
    // Speeds toward (or, with a negative speed and exact 0, away from) a point, with the rules of
    // automatic scrolling; 1 when exact, stopCheck and the point is reached within this pass. A
    // moving target that cannot be intercepted leaves the solved axis at 0 (never NaN).
    int AimVelocity(double& vx, double& vy, int& dir, const cGameObject* target, double x, double y, double tx,
                    double ty, double speed, int noIntercept, int exact, int stopCheck) const;
    void MoveToward(cCommandInst& move, const cGameObject* target, double tx, double ty, int noIntercept,
                    int stopCheck);
    int VelocityTowardX(double& vx, double& vy, int& dir, const cGameObject* target, double x, double tx,
                        double speed, int noScrollAdd, int stopCheck) const;
    int VelocityTowardY(double& vy, double& vx, int& dir, const cGameObject* target, double y, double ty,
                        double speed, int noScrollAdd, int stopCheck) const;
    void MoveTowardX(cCommandInst& move, const cGameObject* target, double tx, int noScrollAdd, int stopCheck);
    void MoveTowardY(cCommandInst& move, const cGameObject* target, double ty, int noScrollAdd, int stopCheck);
    // A speed per second of frames as a speed per pass.
    static double ToPerFrame(double v);
    // Knock-back speeds of an impact of `strength` hbl along (dx, dy); nothing for strength 0.
    static void ImpactVelocity(double& vx, double& vy, signed char strength, double dx, double dy);
    // DirectDraw: the second copy of a shot surface 18 entries further when needed.
    static int EffectSurfaceIndex(int i, int second);

    int CentreX() const { return m_nScrLeft + (m_nGraphW >> 1); }
    int CentreY() const { return m_nScrTop + (m_nGraphH >> 1); }

    int m_nId = 0;
    int m_nLife = 0;              // update passes left; 2147483647 = unlimited
    int m_bRight = 0;
    int16_t m_nCopyNo = 0;        // "分身値"
    int m_nGraphic = 0;
    cAnimeSeq m_Anime;
    int m_nScrLeft = 0, m_nScrTop = 0, m_nScrRight = 0, m_nScrBottom = 0;
    int m_nOffX = 0, m_nOffY = 0;
    int m_nGraphW = 0, m_nGraphH = 0;
    int m_nBaseOffX = 0, m_nBaseOffY = 0, m_nBaseGraphW = 0, m_nBaseGraphH = 0;
    int m_nControl = 0;           // 0 player, 1 computer
    int m_nPlayerNo = 0;
    int m_nForce = 0;             // faction 0..7
    double m_dX = 0, m_dY = 0;
    double m_dRight = 0, m_dBottom = 0;
    int m_nCellLeft = 0, m_nCellTop = 0, m_nCellRight = 0, m_nCellBottom = 0;
    double m_dVX = 0, m_dVY = 0;
    double m_dInertiaX = 0, m_dInertiaY = 0;
    double m_dBrake = 0;
    int m_bBrakeX = 0, m_bBrakeY = 0;
    int m_bScrollSync = 0;
    int m_nWidth = 0, m_nHeight = 0;
    int m_nBaseWidth = 0, m_nBaseHeight = 0;
    int m_bFly = 0;
    uint8_t m_nBlockHit = 0;      // 0 passes through blocks, 1 collides, 2 dies on contact
    int m_bPresent = 0;
    int m_bInView = 0;
    uint8_t m_bAppearLatched = 0;

private:
    void RefreshX();
    void RefreshY();
};
