// The movement commands: direction codes, velocities from a direction or toward a point,
// inertia, time / speed / distance completion, and the set-up and handler of each kind.
#include "game/flow/MoveCommands.h"

#include "game/flow/CharaBase.h"
#include "game/flow/CharaList.h"
#include "game/flow/CharaPhysics.h"
#include "game/flow/FlowEngine.h"
#include "game/stage/StageBlocks.h"
#include "game/stage/StageScene.h"
#include "game/stage/StageSounds.h"
#include "game/stage/StageTiming.h"
#include "records/EdCommand.h"
#include "records/EdMove.h"
#include "records/FlowDirection.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDegToRad = 0.017453292519943295;
// These codes tell MoveCommandStep how to set m_bRight, and FACING_KEEP leaves it alone. The
// facing argument of the set-up functions is a different code, in which 1 means right.
enum { FACING_KEEP = 0, FACING_LEFT = 1, FACING_RIGHT = 2 };

// Without a command or a move record this gives a shared default record, so callers can read its
// fields without a null test.
const cEdMove& MoveOf(const cCommandInst& inst)
{
    static const cEdMove none;
    const cEdMove* move = inst.m_pCommand ? inst.m_pCommand->GetMove() : nullptr;
    return move ? *move : none;
}

bool Fixed(const cCharaBase& chara)
{
    return chara.m_Rec.m_bFixedDirection != 0;
}

void ClearPin(cCharaBase& chara)
{
    chara.m_bPinX = chara.m_bPinY = 0;
}

// The target offsets of a move in dots, mirrored for a character placed facing right.
void TakeOffsets(cCommandInst& inst, const cEdMove& move, int facing)
{
    // Cells are 32 dots wide: 3 cells and 5 dots give 101. The flip comes after the sum, so both
    // parts are mirrored together.
    inst.m_nTargetOffX = move.m_sTargetX * 32 + move.m_sTargetXDot;
    inst.m_nTargetOffY = move.m_sTargetY * 32 + move.m_sTargetYDot;
    if (facing != 1)
        return;
    if (move.m_bFlipX)
        inst.m_nTargetOffX = -inst.m_nTargetOffX;
    if (move.m_bFlipY)
        inst.m_nTargetOffY = -inst.m_nTargetOffY;
}

// Each clone is turned further by its copy number: copy 2 with 100 per clone and a base of 200
// gives 400, which is reduced to 40.
void TakeAngle(cCommandInst& inst, const cEdMove& move, int facing, int copy)
{
    int angle = copy * move.m_sAnglePerClone + move.m_sAngle;
    if (move.m_bMirrorRotation && facing == 1)
        angle = 360 - angle;
    // A mirrored 0 becomes 360 and must return to 0 here, because the handlers compare the angle
    // with 0 to choose the plain path. Negative angles are left as they are: a mirrored 400 stays
    // at -40.
    while (angle >= 360)
        angle -= 360;
    inst.m_nAngle = angle;
}

// An axis that is not scrolling counts as speed 0, whatever m_dSpeed still holds.
double AutoSpeed(const ScrollState& axis)
{
    return axis.IsScrolling() ? axis.m_dSpeed : 0.0;
}

// A live target, or null.
cCharaBase* LiveTarget(cCharaBase& chara)
{
    cCharaBase* target = chara.m_pTarget;
    return target && !target->m_bDead ? target : nullptr;
}

}  // namespace

// Turns relative codes into absolute ones by the current facing, so the same code can give another
// direction after a turn. Absolute codes pass through unchanged.
int cCharaBase::ResolveDirection(int code) const
{
    switch (code) {
    case DIR_FRONT: return m_bRight ? DIR_RIGHT : DIR_LEFT;
    case DIR_BACK: return m_bRight ? DIR_LEFT : DIR_RIGHT;
    case DIR_FRONT_Y: return m_bRight ? DIR_DOWN : DIR_UP;
    case DIR_BACK_Y: return m_bRight ? DIR_UP : DIR_DOWN;
    case DIR_INPUT: break;
    default: return code;
    }
    // Without a stage or a current flow, the input direction is taken as 0.
    const cFlowInst* flow = g_pStageScene ? g_pStageScene->m_pCurFlow : nullptr;
    const int resolved = DirectionParamToCode(flow ? flow->m_nInputDir : 0, m_bRight);
    if (m_bFly)
        return resolved;
    // A character on the ground keeps only the horizontal part of a diagonal input, so left-up
    // becomes plain left and is later not scaled down as a diagonal.
    if (resolved == DIR_LEFT_UP || resolved == DIR_LEFT_DOWN)
        return DIR_LEFT;
    if (resolved == DIR_RIGHT_UP || resolved == DIR_RIGHT_DOWN)
        return DIR_RIGHT;
    return resolved;
}

