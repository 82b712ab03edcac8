// cGameObject: set-up, scaling, clamps and moves, range tests, searches, aiming and impacts.
#include "game/stage/GameObject.h"

#include "game/flow/CharaObject.h"
#include "game/flow/FlowEngine.h"
#include "game/records/GameGlobals.h"
#include "game/stage/StageBlocks.h"
#include "game/stage/StageScene.h"
#include "game/stage/StageTiming.h"
#include "game/platform/SurfaceTypes.h"
#include "game/platform/Surfaces.h"

#include <cmath>
#include <cstdlib>

// Keeps an object's position, size and speed consistent and supplies the geometry for searches and
// aiming. m_dX and m_dY are the source; the far edges, hit boxes and 32-dot cells are derived by
// RefreshX and RefreshY, which ClampX and ClampY call after each change. A move caps the speed,
// adds it and clamps, so the derived values are current when it returns. Range tests read those
// edges and the scroll state of g_pStageScene, which must therefore be set. The aiming methods
// write velocities into a move command and, for moves that end at their target, stop the object
// there.
const double g_Sqrt2 = std::sqrt(2.0);
const double g_InvSqrt2 = 1.0 / std::sqrt(2.0);

namespace {

constexpr double kDegToRad = 0.017453292519943295;

const ScrollState& ScrollX() { return g_pStageScene->m_ScrollX; }
const ScrollState& ScrollY() { return g_pStageScene->m_ScrollY; }

// The stored speed counts only while the axis is really scrolling; otherwise aiming treats the
// view as still.
double ScrollingSpeed(const ScrollState& axis)
{
    return axis.IsScrolling() ? axis.m_dSpeed : 0.0;
}

int Sign(double v)
{
    return v < 0 ? -1 : v > 0 ? 1 : 0;
}

// Facing code from horizontal speed: 1 left, 2 right, 0 for none.
int DirectionOf(double vx)
{
    return vx < 0 ? 1 : vx > 0 ? 2 : 0;
}

// Clamp of one axis with the results of ClampX (far = 0) or ClampY (far codes 4..6).
int ClampAxis(double& p, int w, const ScrollState& axis, int mode, bool vertical)
{
    // Near side results are 1 to 3 on both axes. The far side reuses them on X and adds 3 on Y, so
    // only Y tells the two sides apart.
    const int farOffset = vertical ? 3 : 0;
    switch (mode) {
    case 0:
        // The upper bounds are exclusive: with w = 32 and m_nMax = 640 the last allowed position
        // is 608, where the far edge is 639.
        if (p < axis.m_nMin)
            p = axis.m_nMin;
        else if (p + w - 1 >= axis.m_nMax)
            p = axis.m_nMax - w;
        return 0;
    case 1:
        // Mode 1 stops at the stage bounds and reports 0 for that; only a position past m_nMin or
        // m_nMax, but within the stage, gives a code.
        if (p < axis.m_nStart) {
            p = axis.m_nStart;
            return 0;
        }
        if (p + w - 1 >= axis.m_nEnd) {
            p = axis.m_nEnd - w;
            return 0;
        }
        if (p < axis.m_nMin)
            return 1;
        if (p + w - 1 >= axis.m_nMax)
            return 1 + farOffset;
        return 0;
    case 2:
        // Mode 2 tests from the outermost bound inwards, so the code names the farthest bound
        // passed: 3 for the padded edge, where the object is held, 2 for the stage bound and 1 for
        // the scroll range. The last two leave the position alone.
        if (p < 0) {
            p = 0;
            return 3;
        }
        if (p + w - 1 >= axis.m_nPaddedSize) {
            p = axis.m_nPaddedSize - w;
            return 3 + farOffset;
        }
        if (p < axis.m_nStart)
            return 2;
        if (p + w - 1 >= axis.m_nEnd)
            return 2 + farOffset;
        if (p < axis.m_nMin)
            return 1;
        if (p + w - 1 >= axis.m_nMax)
            return 1 + farOffset;
        return 0;
    default:
        return 0;
    }
}

double LimitSpeed(double v)
{
    const double limit = PassSpeedCap();
    if (v > limit)
        return limit;
    if (v < -limit)
        return -limit;
    return v;
}

// The impact speed whose decay by 1/P per pass covers c × 16 dots.
double ImpactSpeed(double c)
{
    if (c == 0)
        return 0;
    const double p = PassFactor();
    // The speeds v, v - 1/P and so on down to 1/P add up to v(vP + 1) / 2; setting that to 16c
    // gives this root. With P = 1 and c = 31 the square root is 63 and v = 31, and 31 + 30 + ... +
    // 1 = 496 = 16 × 31.
    return Sign(c) * (std::sqrt(1 + 128 * p * std::fabs(c)) - 1) / (2 * p);
}

// The angle of circular motion at the phase before the step; the phase then advances by step and
// wraps once at 360 × passes.
double CircleAngle(double k, double& phase, double step, double offset)
{
    const double p = PassFactor();
    const double theta = k * (phase / p + offset);
    phase += step;
    // Taking off 360 × P changes the angle by k × 360, which is a whole number of turns because k
    // comes from whole degrees, so the motion does not jump. A single subtraction is enough only
    // while step stays below 360 × P.
    if (phase >= 360 * p)
        phase -= 360 * p;
    return theta;
}

// The dead are refused whatever the switches say; each other test applies only when its switch is
// set. The two invincibility kinds are skipped separately.
bool IsCandidate(const cCharaBase& chara, int byId, char id, int askPresent, int skipId, int skipInvincible1,
                 int skipInvincible2, int skipBlockCharas, int idToSkip)
{
    if (byId && static_cast<char>(chara.m_Rec.m_cCharaId) != id)
        return false;
    if (askPresent && !chara.m_bPresent)
        return false;
    if (chara.m_bDead)
        return false;
    if (skipId && chara.m_nId == idToSkip)
        return false;
    if (skipInvincible1 && chara.m_Rec.m_cInvincible == 1)
        return false;
    if (skipInvincible2 && chara.m_Rec.m_cInvincible == 2)
        return false;
    return !(skipBlockCharas && chara.m_Rec.m_bBlock);
}

// The intercept of a target drifting at (sx, sy); the quadratic is solved on the axis with the
// larger distance. False when there is no intercept: the solved axis is then left at 0 when the
// discriminant is negative or the result not finite.
bool Intercept(double& vx, double& vy, double x, double y, double tx, double ty, double sx, double sy)
{
    const double dx = tx - x, dy = ty - y;
    // Only the length of the incoming velocity is used, as the speed to keep; its direction plays
    // no part in the equation.
    const double v = std::sqrt(vx * vx + vy * vy);
    const bool alongX = std::fabs(dy) < std::fabs(dx);
    // a: the solved axis; b: the other one.
    const double da = alongX ? dx : dy, db = alongX ? dy : dx;
    const double sa = alongX ? sx : sy, sb = alongX ? sy : sx;
    double& va = alongX ? vx : vy;
    double& vb = alongX ? vy : vx;
    const double da2 = da * da;
    // The larger distance was chosen as divisor, so it is 0 only when both are: the points
    // coincide and the velocity stays as it came in.
    if (da2 == 0)
        return false;
    const double w = db * db / da2 + 1;
    if (w == 0)
        return false;
    const double yTerm = (2 * db * db * sa - 2 * da * db * sb) / da2;
    const double r = (sb * da - sa * db) * (sb * da - sa * db);
    // Comes from requiring va² + vb² = v² while both axes close their gaps in the same time; w,
    // -yTerm and the last bracket are the coefficients of the quadratic in va.
    const double discriminant = yTerm * yTerm - 4 * w * (r / da2 - v * v);
    const double solved = (yTerm + std::sqrt(discriminant)) / (2 * w);
    if (discriminant < 0 || !std::isfinite(solved)) {
        va = 0;
        return false;
    }
    va = da < 0 ? -solved : solved;
    const double from = alongX ? x : y, to = alongX ? tx : ty;
    if (sa - va == 0)
        return false;
    // The time in passes to close the solved axis's gap: from 0 to 100 with sa = 2 and va = 7
    // gives -100 / -5 = 20.
    const double t = (from - to) / (sa - va);
    if (t == 0)
        return false;
    // The other axis must cover its own gap plus the drift in that time: db = 40, sb = 1 and t =
    // 20 give 60 / 20 = 3.
    vb = (db + t * sb) / t;
    return true;
}

// The nearest candidate of the list to (x, y) by the rules of cGameObject::FindNearestChara.
template <typename Chara>
Chara* NearestChara(int x, int y, const std::list<Chara*>& charas, int scope, int byId, char id, int skipId,
                    int skipInvincible1, int skipInvincible2, int skipBlockCharas, int idToSkip)
{
    // One walk per view state: 1 those in view, 0 those out of it, −1 both.
    auto nearest = [&](int inView) {
        Chara* best = nullptr;
        int bestDistance = 0;
        for (Chara* chara : charas) {
            if (!IsCandidate(*chara, byId, id, 1, skipId, skipInvincible1, skipInvincible2, skipBlockCharas,
                             idToSkip))
                continue;
            if (inView >= 0 && (chara->m_bInView != 0) != (inView != 0))
                continue;
            // Distance is the sum of both axes, not the straight line, measured between centres.
            // On a tie the earlier one in the list stays.
            const int distance = std::abs(chara->CentreX() - x) + std::abs(chara->CentreY() - y);
            if (!best || distance < bestDistance) {
                best = chara;
                bestDistance = distance;
            }
        }
        return best;
    };
    switch (scope) {
    case 0: {
        // Scope 0 prefers any candidate in view, even when one out of view is nearer.
        Chara* found = nearest(1);
        return found ? found : nearest(0);
    }
    case 1:
        return nearest(-1);
    case 2:
        return nearest(1);
    default:
        return nullptr;
    }
}

// The first candidate of the list in list order, present or not.
template <typename Chara>
Chara* FirstChara(const std::list<Chara*>& charas, int byId, char id, int skipId, int skipInvincible1,
                  int skipInvincible2, int skipBlockCharas, int idToSkip)
{
    for (Chara* chara : charas)
        if (IsCandidate(*chara, byId, id, 0, skipId, skipInvincible1, skipInvincible2, skipBlockCharas, idToSkip))
            return chara;
    return nullptr;
}

} // namespace