void cCharaBase::DirectionToVelocity(double& vx, double& vy, int& facing, double speed, int code) const
{
    vx = vy = 0;
    struct Row {
        double x, y;
        int facing;
    };
    const double k = g_InvSqrt2;
    // The rows are indexed by the resolved code minus DIR_LEFT, so their order must follow the
    // direction constants. Y grows downward, hence -1 for up.
    static const Row rows[] = {
        {-1, 0, FACING_LEFT}, {1, 0, FACING_RIGHT}, {0, 0, 0}, {0, 0, 0}, {0, -1, FACING_KEEP},
        {0, 1, FACING_KEEP}, {-1, -1, FACING_LEFT}, {-1, 1, FACING_LEFT}, {1, -1, FACING_RIGHT},
        {1, 1, FACING_RIGHT},
    };
    const int resolved = ResolveDirection(code);
    // On this return both velocities are 0 and facing keeps the caller's value.
    if (resolved < DIR_LEFT || resolved > DIR_RIGHT_DOWN || resolved == DIR_FRONT_Y || resolved == DIR_BACK_Y)
        return;
    const Row& row = rows[resolved - DIR_LEFT];
    // Only diagonals are scaled, to keep the speed along the path equal: speed 10 gives about 7.07
    // on each axis. On the ground an explicit diagonal code still gets the scaled vx while vy
    // stays 0.
    const double scale = row.x != 0 && row.y != 0 ? k : 1.0;
    vx = row.x * scale * speed;
    if (m_bFly)
        vy = row.y * scale * speed;
    if (!Fixed(*this))
        facing = row.facing;
}

// Angles start at left and grow clockwise on the screen: 90 is up, 180 right, 270 down. Moving
// right at speed 10 with an angle of 30 gives theta 210, so vx is about 8.66 and vy 5, right and
// downward.
void cCharaBase::DirectionToVelocityAngled(double& vx, double& vy, int& facing, double speed, int code,
                                           int angle) const
{
    vx = vy = 0;
    int base = 0, result = FACING_KEEP;
    switch (ResolveDirection(code)) {
    case DIR_LEFT: base = 0; result = FACING_LEFT; break;
    case DIR_RIGHT: base = 180; result = FACING_RIGHT; break;
    case DIR_UP: base = 90; break;
    case DIR_DOWN: base = 270; break;
    case DIR_LEFT_UP: base = 45; result = FACING_LEFT; break;
    case DIR_LEFT_DOWN: base = 315; result = FACING_LEFT; break;
    case DIR_RIGHT_UP: base = 135; result = FACING_RIGHT; break;
    case DIR_RIGHT_DOWN: base = 225; result = FACING_RIGHT; break;
    default: return;  // no direction: no motion, whatever the angle
    }
    // The facing comes from the base direction, not from the turned one: left with an angle of 180
    // moves right but still faces left.
    if (!Fixed(*this))
        facing = result;
    const double theta = (base + angle) * kDegToRad;
    vx = -std::cos(theta) * speed;
    if (m_bFly)
        vy = -std::sin(theta) * speed;
}

void cCharaBase::VelocityToPoint(double& vx, double& vy, int& facing, double speed, int offX, int offY,
                                 const cEdMove& move, int& remaining) const
{
    const ScrollState& sx = g_pStageScene->m_ScrollX;
    const ScrollState& sy = g_pStageScene->m_ScrollY;
    // Adding the scroll position puts the centre in the same coordinates as the targets below.
    const double cx = CentreX() + sx.m_dPos, cy = CentreY() + sy.m_dPos;
    double dx = 0, dy = 0;
    // The kinds measure the offset from the spawn point, from the character itself, from the
    // scroll start, and from the current scroll position. The last two name a 32-dot cell, so 16
    // leads to its middle. For kind 3, offset 64 and a centre 48 dots from the scroll position
    // give dx = 64 + 16 - 48 = 32.
    switch (move.m_cCoordKind) {
    case 0: dx = m_SpawnX + offX - cx; dy = m_SpawnY + offY - cy; break;
    case 1: dx = offX; dy = offY; break;
    case 2: dx = sx.m_nStart + offX + 16 - cx; dy = sy.m_nStart + offY + 16 - cy; break;
    case 3: dx = sx.m_dPos + offX + 16 - cx; dy = sy.m_dPos + offY + 16 - cy; break;
    default: break;
    }
    // A switched-off axis is dropped before the distance is taken, so the full speed goes to the
    // other axis.
    if (!move.m_bTargetX)
        dx = 0;
    if (!move.m_bTargetY)
        dy = 0;
    const double dist = std::sqrt(dx * dx + dy * dy);
    vx = vy = 0;
    // On the target itself the distance is 0, and the velocities stay 0 instead of dividing by it.
    if (dist != 0) {
        // These switches act after the normalising, so the remaining axis does not speed up: dx
        // 30, dy 40 and speed 10 give 6 and 8, and without horizontal movement 0 and 8.
        vx = move.m_bNoHorizontal ? 0 : dx / dist * speed;
        vy = move.m_bNoVertical ? 0 : dy / dist * speed;
    }
    // The small threshold keeps rounding residue from turning the character on a purely vertical
    // path.
    if (!Fixed(*this))
        facing = vx < -1e-8 ? FACING_LEFT : vx > 1e-8 ? FACING_RIGHT : FACING_KEEP;
    if (!move.m_bUntilTarget || speed == 0)
        return;
    // The number of whole steps to the target, rounded down: 100 dots at speed 8 give 12. The
    // caller's value stays untouched without the until-target switch or at speed 0.
    remaining = static_cast<int>(std::fabs(dist) / std::fabs(speed));
    if (!move.m_bNoJitter || remaining > 0)
        return;
    // With less than one step left, such as 5 dots at speed 8, a full step would pass the target,
    // so the axes in use are stopped.
    if (move.m_bTargetX && !move.m_bNoHorizontal) {
        vx = 0;
        facing = FACING_KEEP;
    }
    if (move.m_bTargetY && !move.m_bNoVertical)
        vy = 0;
}

void cCharaBase::MoveCommandStep(double vx, double vy, int facing, cCommandInst& inst, const cEdMove& move,
                                 int force)
{
    // force lets a character with a fixed direction turn as well, but the record's keep-facing
    // switch wins over it.
    if ((!Fixed(*this) || force) && !move.m_bKeepFacing) {
        if (facing == FACING_LEFT)
            m_bRight = 0;
        else if (facing == FACING_RIGHT)
            m_bRight = 1;
    }
    if (!move.m_bInertia) {
        // The velocity is added, not assigned, so what other commands have already put in m_dVX
        // and m_dVY is kept.
        m_dVX += vx;
        m_dVY += vy;
    } else {
        const double limit = inst.m_dMaxInertia;
        const auto push = [&](double& iv, double v, int& decay) {
            double accel = ToPerFrame(v);
            // A push against the present inertia is scaled by the turn factor and leaves the brake
            // flag alone; any other push, even one of 0, clears the flag. Inertia -3 with a push
            // of 0.5 and factor 2 becomes -2.
            if ((iv < 0 && 0 < v) || (v < 0 && 0 < iv))
                accel *= move.m_dTurnFactor;
            else
                decay = 0;
            // The clamp limits the inertia itself, so repeated pushes settle at m_dMaxInertia in
            // either direction.
            iv = std::clamp(iv + accel, -limit, limit);
        };
        push(m_dInertiaX, vx, m_bBrakeX);
        push(m_dInertiaY, vy, m_bBrakeY);
    }
    // Returning here also skips m_bMovedThisPass, so such a move does not count as movement for
    // code that reads the flag.
    if (move.m_bNoMoveAnime)
        return;
    m_bMovedThisPass = 1;
    m_BasicAnime.ChangePattern(m_bFly ? 3 : 1, 1);
}