void cGameObject::CopyFrom(const cGameObject& other)
{
    // The qualified call assigns just the cGameObject part, so fields added by a derived class
    // keep their values.
    cGameObject::operator=(other);
}

void cGameObject::SetSizeScale(int newScale, int oldScale)
{
    if (newScale == oldScale)
        return;
    // Sizes are always taken from the base values, so repeated scaling does not build up errors.
    // They must be set before AdjustForScale, whose clamp and refresh read the new width.
    m_nWidth = newScale * m_nBaseWidth;
    m_nHeight = newScale * m_nBaseHeight;
    m_nOffX = newScale * m_nBaseOffX;
    m_nOffY = newScale * m_nBaseOffY;
    m_nGraphW = newScale * m_nBaseGraphW;
    m_nGraphH = newScale * m_nBaseGraphH;
    AdjustForScale(newScale, oldScale);
    ScaleHitBoxes(newScale);
}

void cGameObject::Setup(int id, int control, int playerNo, int force, int graphic, const AnimePatternSet* patterns,
                        int pattern, int offX, int offY, int width, int height, int graphW, int graphH, int right,
                        int flyMode, int16_t copyNo)
{
    m_nId = id;
    m_nLife = 2147483647;
    m_nControl = control;
    m_nPlayerNo = playerNo;
    m_nForce = force;
    m_nGraphic = graphic;
    // Without patterns the animation is left as it was and the pattern number is ignored.
    if (patterns) {
        m_Anime.Assign(*patterns);
        m_Anime.SetPattern(pattern, 1);
    }
    // Current and base values start out equal, which corresponds to scale 1. The position is not
    // set here, so edges and cells still need a refresh once the caller has placed the object.
    m_nOffX = m_nBaseOffX = offX;
    m_nOffY = m_nBaseOffY = offY;
    m_nWidth = m_nBaseWidth = width;
    m_nHeight = m_nBaseHeight = height;
    m_nGraphW = m_nBaseGraphW = graphW;
    m_nGraphH = m_nBaseGraphH = graphH;
    m_dVX = m_dVY = m_dInertiaX = m_dInertiaY = 0;
    m_bRight = right;
    m_nCopyNo = copyNo;
    m_bPresent = 0;
    m_bInView = 0;
    m_bAppearLatched = 0;
    SetFlyMode(flyMode);
}