void cCharaBase::GroundTurnVelocity(cCommandInst& inst, const cEdMove&)
{
    inst.m_dVelY = 0;
    inst.m_nFacingResult = FACING_KEEP;
    // The default is to walk on in the facing direction; the cases below change the velocity or
    // only the facing result.
    inst.m_dVelX = GetDirSign() * inst.m_dSpeed;
    if (m_bTurnRequest) {
        // m_bRight still holds the old facing here, as MoveCommandStep applies the result later.
        // The carrier test below depends on that.
        inst.m_nFacingResult = m_bRight ? FACING_LEFT : FACING_RIGHT;
        inst.m_dVelX = -inst.m_dVelX;
        for (const cCharaObject& carrier : g_Charas) {
            if (carrier.m_nId != m_nCarrierId)
                continue;
            // The carrier's own shift since m_CarrierPrevX is added, doubled when it runs against
            // the old facing. Facing right at speed 3, the turn gives -3; a shift of -2 makes it
            // -7, a shift of 2 makes it -1.
            const double d = carrier.m_dX - m_CarrierPrevX;
            const bool against = (m_bRight && d < 0) || (!m_bRight && d > 0);
            inst.m_dVelX += against ? 2 * d : d;
            break;
        }
        // The request is used up here, so one request causes one turn.
        m_bTurnRequest = 0;
        return;
    }
    const ScrollState& rows = g_pStageScene->m_ScrollY;
    // Looks just below the feet: a bottom of 95 gives 96.1, cut to 96, which is row 3. The upper
    // limit keeps the row inside the grid at the stage's lower end.
    const int footRow = std::min(static_cast<int>(m_dBottom + 1.1) / 32, rows.m_nCells - 1);
    const bool left = IsBlockActive(GridBlock(m_nCellLeft, footRow), m_nForce) != 0;
    const bool right = IsBlockActive(GridBlock(m_nCellRight, footRow), m_nForce) != 0;
    // With ground under only one side the character turns to that side; with both or neither it
    // keeps its facing. m_dVelX is not changed, so this pass still moves by the old facing.
    if (left && !right)
        inst.m_nFacingResult = FACING_LEFT;
    else if (right && !left)
        inst.m_nFacingResult = FACING_RIGHT;
}

// The object's approach with the mover's auto-scroll synchronisation; "ブレを防止" puts the
// character on the point it would pass in this pass (with the stop at the target that the
// movement records of these kinds always hold).
void cCharaBase::ApproachVelocity(cCommandInst& inst, const cEdMove& move, cCharaBase& target, double x, double y)
{
    // If both axes are switched off, the second branch is taken and X alone is approached.
    if (!move.m_bNoHorizontal && !move.m_bNoVertical)
        MoveToward(inst, &target, x, y, m_bScrollSync, move.m_bNoJitter);
    else if (move.m_bNoVertical)
        MoveTowardX(inst, &target, x, m_bScrollSync, move.m_bNoJitter);
    else
        MoveTowardY(inst, &target, y, m_bScrollSync, move.m_bNoJitter);
}

void cCharaBase::AvoidScreenEdgeVelocity(cCommandInst& inst, const cEdMove&)
{
    // The direction names the way back into the screen: "left" acts at the right edge, "up" at the
    // bottom.
    const int code = ResolveDirection(inst.m_nDirection);
    const bool left = code == DIR_LEFT || code == DIR_LEFT_UP || code == DIR_LEFT_DOWN;
    const bool right = code == DIR_RIGHT || code == DIR_RIGHT_UP || code == DIR_RIGHT_DOWN;
    const bool up = code == DIR_UP || code == DIR_LEFT_UP || code == DIR_RIGHT_UP;
    const bool down = code == DIR_DOWN || code == DIR_LEFT_DOWN || code == DIR_RIGHT_DOWN;
    inst.m_dVelX = inst.m_dVelY = 0;
    const double s = inst.m_dSpeed;
    const ScrollState& hx = g_pStageScene->m_ScrollX;
    const ScrollState& hy = g_pStageScene->m_ScrollY;
    const double ax = AutoSpeed(hx), ay = AutoSpeed(hy);
    // Scroll positions and stage sizes from the stage's own first cell.
    const double sx = hx.m_dPos - hx.m_nStart, sy = hy.m_dPos - hy.m_nStart;
    const double w = hx.m_nEnd - hx.m_nStart, h = hy.m_nEnd - hy.m_nStart;
    if (ax == 0) {
        // 608 and 448 are the 640 × 480 screen less one 32-dot cell. A character at 610 with
        // direction left gets -s; anywhere further inside, the velocity stays 0.
        if (left && m_nScrLeft > 608)
            inst.m_dVelX = -s;
        else if (right && m_nScrRight < 32)
            inst.m_dVelX = s;
        if (up && m_nScrTop > 448)
            inst.m_dVelY = -s;
        else if (down && m_nScrBottom < 32)
            inst.m_dVelY = s;
        return;
    }
    // While the screen scrolls, the zone grows by the scroll speed plus one: with ax 3 it begins
    // beyond 604. The velocity includes the scroll, so s 5 gives -2 in the stage and -5 against
    // the screen. The sx conditions restrict this to positions where the view can still scroll
    // within the stage width.
    if (left && m_nScrLeft > 608 - std::fabs(ax + 1) && sx > 0 && ax + sx <= w - 640)
        inst.m_dVelX = ax - s;
    else if (right && m_nScrRight < std::fabs(ax + 1) + 32 && ax + sx > 0 && sx < w - 640)
        inst.m_dVelX = ax + s;
    // The vertical axis follows the same scheme with ay, the height h and the 480-dot screen.
    if (up && m_nScrTop > 448 - std::fabs(ay + 1) && sy > 0 && ay + sy <= h - 480)
        inst.m_dVelY = ay - s;
    else if (down && m_nScrBottom < std::fabs(ay + 1) + 32 && ay + sy > 0 && sy < h - 480)
        inst.m_dVelY = ay + s;
}

void ConvertTimeSpeedDistance(cCommandInst& inst, const cEdCommand& command, int16_t copyIndex)
{
    const cEdMove* move = command.GetMove();
    if (!move)
        return;
    // Distance 4 with 2 per clone gives copy 3 a distance of 10, or 160 after the scaling for unit
    // 0.
    double d = move->m_sDistance + copyIndex * move->m_sDistancePerClone;
    if (move->m_cLengthUnit == 0)
        d *= 16;
    // Timing 1 derives the speed from the duration and timing 2 the duration from the speed;
    // others change nothing. A distance of 160 over duration 40 gives speed 4, and at speed 3 a
    // duration of 53, rounded down. A zero divisor gives a result of 0.
    if (move->m_cTiming == 1) {
        if (inst.m_nDuration == 0)
            inst.m_dSpeed = 0;
        else
            inst.m_dSpeed = d / inst.m_nDuration;
    } else if (move->m_cTiming == 2) {
        if (inst.m_dSpeed == 0)
            inst.m_nDuration = 0;
        else
            inst.m_nDuration = static_cast<int>(d / inst.m_dSpeed);
    }
}

void SetupLinearMove(cCommandInst& inst, cCharaBase& chara, int facing)
{
    const cEdMove& move = MoveOf(inst);
    TakeAngle(inst, move, facing, chara.m_nCopyNo);
    // The offsets are needed only when ExecLinearMove aims at a point, which it does under this
    // same condition.
    if (move.m_cTargetSpec == 1)
        TakeOffsets(inst, move, facing);
    if (move.m_cTiming != 0)
        ConvertTimeSpeedDistance(inst, *inst.m_pCommand, chara.m_nCopyNo);
}

void SetupChargeMove(cCommandInst& inst, cCharaBase& chara, int facing)
{
    const cEdMove& move = MoveOf(inst);
    TakeAngle(inst, move, facing, chara.m_nCopyNo);
    // A charge always aims at a target character, so the offsets are taken unconditionally, unlike
    // in a linear move.
    TakeOffsets(inst, move, facing);
    if (move.m_cTiming != 0)
        ConvertTimeSpeedDistance(inst, *inst.m_pCommand, chara.m_nCopyNo);
}

void SetupHomingMove(cCommandInst& inst, cCharaBase& chara, int facing)
{
    const cEdMove& move = MoveOf(inst);
    TakeOffsets(inst, move, facing);
    // Despite its name, m_nRadius holds the homing delay in passes here: copy 2 with 3 per clone,
    // a base of 4 and a PassCount of 2 gives 20.
    inst.m_nRadius = (chara.m_nCopyNo * move.m_sRadiusPerClone + move.m_sRadius) * PassCount();
    if (move.m_cTiming != 0)
        ConvertTimeSpeedDistance(inst, *inst.m_pCommand, chara.m_nCopyNo);
}

void SetupDirectionMove(cCommandInst& inst, cCharaBase& chara, int)
{
    if (MoveOf(inst).m_cTiming != 0)
        ConvertTimeSpeedDistance(inst, *inst.m_pCommand, chara.m_nCopyNo);
}