void cGameObject::SetFlyMode(int mode)
{
    static const struct {
        int bFly;
        uint8_t nBlockHit;
    } kModes[] = {{0, 1}, {1, 0}, {1, 1}, {1, 2}};
    // A mode outside the table keeps the former flags, including when Setup passes it on.
    if (mode < 0 || mode > 3)
        return;
    m_bFly = kModes[mode].bFly;
    m_nBlockHit = kModes[mode].nBlockHit;
}

void cGameObject::AdjustForScale(int newScale, int oldScale)
{
    if (newScale == oldScale)
        return;
    KeepCenterXOnScale(newScale, oldScale);
    KeepFootOnScale(newScale, oldScale);
}

void cGameObject::KeepCenterXOnScale(int newScale, int oldScale)
{
    if (newScale == oldScale)
        return;
    // Half of the added width goes to the left: base width 32 from scale 1 to 2 moves X by -16
    // while the width grows from 32 to 64. The clamp can still shift the centre at the edge of the
    // padded stage.
    m_dX -= (newScale - oldScale) * (m_nBaseWidth >> 1);
    ClampX(2);
}

// Must follow any change of m_dX or m_nWidth. The right edge is the last dot covered: X = 70 with
// width 32 gives 101, so the object spans cells 2 to 3.
void cGameObject::RefreshX()
{
    m_dRight = m_dX + m_nWidth - 1;
    UpdateHitBoxX();
    m_nCellLeft = static_cast<int>(m_dX) >> 5;
    m_nCellRight = static_cast<int>(m_dRight) >> 5;
}