void SetupCircleMove(cCommandInst& inst, cCharaBase& chara, int facing)
{
    const cEdMove& move = MoveOf(inst);
    const int c = chara.m_nCopyNo;
    const int n = PassCount();
    const double d0 = PassFactor();
    int half = 0;
    if (facing == 1) {
        if (move.m_bFlipX) {
            // Directions 0 and 1 are fixed senses of rotation, and mirroring swaps them. Values
            // from 2 up are left alone because ExecCircleMove resolves 2 and 3 by the facing.
            // Flipping both axes swaps twice and so keeps the sense, with only the half turn
            // remaining.
            if (inst.m_nDirection < 2)
                inst.m_nDirection ^= 1;
            half = 180;
        }
        if (move.m_bFlipY && inst.m_nDirection < 2)
            inst.m_nDirection ^= 1;
    }
    // The limit applies to the stored units before scaling: 3 gives 48 times the pass count, and
    // 25 is treated as 20. A result of 0 makes ExecCircleMove do nothing.
    inst.m_nRadius = std::clamp(c * move.m_sRadiusPerClone + move.m_sRadius, 0, 20) * 16 * n;
    inst.m_nStartAngle = (half + c * move.m_sAnglePerClone + move.m_sAngle) * n;
    inst.m_nEndAngle = (half + c * move.m_sDistancePerClone + move.m_sDistance) * n;
    // The order of subtraction follows the record's own angles, not the per-clone ones. A clone's
    // steps can therefore still make the span negative, which is why the duration below takes the
    // absolute value.
    const double span = move.m_sDistance > move.m_sAngle ? inst.m_nEndAngle - inst.m_nStartAngle
                                                         : inst.m_nStartAngle - inst.m_nEndAngle;
    // The timing codes differ from ConvertTimeSpeedDistance: 0 derives the speed and 1 the
    // duration. With d0 at 1, a span of 360 over duration 60 gives speed 6.
    if (move.m_cTiming == 0)
        inst.m_dSpeed = inst.m_nDuration == 0 ? 0 : span / inst.m_nDuration / d0;
    else if (move.m_cTiming == 1)
        inst.m_nDuration = inst.m_dSpeed == 0 ? 0 : std::abs(static_cast<int>(span / inst.m_dSpeed / d0));
}

void SetupJump(cCommandInst& inst, cCharaBase& chara, int)
{
    cEdCommand& command = const_cast<cEdCommand&>(*inst.m_pCommand);  // lives in the character's record copy
    // The height is the third parameter cut to a signed byte; a shorter parameter list counts as
    // height 0.
    const signed char h = static_cast<signed char>(command.m_vParams.size() > 2 ? command.m_vParams[2] : 0);
    inst.m_dSpeed = chara.JumpVelocity(HblToDot(h));
    // The computed time replaces the one in the command, and the duration is then derived from it:
    // 5 with a PassCount of 2 gives 60.
    command.m_sTime = static_cast<int16_t>(cCharaBase::JumpFrames(h));
    inst.m_nDuration = command.m_sTime * PassCount() * 6;
}

void ExecLinearMove(cCharaBase& chara, cCommandInst& inst)
{
    const cEdMove& move = MoveOf(inst);
    ClearPin(chara);
    // The velocity is computed on the first call only and then reused, so later changes of facing
    // or input do not bend the path.
    if (!inst.m_bStarted) {
        inst.m_bStarted = 1;
        // A point target takes precedence over the angle, which then has no effect.
        if (move.m_cTargetSpec == 1)
            chara.VelocityToPoint(inst.m_dVelX, inst.m_dVelY, inst.m_nFacingResult, inst.m_dSpeed, inst.m_nTargetOffX,
                                  inst.m_nTargetOffY, move, inst.m_nRemain);
        else if (inst.m_nAngle == 0)
            chara.DirectionToVelocity(inst.m_dVelX, inst.m_dVelY, inst.m_nFacingResult, inst.m_dSpeed, inst.m_nDirection);
        else
            chara.DirectionToVelocityAngled(inst.m_dVelX, inst.m_dVelY, inst.m_nFacingResult, inst.m_dSpeed,
                                            inst.m_nDirection, inst.m_nAngle);
        // VelocityToPoint fills the vertical part for characters on the ground as well, so it has
        // to be cleared here.
        if (!chara.m_bFly)
            inst.m_dVelY = 0;
    } else {
        if (!chara.m_bFly)
            inst.m_dVelY = 0;
        // Applies only to a fixed direction, where the facing is not derived from the movement; a
        // turn made elsewhere then reverses the stored velocity.
        if (move.m_bReverseOnTurn && Fixed(chara) && chara.m_bRight != inst.m_nPrevFacing) {
            inst.m_dVelX = -inst.m_dVelX;
            inst.m_dVelY = -inst.m_dVelY;
        }
    }
    chara.MoveCommandStep(inst.m_dVelX, inst.m_dVelY, inst.m_nFacingResult, inst, move, 0);
    // Stored after the step, so the next call sees only facing changes made between the two calls.
    inst.m_nPrevFacing = chara.m_bRight;
}