void cGameObject::RefreshY()
{
    m_dBottom = m_dY + m_nHeight - 1;
    UpdateHitBoxY();
    m_nCellTop = static_cast<int>(m_dY) >> 5;
    m_nCellBottom = static_cast<int>(m_dBottom) >> 5;
}

int cGameObject::ClampX(int mode)
{
    int result = ClampAxis(m_dX, m_nWidth, ScrollX(), mode, false);
    // Refreshes even when nothing was clamped, because MoveX relies on it to update the edges
    // after adding the speed.
    RefreshX();
    return result;
}

int cGameObject::ClampY(int mode)
{
    int result = ClampAxis(m_dY, m_nHeight, ScrollY(), mode, true);
    RefreshY();
    return result;
}

int cGameObject::MoveX(int mode)
{
    // The capped value is stored back, so speed above the limit is lost and not carried into the
    // next pass.
    m_dVX = LimitSpeed(m_dVX);
    m_dX += m_dVX;
    return ClampX(mode);
}

int cGameObject::MoveY(int mode)
{
    m_dVY = LimitSpeed(m_dVY);
    m_dY += m_dVY;
    return ClampY(mode);
}

void cGameObject::UpdateScreenRect()
{
    // The scroll position is cut to whole dots before the subtraction: X 100.7, offset 4 and
    // scroll 50.9 give 96.7 - 50 = 46.7, so 46. Subtracting the fraction as well would give 45.
    m_nScrLeft = static_cast<int>((m_dX - m_nOffX) - static_cast<int>(ScrollX().m_dPos));
    m_nScrRight = m_nScrLeft + m_nGraphW - 1;
    m_nScrTop = static_cast<int>((m_dY - m_nOffY) - static_cast<int>(ScrollY().m_dPos));
    m_nScrBottom = m_nScrTop + m_nGraphH - 1;
}