void ExecGroundTurnMove(cCharaBase& chara, cCommandInst& inst)
{
    if (chara.m_bFly)
        return;
    const cEdMove& move = MoveOf(inst);
    ClearPin(chara);
    // During an impact the ground test and the turn request are passed over. A pending request
    // stays set, since only GroundTurnVelocity clears it, and is served once the impact is over.
    if (chara.m_ImpactX != 0 || chara.m_ImpactY != 0) {
        inst.m_dVelX = chara.GetDirSign() * inst.m_dSpeed;
        inst.m_dVelY = 0;
        inst.m_nFacingResult = FACING_KEEP;
    } else {
        chara.GroundTurnVelocity(inst, move);
    }
    // The forced step lets the turn take effect for characters with a fixed direction too.
    chara.MoveCommandStep(inst.m_dVelX, inst.m_dVelY, inst.m_nFacingResult, inst, move, 1);
}

void ExecCircleMove(cCharaBase& chara, cCommandInst& inst)
{
    if (inst.m_nRadius == 0)
        return;
    const cEdMove& move = MoveOf(inst);
    ClearPin(chara);
    if (!inst.m_bStarted) {
        inst.m_bStarted = 1;
        inst.m_dPhaseX = inst.m_dPhaseY = inst.m_nStartAngle;
    }
    // Resolved on each call, so with 2 or 3 a turn during the circle changes the sense of
    // rotation. The sense enters only through the vertical phase offset of 270 or 90 degrees; the
    // horizontal part is the same for both.
    int r = inst.m_nDirection;
    if (r == 2)
        r = chara.m_bRight ? 1 : 0;
    else if (r == 3)
        r = chara.m_bRight ? 0 : 1;
    inst.m_dVelX = inst.m_dVelY = 0;
    const double q = PassFactor() * inst.m_dSpeed;
    if (!move.m_bNoHorizontal)
        inst.m_dVelX -= chara.CircleMotionDelta(inst.m_nRadius, 1, inst.m_dPhaseX, q, 0) * inst.m_dSpeed;
    if (chara.m_bFly && !move.m_bNoVertical)
        inst.m_dVelY -= chara.CircleMotionDelta(inst.m_nRadius, 1, inst.m_dPhaseY, q, r == 0 ? 270 : 90) *
                        inst.m_dSpeed;
    // A circle never changes the facing, although its horizontal velocity alternates in sign.
    chara.MoveCommandStep(inst.m_dVelX, inst.m_dVelY, FACING_KEEP, inst, move, 0);
}

void ExecChargeMove(cCharaBase& chara, cCommandInst& inst)
{
    const cEdMove& move = MoveOf(inst);
    ClearPin(chara);
    if (!inst.m_bStarted) {
        inst.m_bStarted = 1;
        // The target is read once. Without a live one the move counts as started with velocity 0,
        // so it does not aim later even if a target appears.
        cCharaBase* target = LiveTarget(chara);
        if (!target) {
            inst.m_dVelX = inst.m_dVelY = 0;
            return;
        }
        if (chara.m_bFly) {
            double x = 0, y = 0;
            target->GetMoveTargetPoint(x, y, inst);
            chara.ApproachVelocity(inst, move, *target, x, y);
        } else {
            if (move.m_bNoHorizontal)
                inst.m_dVelX = 0;
            else
                chara.MoveTowardX(inst, target, target->CentreX() + inst.m_nTargetOffX, chara.m_bScrollSync, 0);
            inst.m_dVelY = 0;
        }
        if (inst.m_nAngle != 0) {
            const double degrees = std::atan2(inst.m_dVelX, inst.m_dVelY) / kDegToRad;
            const double theta = (static_cast<int>(degrees + 90) + inst.m_nAngle) * kDegToRad;
            inst.m_dVelX = inst.m_dSpeed * std::cos(theta);
            if (chara.m_bFly)
                inst.m_dVelY = -inst.m_dSpeed * std::sin(theta);
        }
    } else if (!chara.m_bFly) {
        inst.m_dVelY = 0;
    }
    chara.MoveCommandStep(inst.m_dVelX, inst.m_dVelY, inst.m_nFacingResult, inst, move, 0);
}

void ExecHomingMove(cCharaBase& chara, cCommandInst& inst)
{
    cCharaBase* target = LiveTarget(chara);
    // Leaving here skips the counter too, so the delay below stands still while there is no live
    // target.
    if (!target)
        return;
    const cEdMove& move = MoveOf(inst);
    ClearPin(chara);
    // A character on the ground can approach only along X, so without horizontal movement nothing
    // is left to do.
    if (!chara.m_bFly && move.m_bNoHorizontal)
        return;
    double x = 0, y = 0;
    if (chara.m_bFly)
        target->GetMoveTargetPoint(x, y, inst);
    else
        x = target->CentreX() + inst.m_nTargetOffX;
    const auto approach = [&](double px, double py) {
        if (chara.m_bFly)
            chara.ApproachVelocity(inst, move, *target, px, py);
        else
            chara.MoveTowardX(inst, target, px, chara.m_bScrollSync, move.m_bNoJitter);
    };
    // With a delay the character follows the target's past position. For 20, pass 0 aims at the
    // current point and stores it, pass 20 aims at the point of pass 0, and pass 40 at that of
    // pass 20. In between, the last velocity continues. Without a delay, each pass aims anew.
    const int delay = inst.m_nRadius;
    if (delay <= 0) {
        approach(x, y);
    } else if (inst.m_nPassCounter == 0) {
        inst.m_Points.clear();
        inst.m_Points.emplace_back(x, y);
        approach(x, y);
    } else if (inst.m_nPassCounter % delay == 0 && !inst.m_Points.empty()) {
        const auto front = inst.m_Points.front();
        approach(front.first, front.second);
        // Adding one point and dropping the oldest keeps a single point in the queue between aims.
        inst.m_Points.emplace_back(x, y);
        inst.m_Points.pop_front();
    }
    if (!chara.m_bFly)
        inst.m_dVelY = 0;
    chara.MoveCommandStep(inst.m_dVelX, inst.m_dVelY, inst.m_nFacingResult, inst, move, 0);
    ++inst.m_nPassCounter;
}

void ExecAvoidScreenEdgeMove(cCharaBase& chara, cCommandInst& inst)
{
    const cEdMove& move = MoveOf(inst);
    ClearPin(chara);
    // Computed anew on each call, so the velocity falls to 0 as soon as the character has left the
    // edge zone.
    chara.AvoidScreenEdgeVelocity(inst, move);
    if (!chara.m_bFly)
        inst.m_dVelY = 0;
    chara.MoveCommandStep(inst.m_dVelX, inst.m_dVelY, FACING_KEEP, inst, move, 0);
    ++inst.m_nPassCounter;
}

void ExecDisableMove(cCharaBase& chara, cCommandInst&)
{
    chara.m_ImpactX = chara.m_ImpactY = 0;
    chara.m_dInertiaX = chara.m_dInertiaY = 0;
    // MoveCommandStep adds to these values, so clearing them also discards what commands earlier
    // in the same pass contributed.
    chara.m_dVX = chara.m_dVY = 0;
    ClearPin(chara);
    chara.m_bMoveDisabled = 1;
}

void ExecTurn(cCharaBase& chara, cCommandInst& inst)
{
    // Without a fixed direction the movement itself sets the facing, so the command has no effect.
    if (!Fixed(chara))
        return;
    // The sound and the turn happen only at count 0. The counter returns to 0 after TenthPasses()
    // calls, so while the command runs both repeat: with 6, on calls 1, 7 and 13.
    if (inst.m_nPassCounter == 0) {
        PlayUserSound(inst.m_pCommand->m_sSound);
        const cCharaBase* target = chara.m_pTarget;
        const int kind = inst.m_pCommand->m_vParams.empty() ? 0 : inst.m_pCommand->m_vParams[0];
        // Compares the centres, not the left edges; equal centres count as the target being on the
        // left.
        const bool targetRight = target && target->m_dX + (target->m_nWidth >> 1) > chara.m_dX + (chara.m_nWidth >> 1);
        switch (kind) {
        case 0: chara.m_bRight = 0; break;
        case 1: chara.m_bRight = 1; break;
        case 2: if (target) chara.m_bRight = targetRight ? 1 : 0; break;
        case 3: if (target) chara.m_bRight = targetRight ? 0 : 1; break;
        // A negative m_nLastBlockSide leaves the facing unchanged. Otherwise side 1 means right
        // here, and the next case gives the opposite facing.
        case 4: if (chara.m_nLastBlockSide >= 0) chara.m_bRight = chara.m_nLastBlockSide == 1; break;
        case 5: if (chara.m_nLastBlockSide >= 0) chara.m_bRight = chara.m_nLastBlockSide == 0; break;
        default: break;
        }
    }
    if (++inst.m_nPassCounter >= TenthPasses())
        inst.m_nPassCounter = 0;
}

void ExecJump(cCharaBase& chara, cCommandInst& inst)
{
    ClearPin(chara);
    // StartJump runs on each call and the counter rises only after it, so the first call passes
    // the instance with the count not yet raised.
    chara.StartJump(inst);
    ++inst.m_nPassCounter;
}