int cGameObject::IsInView() const
{
    return IsInViewAxes(0, 0);
}

// Tests the body's edges, not the picture's; an overlap at the border is enough. A skipped axis
// counts as in view.
int cGameObject::IsInViewAxes(int skipX, int skipY) const
{
    const double sx = ScrollX().m_dPos, sy = ScrollY().m_dPos;
    if (!skipX && !(m_dRight >= sx && sx + 640 > m_dX))
        return 0;
    if (!skipY && !(m_dBottom >= sy && sy + 480 > m_dY))
        return 0;
    return 1;
}

// The whole body has to lie inside, unlike the view test, where an overlap is enough. The far
// bounds are exclusive.
int cGameObject::IsInsideStage(int padded) const
{
    const ScrollState &h = ScrollX(), &v = ScrollY();
    if (padded)
        return m_dX >= 0 && m_dRight < h.m_nPaddedSize && m_dY >= 0 && m_dBottom < v.m_nPaddedSize;
    return m_dX >= h.m_nStart && m_dRight < h.m_nEnd && m_dY >= v.m_nStart && m_dBottom < v.m_nEnd;
}

void cGameObject::ApplyGravity()
{
    if (!m_bFly)
        m_dVY += PassGravity();
}

void cGameObject::Decelerate(double& speed, int on) const
{
    if (!on)
        return;
    if (speed > 0) {
        // Braking ends at 0 and does not turn the object round: 0.3 with a brake of 0.5 would give
        // -0.2 and becomes 0.
        speed -= m_dBrake;
        if (speed < 0)
            speed = 0;
    } else if (speed < 0) {
        speed += m_dBrake;
        if (speed > 0)
            speed = 0;
    }
}

int cGameObject::TouchesSolidBlock() const
{
    // Uses the cells of the last refresh, so a position changed directly needs RefreshX and
    // RefreshY first.
    const int corners[4][2] = {{m_nCellLeft, m_nCellTop},
                               {m_nCellLeft, m_nCellBottom},
                               {m_nCellRight, m_nCellTop},
                               {m_nCellRight, m_nCellBottom}};
    for (const auto& corner : corners)
        if (IsBlockActive(GridBlock(corner[0], corner[1]), m_nForce))
            return 1;
    return 0;
}

int cGameObject::OverlapsWithReach(int start, int size, int otherStart, int otherEnd, int margin, int before,
                                   int after, int wholeSpan)
{
    const int c = start + (size >> 1);
    const int h = size >> 1;
    // A positive reach starts at the object's edge, any other value at its centre: start 100, size
    // 32, before 10 and after 0 cover 90 to 116. With both at 0 only the centre point remains,
    // unless wholeSpan asks for the full 100 to 132.
    int left = (before > 0 ? c - h : c) - before;
    int right = (after > 0 ? c + h : c) + after;
    if (wholeSpan && before == 0 && after == 0) {
        left = c - h;
        right = c + h;
    }
    // The margin shrinks the other range at both ends, so a positive one demands a deeper overlap.
    return left <= otherEnd - margin && otherStart + margin <= right;
}

int cGameObject::IsOutOfVanishRange(const cEdVanishRule& rule) const
{
    // Trusts the stored view flag, which has to be up to date for this pass.
    if (m_bInView)
        return 0;
    const double sx = ScrollX().m_dPos, sy = ScrollY().m_dPos;
    if (rule.m_bLeft && m_dRight <= static_cast<int>(sx - 32.0 * rule.m_nLeft))
        return 1;
    // Rule distances count in cells of 32 dots beyond the 640 by 480 view: scroll 1000 with
    // m_nRight = 2 puts the limit at 1000 + 64 + 640 = 1704.
    if (rule.m_bRight && m_dX >= static_cast<int>(sx + 32.0 * rule.m_nRight + 640))
        return 1;
    if (rule.m_bBottom && m_dY >= static_cast<int>(sy + 32.0 * rule.m_nBottom + 480))
        return 1;
    if (rule.m_bTop && m_dBottom <= static_cast<int>(sy - 32.0 * rule.m_nTop))
        return 1;
    // Applies whatever sides the rule switches on. Mode 2 clamping holds an object at exactly 0 or
    // with its far edge at size - 1, so equality has to count as having reached the border.
    if (m_dX <= 0 || m_dRight >= ScrollX().m_nPaddedSize - 1)
        return 1;
    return m_dY <= 0 || m_dBottom >= ScrollY().m_nPaddedSize - 1;
}

double cGameObject::CircleMotionDelta(int radius, int degPerStep, double& phase, double step, double offset) const
{
    const double p = PassFactor();
    const double k = degPerStep * kDegToRad;
    // The change per pass of radius × sin(angle): radius 100, 3 degrees per step, P = 1 and phase
    // 0 give about 5.24 dots. The call also advances the caller's phase, so it belongs once in
    // each pass.
    return radius * k * std::cos(CircleAngle(k, phase, step, offset)) / p;
}

double cGameObject::CircleMotionAccel(int radius, int degPerStep, double& phase, double step, double offset) const
{
    const double p = PassFactor();
    const double k = degPerStep * kDegToRad;
    // The second derivative of the same motion, hence the squared k and P. It advances the phase
    // too; calling both methods on one phase variable would move it twice.
    return -radius * k * k * std::sin(CircleAngle(k, phase, step, offset)) / (p * p);
}

cCharaObject* cGameObject::FindNearest(const std::list<cCharaObject*>& charas) const
{
    // With offscreen damage off, a target out of view is not returned at all; otherwise it is the
    // second choice. Of the skip switches only the one for invincibility kind 2 is set.
    const int scope = g_StageLoadBuffer.m_bNoDamageOffscreen ? 2 : 0;
    return FindNearestChara(CentreX(), CentreY(), charas, scope, 0, 0, 0, 0, 1, 0, 0);
}

cCharaBase* cGameObject::FindNearest(const std::list<cCharaBase*>& charas) const
{
    const int scope = g_StageLoadBuffer.m_bNoDamageOffscreen ? 2 : 0;
    return FindNearestChara(CentreX(), CentreY(), charas, scope, 0, 0, 0, 0, 1, 0, 0);
}

cCharaObject* cGameObject::FindNearestChara(int x, int y, const std::list<cCharaObject*>& charas, int scope,
                                            int byId, char id, int skipId, int skipInvincible1,
                                            int skipInvincible2, int skipBlockCharas, int idToSkip)
{
    return NearestChara(x, y, charas, scope, byId, id, skipId, skipInvincible1, skipInvincible2, skipBlockCharas,
                        idToSkip);
}

cCharaBase* cGameObject::FindNearestChara(int x, int y, const std::list<cCharaBase*>& charas, int scope, int byId,
                                          char id, int skipId, int skipInvincible1, int skipInvincible2,
                                          int skipBlockCharas, int idToSkip)
{
    return NearestChara(x, y, charas, scope, byId, id, skipId, skipInvincible1, skipInvincible2, skipBlockCharas,
                        idToSkip);
}

// With byId 0 the id is ignored, and the first character that is not dead and passes the skips is
// returned.
cCharaObject* cGameObject::FindCharaById(const std::list<cCharaObject*>& charas, int byId, char id, int skipId,
                                         int skipInvincible1, int skipInvincible2, int skipBlockCharas, int idToSkip)
{
    return FirstChara(charas, byId, id, skipId, skipInvincible1, skipInvincible2, skipBlockCharas, idToSkip);
}

cCharaBase* cGameObject::FindCharaById(const std::list<cCharaBase*>& charas, int byId, char id, int skipId,
                                       int skipInvincible1, int skipInvincible2, int skipBlockCharas, int idToSkip)
{
    return FirstChara(charas, byId, id, skipId, skipInvincible1, skipInvincible2, skipBlockCharas, idToSkip);
}

void cGameObject::GetMoveTargetPoint(double& x, double& y, const cCommandInst& move) const
{
    const cEdMove* record = move.m_pCommand ? move.m_pCommand->GetMove() : nullptr;
    const bool xOnly = record && record->m_bNoVertical;
    // If a record forbids both directions, the horizontal one wins. The output of a skipped axis
    // is not written, so the caller has to fill it beforehand.
    const bool yOnly = record && record->m_bNoHorizontal && !xOnly;
    if (!yOnly)
        x = CentreX() + move.m_nTargetOffX;
    if (!xOnly)
        y = CentreY() + move.m_nTargetOffY;
}

int cGameObject::AimVelocity(double& vx, double& vy, int& dir, const cGameObject* target, double x, double y,
                             double tx, double ty, double speed, int noIntercept, int exact, int stopCheck) const
{
    const double dx = tx - x, dy = ty - y;
    vx = vy = 0;
    // A negative speed flees on a fixed diagonal, away from the target on both axes: -4 gives
    // about 2.83 on each. With exact set it instead runs straight back along the line to the
    // target.
    const bool fleeing = !exact && speed < 0;
    if (fleeing) {
        const double t = -speed * g_InvSqrt2;
        vx = x < tx ? -t : t;
        vy = y < ty ? -t : t;
        dir = DirectionOf(vx);
    } else {
        double d = std::sqrt(dx * dx + dy * dy);
        // Avoids dividing by 0 when already at the target; both differences are 0, so the velocity
        // is too.
        if (d == 0)
            d = 1;
        vx = dx / d * speed;
        vy = dy / d * speed;
    }
    const double sx = ScrollingSpeed(ScrollX()), sy = ScrollingSpeed(ScrollY());
    // The old rule adds the scroll speed without looking at the target. The newer one depends on
    // whether the target moves with the scroll, and does nothing without a target.
    if (g_System.m_bOldAutoScrollMove) {
        vx += sx;
        vy += sy;
    } else if (target) {
        const bool synced = target->m_bScrollSync != 0;
        if (!fleeing) {
            if (!synced) {
                vx -= sx;
                vy -= sy;
            } else if (!noIntercept && (sx != 0 || sy != 0)) {
                // No intercept ends the call early: nothing is reported as reached and dir keeps
                // the caller's value.
                if (!Intercept(vx, vy, x, y, tx, ty, sx, sy))
                    return 0;
            }
        } else if ((!noIntercept && synced) || (noIntercept && !synced)) {
            vx -= sx;
            vy -= sy;
        }
    }
    if (fleeing)
        return 0;
    dir = DirectionOf(vx);
    // Reached means both distances are below one pass of the requested speed, before any scroll
    // correction: speed 4 with distances 3 and 2 counts, 3 and 4 does not.
    return stopCheck && std::fabs(dx) < std::fabs(speed) && std::fabs(dy) < std::fabs(speed);
}

void cGameObject::MoveToward(cCommandInst& move, const cGameObject* target, double tx, double ty, int noIntercept,
                             int stopCheck)
{
    const int reached = AimVelocity(move.m_dVelX, move.m_dVelY, move.m_nFacingResult, target, CentreX(), CentreY(),
                                    tx, ty, move.m_dSpeed, noIntercept, 0, stopCheck);
    const cEdMove* record = move.m_pCommand ? move.m_pCommand->GetMove() : nullptr;
    // Placing the centre on the target for the last step keeps the object from overshooting and
    // turning back on the next pass. The target is cut to whole dots.
    if (reached && record && record->m_bUntilTarget)
        SetCenterAndStop(static_cast<int>(tx), static_cast<int>(ty), &move);
}

int cGameObject::VelocityTowardX(double& vx, double& vy, int& dir, const cGameObject* target, double x, double tx,
                                 double speed, int noScrollAdd, int stopCheck) const
{
    // Equality counts as being to the right, so an object exactly on the target still gets a
    // leftward speed; the stop check is what ends the move.
    if (x >= tx) {
        dir = 1;
        vx = -speed;
    } else {
        dir = 2;
        vx = speed;
    }
    if (!noScrollAdd && target && target->m_bScrollSync && g_System.m_bOldAutoScrollMove &&
        ScrollX().IsScrolling())
        vx = ScrollX().m_dSpeed + vx;
    vy = 0;
    return stopCheck && std::fabs(speed) > std::fabs(x - tx);
}

// The moving axis comes first, so vy stands before vx, the reverse of VelocityTowardX. Both are
// double references, and a swapped call would compile. dir is 0 because a vertical move sets no
// facing.
int cGameObject::VelocityTowardY(double& vy, double& vx, int& dir, const cGameObject* target, double y, double ty,
                                 double speed, int noScrollAdd, int stopCheck) const
{
    vy = y >= ty ? -speed : speed;
    dir = 0;
    if (!noScrollAdd && target && target->m_bScrollSync && g_System.m_bOldAutoScrollMove &&
        ScrollY().IsScrolling())
        vy = ScrollY().m_dSpeed + vy;
    vx = 0;
    return stopCheck && std::fabs(speed) > std::fabs(y - ty);
}

void cGameObject::MoveTowardX(cCommandInst& move, const cGameObject* target, double tx, int noScrollAdd, int stopCheck)
{
    const int reached = VelocityTowardX(move.m_dVelX, move.m_dVelY, move.m_nFacingResult, target, CentreX(), tx,
                                        move.m_dSpeed, noScrollAdd, stopCheck);
    const cEdMove* record = move.m_pCommand ? move.m_pCommand->GetMove() : nullptr;
    // Only X is placed on the target; the vertical position is left to the caller.
    if (reached && record && record->m_bUntilTarget)
        SetCenterXAndStop(static_cast<int>(tx), &move);
}

void cGameObject::MoveTowardY(cCommandInst& move, const cGameObject* target, double ty, int noScrollAdd, int stopCheck)
{
    const int reached = VelocityTowardY(move.m_dVelY, move.m_dVelX, move.m_nFacingResult, target, CentreY(), ty,
                                        move.m_dSpeed, noScrollAdd, stopCheck);
    const cEdMove* record = move.m_pCommand ? move.m_pCommand->GetMove() : nullptr;
    if (reached && record && record->m_bUntilTarget)
        SetCenterYAndStop(static_cast<int>(ty), &move);
}

double cGameObject::ToPerFrame(double v)
{
    // Divides by the pass factor and by 60: 120 with a factor of 2 becomes 1.
    return v / PassFactor() * 0.016666666666666666;
}

void cGameObject::ImpactVelocity(double& vx, double& vy, signed char strength, double dx, double dy)
{
    // Strength 0 leaves the velocity untouched, while a zero direction with some strength stops
    // the object.
    if (strength == 0)
        return;
    const double s = std::fabs(dx) + std::fabs(dy);
    if (s == 0) {
        vx = vy = 0;
        return;
    }
    // The strength is shared out by each axis's part of the summed distance, signs kept: strength
    // 8 with (30, -10) gives 6 and -2, which ImpactSpeed turns into speeds for 96 and 32 dots. A
    // negative strength reverses both.
    vx = ImpactSpeed(strength * dx / s);
    vy = ImpactSpeed(strength * dy / s);
}

int cGameObject::EffectSurfaceIndex(int i, int second)
{
    if (DDIsD3D())
        return i;
    // Without Direct3D, second 0 takes the entry 18 further on only if the plain one has no
    // surface, and second 1 takes it only if it has one itself. g_Surfaces must therefore reach to
    // i + 18.
    if (second == 0 && !DDHasSurface(&g_Surfaces[i]))
        return i + 18;
    if (second == 1 && DDHasSurface(&g_Surfaces[i + 18]))
        return i + 18;
    return i;
}
