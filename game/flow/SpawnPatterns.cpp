// Shots and summons: the firing rhythm, the spawn info of a firing, the six spawn patterns with
// their placements, the aim, and the creation of each object.
#include "game/flow/SpawnPatterns.h"

#include "game/flow/CharaBase.h"
#include "game/flow/FlowEngine.h"
#include "game/flow/MoveCommands.h"
#include "game/flow/ShotObject.h"
#include "game/flow/SpawnInfo.h"
#include "game/records/GameGlobals.h"
#include "game/stage/StageScene.h"
#include "game/stage/StageSounds.h"
#include "game/stage/StageTiming.h"
#include "records/CommandNames.h"
#include "records/EdCommand.h"
#include "records/FlowDirection.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Only these five choices depend on the facing or the input and are translated by
// SpawnDirectionCode; every other value passes through it unchanged as a direction code.
enum { CHOICE_FRONT = 0, CHOICE_BACK = 1, CHOICE_FRONT_Y = 4, CHOICE_BACK_Y = 5, CHOICE_INPUT = 12 };
enum { FORCE_OF_ENTRY = 0, FORCE_OF_SHOOTER = 1, FORCE_BY_NUMBER = 2 };
enum { TRAJECTORY_AIM = 3, TRAJECTORY_HOMING = 6 };
enum { BLOCK_SUMMON_TOGGLE = 2 };
constexpr int kSpawnPatternsShotCell = 16;
constexpr int kSpawnPatternsCell = 32;
constexpr double kPi = 3.14159265358979323846;
// DirectionAngleTable: degrees of each direction code (0 for codes without a direction).
constexpr int kDirectionAngle[12] = {0, 0, 0, 180, 0, 0, 90, 270, 45, 315, 135, 225};

// Toward zero, held to the int range.
int Trunc(double v)
{
    // The negated test also catches NaN, which compares false with everything and gives 0. Both
    // limits are held before the cast because converting a double outside the int range is
    // undefined in C++.
    if (!(v > INT_MIN))
        return v != v ? 0 : INT_MIN;
    return v >= INT_MAX ? INT_MAX : static_cast<int>(v);
}

int DirectionAngle(int code)
{
    // A code outside the table gives 0 degrees, the same as a code without a direction, and
    // AngleVelocity reads 0 degrees as left.
    return code >= 0 && code < 12 ? kDirectionAngle[code] : 0;
}

double Radians(double degrees)
{
    return degrees * kPi / 180;
}

bool IsDiagonal(int code)
{
    // The range test needs the four diagonal codes to stay consecutive, with DIR_LEFT_UP first and
    // DIR_RIGHT_DOWN last.
    return code >= DIR_LEFT_UP && code <= DIR_RIGHT_DOWN;
}

// The view and the shooter's drawn rectangle in view coordinates, with the derived values of the
// placements.
struct Frame {
    // The scroll position is kept both as a real and truncated, because the placements mix the two
    // and the choice can shift a result by one dot.
    double VX, VY;
    int tVX, tVY;
    // L, T, R and B are view coordinates and R and B are inclusive, so R + 1 is the first column
    // to the right of the shooter. The centre cx, cy already includes the truncated scroll and is
    // in stage dots.
    int L, T, R, B, dw, dh, cx, cy;
    int w, h, w2, h2, n, G, g;
};

// Reads the shooter's drawn rectangle as it stands, which is why PlaceSummon and CreateShot see to
// the screen rectangle before they run a pattern.
Frame MakeFrame(const cCharaBase& shooter, const cEdShot& shot, const cSpawnInfo& spawn)
{
    const StageScene& scene = *g_pStageScene;
    Frame f = {};
    f.VX = scene.m_ScrollX.m_dPos;
    f.VY = scene.m_ScrollY.m_dPos;
    f.tVX = Trunc(f.VX);
    f.tVY = Trunc(f.VY);
    f.L = shooter.m_nScrLeft;
    f.T = shooter.m_nScrTop;
    f.R = f.L + shooter.m_nGraphW - 1;
    f.B = f.T + shooter.m_nGraphH - 1;
    f.dw = shooter.m_nGraphW >> 1;
    f.dh = shooter.m_nGraphH >> 1;
    f.cx = f.tVX + f.L + f.dw;
    f.cy = f.tVY + f.T + f.dh;
    f.w = spawn.m_nWidth;
    f.h = spawn.m_nHeight;
    f.w2 = f.w >> 1;
    f.h2 = f.h >> 1;
    // A count of 0 becomes 1, so a pattern has at least one object and the 360.0 / n of the ring
    // patterns cannot divide by zero.
    f.n = std::max<int>(shot.m_cCount, 1);
    // The gap between neighbours in units of 16 dots, used by the line and 落雷 placements only.
    // SpawnSpread reads the same parameter as degrees and SpawnSurround as a radius, so its
    // meaning depends on the pattern.
    f.G = shot.m_sFormationParam[0] * 16;
    f.g = f.G >> 1;
    return f;
}

void DirectionVelocity(cSpawnInfo& spawn, int code)
{
    // Diagonals scale both components by g_InvSqrt2 so that the total speed stays s instead of
    // growing by about 1.41. A code without a direction gives velocity 0, so the object gets no
    // speed of its own here.
    const double s = spawn.m_dSpeed, rs = g_InvSqrt2 * s;
    switch (code) {
    case DIR_LEFT: spawn.m_dVX = -s, spawn.m_dVY = 0; break;
    case DIR_RIGHT: spawn.m_dVX = s, spawn.m_dVY = 0; break;
    case DIR_UP: spawn.m_dVX = 0, spawn.m_dVY = -s; break;
    case DIR_DOWN: spawn.m_dVX = 0, spawn.m_dVY = s; break;
    case DIR_LEFT_UP: spawn.m_dVX = -rs, spawn.m_dVY = -rs; break;
    case DIR_LEFT_DOWN: spawn.m_dVX = -rs, spawn.m_dVY = rs; break;
    case DIR_RIGHT_UP: spawn.m_dVX = rs, spawn.m_dVY = -rs; break;
    case DIR_RIGHT_DOWN: spawn.m_dVX = rs, spawn.m_dVY = rs; break;
    default: spawn.m_dVX = spawn.m_dVY = 0; break;
    }
}

// 0 degrees moves left, 90 up.
void AngleVelocity(cSpawnInfo& spawn, double degrees)
{
    // The signs follow from y growing downward: with speed 2, 0 degrees gives (-2, 0), 90 gives
    // (0, -2) and 180 gives (2, 0). The speed is read here, so an aim that may change it has to
    // come first.
    spawn.m_dVX = -std::cos(Radians(degrees)) * spawn.m_dSpeed;
    spawn.m_dVY = -std::sin(Radians(degrees)) * spawn.m_dSpeed;
}

void SetBase(cSpawnInfo& spawn, int x, int y, int stepX, int stepY)
{
    spawn.m_nBaseX = x;
    spawn.m_nBaseY = y;
    spawn.m_nStepX = stepX;
    spawn.m_nStepY = stepY;
}

void AddOffset(cSpawnInfo& spawn)
{
    // Shifts only the base, and each placement calls it once as its last step. An aim taken before
    // that must add the offset to its start point itself, as the placements by angle do.
    spawn.m_nBaseX += spawn.m_nOffsetX;
    spawn.m_nBaseY += spawn.m_nOffsetY;
}

// The top-left of an object next to the shooter on a diagonal.
void DiagonalAnchor(const Frame& f, int code, int& x, int& y)
{
    const double r = g_InvSqrt2;
    const bool left = code == DIR_LEFT_UP || code == DIR_LEFT_DOWN;
    const bool above = code == DIR_LEFT_UP || code == DIR_RIGHT_UP;
    // Puts the object's centre on the diagonal, at the touching distance scaled by g_InvSqrt2 per
    // axis. With cx 200, a shooter 32 wide and a shot 16 wide, the left side gives 200 - 16.26 -
    // 8, so 175, and the right side 200 + 16.97 - 8, so 208.
    x = left ? Trunc(f.cx + r * (1 - f.dw - f.w2) - f.w2) : Trunc(f.cx + r * (f.R - f.L - f.dw + f.w2 + 1) - f.w2);
    y = above ? Trunc(f.cy - r * (f.dh + f.h2) - f.h2) : Trunc(f.cy + r * (f.B - f.T - f.dh + f.h2 + 1) - f.h2);
}

// Centred on the shooter: where objects without a direction start.
void PlaceCentre(cSpawnInfo& spawn, const Frame& f)
{
    // The steps are 0, so all objects of a row placed this way start on the same spot.
    SetBase(spawn, Trunc(f.L + f.dw + f.VX - f.w2), Trunc(f.T + f.dh + f.VY - f.h2), 0, 0);
}

void PlaceLineA(cSpawnInfo& spawn, const Frame& f)
{
    // Lays the row across the flight direction and centres it on the shooter, so the objects fly
    // side by side.
    const int code = spawn.m_nDirection;
    const double r = g_InvSqrt2;
    if (code == DIR_LEFT || code == DIR_RIGHT) {
        const int x = code == DIR_LEFT ? Trunc(f.L + f.VX + 1 - f.w) : Trunc(f.R + f.VX + 1);
        // Half of the row's length is taken off the centre. With 3 objects of height 16 and a gap
        // of 16, the first top is 24 + 16 = 40 above the centre and the step is 32, giving tops at
        // -40, -8 and 24; the last object ends at 40.
        SetBase(spawn, x, f.tVY + f.T + f.dh - f.n * f.h2 - (f.n - 1) * f.g, 0, f.h + f.G);
    } else if (code == DIR_UP || code == DIR_DOWN) {
        const int y = code == DIR_UP ? f.tVY + f.T - f.h : f.tVY + f.B + 1;
        SetBase(spawn, f.tVX + f.L + f.dw - f.n * f.w2 - (f.n - 1) * f.g, y, f.w + f.G, 0);
    } else if (IsDiagonal(code)) {
        int x1 = 0, y1 = 0;
        DiagonalAnchor(f, code, x1, y1);
        // For left-up and right-down the line across the flight runs from the lower left to the
        // upper right, so y starts lower and steps upward; the other two diagonals run from the
        // upper left to the lower right.
        const bool rising = code == DIR_LEFT_UP || code == DIR_RIGHT_DOWN;
        // The first object moves back by half of the n - 1 steps, which leaves the middle of the
        // row on the anchor.
        const double back = r * (f.n - 1);
        const int x = Trunc(x1 - back * (f.w2 + f.g));
        const int y = rising ? Trunc(y1 + back * (f.h2 + f.g)) : Trunc(y1 - back * (f.h2 + f.g));
        const int stepY = rising ? Trunc(-r * (f.h + f.G)) : Trunc(r * (f.h + f.G));
        SetBase(spawn, x, y, Trunc(r * (f.w + f.G)), stepY);
    } else {
        PlaceCentre(spawn, f);
    }
    DirectionVelocity(spawn, code);
    AddOffset(spawn);
}

// Around the shooter's body at angle a (the view position added as a real).
void PlaceAroundShooter(cSpawnInfo& spawn, const Frame& f, double a)
{
    // The turn of 225 degrees makes angle 0 land on the left: both sine and cosine are then -0.707
    // and the two terms add up in x and cancel in y. A 32 by 32 shooter and a 16-dot shot give a
    // centre 24 dots to the left, and 90 degrees gives 24 dots above. The steps are not touched;
    // the callers set them.
    const double r = g_InvSqrt2, phi = Radians(a + 225);
    const double t = r * (f.w2 + f.R - f.L - f.dw + 1), q = r * (f.B - f.T - f.dh + f.h2 + 1);
    spawn.m_nBaseX = Trunc(f.L + f.dw + f.VX + q * std::sin(phi) + t * std::cos(phi) - f.w2);
    spawn.m_nBaseY = Trunc(f.T + f.dh + f.VY + t * std::sin(phi) - q * std::cos(phi) - f.h2);
}

// The angle of the first object: at the target from (x, y) when aiming, else the direction's.
int BaseAngle(int x, int y, cCharaBase& shooter, const cEdShot& shot, cSpawnInfo& spawn)
{
    // Aiming can overwrite spawn.m_dSpeed through AimAngle, so call this before AngleVelocity
    // turns the speed into a velocity.
    return shot.m_bAimAtTarget ? AimAngle(x, y, shooter, shot, spawn) : DirectionAngle(spawn.m_nDirection);
}

void PlaceLineAByAngle(cSpawnInfo& spawn, const Frame& f, cCharaBase& shooter, const cEdShot& shot)
{
    // Without the flag the row stays where its direction puts it and only the velocity turns. The
    // aim starts at the centre of the first object, and the whole row shares that angle, so it
    // flies in parallel.
    if (!shot.m_bOffsetByAngle) {
        PlaceLineA(spawn, f);
        const int a = BaseAngle(spawn.m_nBaseX + f.w2, spawn.m_nBaseY + f.h2, shooter, shot, spawn) + spawn.m_nAngle;
        AngleVelocity(spawn, a);
        return;
    }
    const int ox = spawn.m_nOffsetX, oy = spawn.m_nOffsetY;
    // The first aim, from the shooter's centre, decides where around the body the row sits; the
    // second, from that place, decides the flight. The place is not corrected afterwards, so the
    // two angles may differ a little.
    const int a0 = BaseAngle(f.cx + ox, f.cy + oy, shooter, shot, spawn) + spawn.m_nAngle;
    PlaceAroundShooter(spawn, f, a0);
    const int a = shot.m_bAimAtTarget
        ? AimAngle(spawn.m_nBaseX + f.w2 + ox, spawn.m_nBaseY + f.h2 + oy, shooter, shot, spawn) + spawn.m_nAngle
        : a0;
    const double sA = std::sin(Radians(a)), cA = std::cos(Radians(a));
    // Distance from the middle of the row to its first object. For n 3, width 16 and gap 16 it is
    // (8 + 8) * 2 = 32 with a step of 32, so at 90 degrees the objects stand at x - 32, x and x +
    // 32.
    const double mx = double(f.w2 + f.g) * (f.n - 1), my = double(f.h2 + f.g) * (f.n - 1);
    int x = spawn.m_nBaseX, y = spawn.m_nBaseY;
    // Both branches lay the row on the same line across the flight angle; they differ in the end
    // it starts from, and so in the order in which the objects are created.
    if ((sA >= 0) == (cA >= 0))
        SetBase(spawn, Trunc(x - mx * sA), Trunc(my * cA + y), Trunc((f.w + f.G) * sA), Trunc(-(f.h + f.G) * cA));
    else
        SetBase(spawn, Trunc(mx * sA + x), Trunc(y - my * cA), Trunc(-(f.w + f.G) * sA), Trunc((f.h + f.G) * cA));
    AngleVelocity(spawn, a);
    AddOffset(spawn);
}

void PlaceLineB(cSpawnInfo& spawn, const Frame& f, const cCharaBase& shooter)
{
    // Stacks the objects beside the shooter from its bottom edge upward, instead of centring them.
    // Up and down have no side of their own and take the side the shooter faces; a code without a
    // direction uses the right side.
    const int code = spawn.m_nDirection;
    bool left = code == DIR_LEFT || code == DIR_LEFT_UP || code == DIR_LEFT_DOWN;
    if (code == DIR_UP || code == DIR_DOWN)
        left = !shooter.m_bRight;
    const int x = left ? Trunc(f.L + f.VX + 1 - f.w) : Trunc(f.R + f.VX + 1);
    SetBase(spawn, x, f.tVY + f.B - f.h + 1, 0, -(f.h + f.G));
    DirectionVelocity(spawn, code);
    AddOffset(spawn);
}

void PlaceSpread(cSpawnInfo& spawn, const Frame& f)
{
    // Gives one start point for the whole fan. No velocity is set, because SpawnSpread computes
    // one for each object.
    const int code = spawn.m_nDirection;
    int x = 0, y = 0;
    switch (code) {
    case DIR_LEFT: x = f.tVX + f.L + 1 - f.w, y = f.tVY + f.T + f.dh - f.h2; break;
    case DIR_RIGHT: x = f.tVX + f.R + 1, y = f.tVY + f.T + f.dh - f.h2; break;
    case DIR_UP: x = f.tVX + f.L + f.dw - f.w2, y = f.tVY + f.T - f.h; break;
    case DIR_DOWN: x = f.tVX + f.L + f.dw - f.w2, y = f.tVY + f.B + 1; break;
    default:
        if (!IsDiagonal(code)) {
            PlaceCentre(spawn, f);
            AddOffset(spawn);
            return;
        }
        DiagonalAnchor(f, code, x, y);
        break;
    }
    SetBase(spawn, x, y, 0, 0);
    AddOffset(spawn);
}

void PlaceSpreadByAngle(cSpawnInfo& spawn, const Frame& f, cCharaBase& shooter, const cEdShot& shot)
{
    if (!shot.m_bOffsetByAngle) {
        PlaceSpread(spawn, f);
        return;
    }
    // This angle only chooses the point on the shooter's edge; SpawnSpread aims again from the
    // finished base, offset included.
    const int a0 = BaseAngle(f.cx + spawn.m_nOffsetX, f.cy + spawn.m_nOffsetY, shooter, shot, spawn) + spawn.m_nAngle;
    PlaceAroundShooter(spawn, f, a0);
    spawn.m_nStepX = spawn.m_nStepY = 0;
    AddOffset(spawn);
}

// The stream of 落雷 enters at the view edge and runs through the target's centre; false without
// a direction it can enter from.
bool PlaceThunder(cSpawnInfo& spawn, const Frame& f, const cEdShot& shot, const cCharaBase& target)
{
    const double r = g_InvSqrt2;
    const int code = spawn.m_nDirection;
    const int tcx = target.m_nScrLeft + (target.m_nGraphW >> 1), tcy = target.m_nScrTop + (target.m_nGraphH >> 1);
    // The old lightning setting drops the gap along the stream only; the distance G3 between the
    // rows stays.
    const int G1 = g_System.m_bOldLightning ? 0 : f.G;
    const int G3 = shot.m_sFormationParam[2] * 16;
    const int w = f.w, h = f.h;
    // Distances from the target's centre to the right, left, bottom and top edges of the 640 by
    // 480 view, in view coordinates.
    const double dR = 640 - tcx, dL = tcx, dB = 480 - tcy, dU = tcy;
    int x = 0, y = 0;
    switch (code) {
    case DIR_LEFT: x = Trunc(f.VX + 640 - w), y = f.tVY + tcy - f.h2;
        SetBase(spawn, x, y, -(w + G1), 0), spawn.m_nRowStepX = 0, spawn.m_nRowStepY = G3; break;
    case DIR_RIGHT: x = f.tVX, y = f.tVY + tcy - f.h2;
        SetBase(spawn, x, y, w + G1, 0), spawn.m_nRowStepX = 0, spawn.m_nRowStepY = G3; break;
    case DIR_UP: x = f.tVX + tcx - f.w2, y = Trunc(f.VY + 480 - h);
        SetBase(spawn, x, y, 0, -(h + G1)), spawn.m_nRowStepX = G3, spawn.m_nRowStepY = 0; break;
    case DIR_DOWN: x = f.tVX + tcx - f.w2, y = f.tVY;
        SetBase(spawn, x, y, 0, h + G1), spawn.m_nRowStepX = G3, spawn.m_nRowStepY = 0; break;
    case DIR_LEFT_UP:
        // A stream flying left-up comes from the lower right, and the nearer of the two edges is
        // the one its diagonal crosses. For a target centre at (500, 200) dR is 140 and dB 280, so
        // it enters at the right edge with its lower right corner at (640, 340) in the view, 140
        // dots away on both axes.
        if (dR < dB)
            x = Trunc(f.VX + 640 - w), y = Trunc(tcy + f.VY + dR - h);
        else
            x = Trunc(tcx + f.VX + dB - w), y = Trunc(f.VY + 480 - h);
        SetBase(spawn, x, y, Trunc(-r * (w + G1)), Trunc(-r * (h + G1)));
        spawn.m_nRowStepX = Trunc(r * G3), spawn.m_nRowStepY = Trunc(-r * G3);
        break;
    case DIR_LEFT_DOWN:
        if (dR < dU)
            x = Trunc(f.VX + 640 - w), y = Trunc(tcy + f.VY - dR);
        else
            x = Trunc(tcx + f.VX + dU - w), y = f.tVY;
        SetBase(spawn, x, y, Trunc(-r * (w + G1)), Trunc(r * (h + G1)));
        spawn.m_nRowStepX = Trunc(r * G3), spawn.m_nRowStepY = Trunc(r * G3);
        break;
    case DIR_RIGHT_UP:
        if (dL < dB)
            x = f.tVX, y = Trunc(tcy + f.VY + dL - h);
        else
            x = Trunc(tcx + f.VX - dB), y = Trunc(f.VY + 480 - h);
        SetBase(spawn, x, y, Trunc(r * (w + G1)), Trunc(-r * (h + G1)));
        spawn.m_nRowStepX = Trunc(r * G3), spawn.m_nRowStepY = Trunc(r * G3);
        break;
    case DIR_RIGHT_DOWN:
        if (dL < dU)
            x = f.tVX, y = Trunc(tcy + f.VY - dL);
        else
            x = Trunc(tcx + f.VX - dU), y = f.tVY;
        SetBase(spawn, x, y, Trunc(r * (w + G1)), Trunc(r * (h + G1)));
        spawn.m_nRowStepX = Trunc(r * G3), spawn.m_nRowStepY = Trunc(-r * G3);
        break;
    default: return false;
    }
    const int rows = std::max<int>(shot.m_sFormationParam[1], 1);
    if (rows >= 2) {
        // Half of the spread of the rows, taken against the row step so that the rows lie evenly
        // around the target's centre. With G3 32, 3 rows give 32 and 4 rows give 32 + 16 = 48.
        // Diagonals scale it by g_InvSqrt2 to match their row step.
        const int m = ((rows - 1) >> 1) * G3 + (rows % 2 == 0 ? G3 >> 1 : 0);
        if (code == DIR_LEFT || code == DIR_RIGHT)
            spawn.m_nBaseY -= m;
        else if (code == DIR_UP || code == DIR_DOWN)
            spawn.m_nBaseX -= m;
        else if (code == DIR_LEFT_UP || code == DIR_RIGHT_DOWN)
            spawn.m_nBaseX -= Trunc(r * m), spawn.m_nBaseY += Trunc(r * m);
        else
            spawn.m_nBaseX -= Trunc(r * m), spawn.m_nBaseY -= Trunc(r * m);
    }
    DirectionVelocity(spawn, code);
    AddOffset(spawn);
    return true;
}

// Creates n objects from the base position, each one step further.
void SpawnRow(cCharaBase& shooter, cCommandInst& inst, cEdShot& shot, cSpawnInfo& spawn, int n)
{
    for (int i = 0; i < n; ++i) {
        // Only the position changes from object to object; velocity, distance and lifetime are
        // those the placement left in spawn.
        spawn.m_nX = spawn.m_nBaseX + i * spawn.m_nStepX;
        spawn.m_nY = spawn.m_nBaseY + i * spawn.m_nStepY;
        SpawnObject(spawn, shooter, inst, shot);
    }
}

bool UsesAngle(const cEdShot& shot, const cSpawnInfo& spawn)
{
    // Decides between velocities by direction code and by angle. They differ for a code without a
    // direction, which stands still by code but flies left by angle, since its angle is 0.
    return spawn.m_nAngle != 0 || shot.m_bAimAtTarget;
}

void SpawnLineA(cCharaBase& shooter, cCommandInst& inst, cEdShot& shot, cSpawnInfo& spawn)
{
    const Frame f = MakeFrame(shooter, shot, spawn);
    if (UsesAngle(shot, spawn))
        PlaceLineAByAngle(spawn, f, shooter, shot);
    else
        PlaceLineA(spawn, f);
    SpawnRow(shooter, inst, shot, spawn, f.n);
}

void SpawnLineB(cCharaBase& shooter, cCommandInst& inst, cEdShot& shot, cSpawnInfo& spawn)
{
    const Frame f = MakeFrame(shooter, shot, spawn);
    PlaceLineB(spawn, f, shooter);
    // Only the velocity follows the angle here; the stack keeps its place beside the shooter.
    if (UsesAngle(shot, spawn))
        AngleVelocity(spawn, BaseAngle(spawn.m_nBaseX + f.w2, spawn.m_nBaseY + f.h2, shooter, shot, spawn) +
                                 spawn.m_nAngle);
    SpawnRow(shooter, inst, shot, spawn, f.n);
}

void SpawnSpread(cCharaBase& shooter, cCommandInst& inst, cEdShot& shot, cSpawnInfo& spawn)
{
    const Frame f = MakeFrame(shooter, shot, spawn);
    if (UsesAngle(shot, spawn))
        PlaceSpreadByAngle(spawn, f, shooter, shot);
    else
        PlaceSpread(spawn, f);
    // Must follow the placement, as the aim starts from the centre of the placed object, and
    // precede the loop, as it may change the speed.
    const int base = BaseAngle(spawn.m_nBaseX + f.w2, spawn.m_nBaseY + f.h2, shooter, shot, spawn);
    const int step = shot.m_sFormationParam[0];
    // Index of the middle of the fan, a half index for an even count. With base 180, a step of 10
    // and 4 objects the middle is 1.5 and the angles are 165, 175, 185 and 195.
    const double middle = f.n % 2 ? f.n >> 1 : (f.n >> 1) - 0.5;
    double theta = base + spawn.m_nAngle - step * middle;
    spawn.m_nX = spawn.m_nBaseX;
    spawn.m_nY = spawn.m_nBaseY;
    for (int i = 0; i < f.n; ++i, theta += step) {
        AngleVelocity(spawn, theta);
        SpawnObject(spawn, shooter, inst, shot);
    }
}

void SpawnThunder(cCharaBase& shooter, cCommandInst& inst, cEdShot& shot, cSpawnInfo& spawn)
{
    // Without a target nothing is created, although StartFiring has already dealt with the sound
    // and the rhythm.
    if (!shooter.m_pTarget)
        return;
    const Frame f = MakeFrame(shooter, shot, spawn);
    if (!PlaceThunder(spawn, f, shot, *shooter.m_pTarget))
        return;
    // An angle offset turns the flight but not the layout, so the stream then no longer runs along
    // its own line. Aiming at the target plays no part in this pattern.
    if (spawn.m_nAngle != 0)
        AngleVelocity(spawn, DirectionAngle(spawn.m_nDirection) + spawn.m_nAngle);
    const int rows = std::max<int>(shot.m_sFormationParam[1], 1);
    // The count is the length of one row, so a count of 3 with 2 rows creates 6 objects.
    for (int i = 0; i < f.n; ++i) {
        for (int row = 0; row < rows; ++row) {
            spawn.m_nX = spawn.m_nBaseX + i * spawn.m_nStepX + row * spawn.m_nRowStepX;
            spawn.m_nY = spawn.m_nBaseY + i * spawn.m_nStepY + row * spawn.m_nRowStepY;
            SpawnObject(spawn, shooter, inst, shot);
        }
    }
}

void SpawnBurst(cCharaBase& shooter, cCommandInst& inst, cEdShot& shot, cSpawnInfo& spawn)
{
    const Frame f = MakeFrame(shooter, shot, spawn);
    PlaceCentre(spawn, f);
    AddOffset(spawn);
    spawn.m_nX = spawn.m_nBaseX;
    spawn.m_nY = spawn.m_nBaseY;
    double theta = DirectionAngle(spawn.m_nDirection) + spawn.m_nAngle;
    // The division is real, so counts that do not divide 360 still close the circle evenly. The
    // first object takes the direction's angle plus the offset, and aiming is not used.
    for (int i = 0; i < f.n; ++i, theta += 360.0 / f.n) {
        AngleVelocity(spawn, theta);
        SpawnObject(spawn, shooter, inst, shot);
    }
}

void SpawnSurround(cCharaBase& shooter, cCommandInst& inst, cEdShot& shot, cSpawnInfo& spawn)
{
    const cCharaBase* target = shooter.m_pTarget;
    if (!target)
        return;
    const Frame f = MakeFrame(shooter, shot, spawn);
    const int x = Trunc(target->m_nScrLeft + (target->m_nGraphW >> 1) + f.VX - f.w2 + spawn.m_nOffsetX);
    const int y = Trunc(target->m_nScrTop + (target->m_nGraphH >> 1) + f.VY - f.h2 + spawn.m_nOffsetY);
    const double radius = shot.m_sFormationParam[0] * 16.0;
    double theta = DirectionAngle(spawn.m_nDirection) + spawn.m_nAngle;
    for (int i = 0; i < f.n; ++i, theta += 360.0 / f.n) {
        // The position adds cosine and sine while AngleVelocity negates them, so every object
        // flies inward to the target's centre. At 0 degrees it starts to the right of the target
        // and moves left.
        spawn.m_nX = x + Trunc(std::cos(Radians(theta)) * radius + 0.5);
        spawn.m_nY = y + Trunc(std::sin(Radians(theta)) * radius + 0.5);
        AngleVelocity(spawn, theta);
        SpawnObject(spawn, shooter, inst, shot);
    }
}

void RunPattern(cCharaBase& shooter, cCommandInst& inst, cEdShot& shot, cSpawnInfo& spawn)
{
    // A formation number beyond the table creates nothing.
    if (shot.m_cFormation < SPAWN_PATTERN_COUNT)
        SpawnPatternTable[shot.m_cFormation](shooter, inst, shot, spawn);
}

void SetSpawnOffset(cSpawnInfo& spawn, const cEdShot& shot, int clone, int facingRight)
{
    spawn.m_nOffsetX = Trunc(shot.GetSpawnOffsetX(clone, facingRight));
    spawn.m_nOffsetY = Trunc(shot.GetSpawnOffsetY(clone, facingRight));
}

int InputKeySlot()
{
    const cFlowInst* flow = g_pStageScene->m_pCurFlow;
    return flow ? flow->m_nInputDir : 0;
}

// The angle offset of a volley: mirrored for a shooter facing right when asked, then spread by a
// random draw within ± "分散角度".
int VolleyAngle(const cEdShot& shot, int angle, int facingRight)
{
    // Angles run from left over up to right, so 360 minus the angle mirrors the tilt. An offset of
    // 30 gives 30 for a front shot to the left and 180 + 330 = 510, which is 150, to the right;
    // both rise by 30 degrees.
    if (shot.m_bMirrorRotation && facingRight)
        angle = 360 - angle;
    const int d = shot.m_sSpread;
    // For a spread of 10 the remainder of 21 less 10 gives -10 to 10. No number is drawn when the
    // spread is 0, so the setting affects the sequence seen by later users of the stage's
    // generator.
    if (d != 0)
        angle += g_pStageScene->m_Random.Next() % (2 * d + 1) - d;
    return angle;
}

// A firing on the first pass of the command and every 6 × k passes after it.
bool FiresThisPass(cCommandInst& inst)
{
    // The counter belongs to the command instance and is tested before it is raised. With a pass
    // count of 1 it fires on calls 1, 7 and 13.
    const bool fires = inst.m_nPassCounter == 0;
    if (++inst.m_nPassCounter >= 6 * PassCount())
        inst.m_nPassCounter = 0;
    return fires;
}

// The sound of the firing, then the command's shot record (null: nothing to fire).
cEdShot* StartFiring(cCharaBase& chara, cCommandInst& inst)
{
    if (!FiresThisPass(inst))
        return nullptr;
    const cEdCommand& command = *inst.m_pCommand;
    // The view test silences the sound only; the firing goes on out of view.
    if (!command.m_bSkipOffscreen || chara.IsInView())
        PlayUserSound(command.m_sSound);
    return command.GetShot();
}

// The summon's spawn info of its one placement; false for an entry outside its palette.
template <class Entry>
const Entry* SummonEntry(const cCheckedVector<Entry>& common, const cCheckedVector<Entry>& stage, const cEdShot& shot)
{
    const cCheckedVector<Entry>& palette = shot.m_cSummonPalette == 0 ? common : stage;
    // The index comes from the record and is checked on both sides before use. The result points
    // into the palette itself, so it holds only while that palette is not resized.
    const int index = shot.m_sSummonIndex;
    return index >= 0 && index < static_cast<int>(palette.size()) ? &palette[index] : nullptr;
}

void PlaceSummon(cCharaBase& shooter, cCommandInst& inst, cEdShot& shot, int size)
{
    cSpawnInfo spawn;
    spawn.m_nWidth = spawn.m_nHeight = size;
    spawn.m_nDirection = SpawnDirectionCode(shot.m_cDirection, shooter.m_bRight, InputKeySlot());
    // A nominal speed: the summon cases of SpawnObject pass on the position and not the velocity.
    // Clones are not used here either, so the offset is that of clone 0.
    spawn.m_dSpeed = 1.0;
    SetSpawnOffset(spawn, shot, 0, shooter.m_bRight);
    shooter.UpdateScreenRect();
    RunPattern(shooter, inst, shot, spawn);
}

int Giant(uint8_t giant)
{
    // A factor of 0 counts as normal size, which keeps the width and height from becoming 0.
    return giant ? giant : 1;
}

}  // namespace

// The formation number of the shot record indexes this table, so the order of the entries is part
// of the data's meaning and must not change.
const SpawnPattern SpawnPatternTable[SPAWN_PATTERN_COUNT] = {
    SpawnLineA, SpawnLineB, SpawnSpread, SpawnThunder, SpawnBurst, SpawnSurround,
};

int SpawnDirectionCode(int choice, int facingRight, int inputKeySlot)
{
    switch (choice) {
    case CHOICE_FRONT: return facingRight ? DIR_RIGHT : DIR_LEFT;
    case CHOICE_BACK: return facingRight ? DIR_LEFT : DIR_RIGHT;
    case CHOICE_FRONT_Y: return facingRight ? DIR_DOWN : DIR_UP;
    case CHOICE_BACK_Y: return facingRight ? DIR_UP : DIR_DOWN;
    case CHOICE_INPUT: return DirectionParamToCode(inputKeySlot, facingRight);
    default: return choice;
    }
}

// Takes a start point in stage dots and gives whole degrees in the scale of AngleVelocity. The 180
// added to atan2 turns its zero from right to left: a target 100 right and 100 up gives -45 + 180
// = 135. Without a target it is the shooter's facing.
int AimAngle(int x, int y, cCharaBase& shooter, const cEdShot& shot, cSpawnInfo& spawn)
{
    const cCharaBase* target = shooter.m_pTarget;
    if (!target)
        return shooter.m_bRight ? 180 : 0;
    const StageScene& scene = *g_pStageScene;
    const int tVX = Trunc(scene.m_ScrollX.m_dPos), tVY = Trunc(scene.m_ScrollY.m_dPos);
    const double tx = target->m_nScrLeft + (target->m_nGraphW >> 1), ty = target->m_nScrTop + (target->m_nGraphH >> 1);
    const bool scrolling = scene.m_ScrollX.IsScrolling() || scene.m_ScrollY.IsScrolling();
    // While the view scrolls, a shot and a target whose m_bScrollSync differ in this way need more
    // than the straight line between them, so AimVelocity works out the velocity on a temporary
    // shot, in view coordinates.
    if (scrolling && !shot.m_bScrollSync && target->m_bScrollSync) {
        const double d0 = PassFactor();
        // The record holds tenths per frame, and dividing by the pass factor gives the speed per
        // pass that AimVelocity works with. The result is multiplied back below, because spawn
        // speeds are per frame.
        const double speed = (shot.m_sSpeed + spawn.m_sClone * shot.m_sSpeedPerClone) * 0.1 / d0;
        cShotObject aim;
        aim.m_bScrollSync = 0;
        double vx = 0, vy = 0;
        int dir = 0;
        aim.AimVelocity(vx, vy, dir, target, x - tVX, y - tVY, tx, ty, speed, 0, 0, 0);
        spawn.m_dSpeed = std::sqrt(vx * vx + vy * vy) * d0;
        return Trunc(std::atan2(vy, vx) * 180 / kPi + 180);
    }
    const double dx = tVX + tx - x, dy = tVY + ty - y;
    return Trunc(std::atan2(dy, dx) * 180 / kPi + 180 + 0.5);
}

void SpawnObject(cSpawnInfo& spawn, cCharaBase& shooter, cCommandInst& inst, cEdShot& shot)
{
    StageScene& scene = *g_pStageScene;
    switch (inst.m_pCommand->m_cKind) {
    case CMD_SHOT: {
        cShotObject made;
        made.SetupFromShooter(scene.m_nShotSerial, shooter, CMD_SHOT, shot, spawn);
        // From here on use the stage's copy: made is destroyed at the end of this case, so a
        // pointer to it must not be registered with the target.
        cShotObject& added = AddShotToStage(made);
        ++scene.m_nShotSerial;
        const int trajectory = shot.m_cTrajectory;
        // Only these two trajectories keep a target. Registering the shot in the target's
        // m_Summons lets the character's removal clear the pointer, and the search beforehand
        // prevents a second entry for the same shot.
        if ((trajectory == TRAJECTORY_AIM || trajectory == TRAJECTORY_HOMING) && added.m_pTarget) {
            std::vector<cGameObject*>& aimed = added.m_pTarget->m_Summons;
            if (std::find(aimed.begin(), aimed.end(), &added) == aimed.end())
                aimed.push_back(&added);
        } else {
            added.m_pTarget = nullptr;
        }
        break;
    }
    case CMD_SUMMON_BLOCK:
        if (const cEdBlock* block = SummonEntry(g_CommonPalette.m_vBlockPalette, g_StageLoadBuffer.m_vBlockPalette, shot))
            scene.SummonBlockAt(spawn.m_nX, spawn.m_nY, shot, *block);
        break;
    case CMD_SUMMON_CHARA: {
        const cEdChara* entry = SummonEntry(g_CommonPalette.m_vCharaPalette, g_StageLoadBuffer.m_vCharaPalette, shot);
        if (!entry)
            break;
        const int facing = shot.m_bReverseFacing ? !shooter.m_bRight : shooter.m_bRight;
        // The palette entry's own faction applies unless the record asks for the shooter's or for
        // a given number.
        int force = entry->m_cForce;
        if (shot.m_cSummonFaction == FORCE_OF_SHOOTER)
            force = shooter.m_nForce;
        else if (shot.m_cSummonFaction == FORCE_BY_NUMBER)
            force = shot.m_cFaction;
        scene.SummonCharaAt(spawn.m_nX, spawn.m_nY, force, facing, shot, *entry);
        break;
    }
    case CMD_SUMMON_ITEM: {
        const cEdItem* entry = SummonEntry(g_CommonPalette.m_vItemPalette, g_StageLoadBuffer.m_vItemPalette, shot);
        if (entry)
            scene.SummonItemAt(spawn.m_nX, spawn.m_nY, shot, *entry);
        break;
    }
    default: break;
    }
}

void CreateShot(cCharaBase& shooter, cCommandInst& inst, cEdShot& shot)
{
    const int facing = shooter.m_bRight;
    cSpawnInfo spawn;
    spawn.m_nWidth = spawn.m_nHeight = kSpawnPatternsShotCell * Giant(shot.m_cGiant);
    spawn.m_nDirection = SpawnDirectionCode(shot.m_cDirection, facing, InputKeySlot());
    // Rectangles are refreshed before any placement, since MakeFrame, AimAngle and the target
    // patterns read them directly.
    if (shooter.m_nControl != 0)
        shooter.UpdateScreenRect();
    if (shooter.m_pTarget && shooter.m_pTarget->m_nControl != 0)
        shooter.m_pTarget->UpdateScreenRect();
    spawn.m_nAngle = VolleyAngle(shot, shot.m_sAngle, facing);
    spawn.m_dSpeed = shot.m_sSpeed * 0.1;
    spawn.m_nDistance = shot.m_sRange;
    spawn.m_nLifetime = shot.m_sLifetime;
    // The bound is inclusive: 2 clones make 3 firings, where i = 0 is the original. Each one runs
    // the whole pattern again with its own offset and values.
    for (int i = 0; i <= shot.m_cClones; ++i) {
        spawn.m_sClone = static_cast<int16_t>(i);
        SetSpawnOffset(spawn, shot, i, facing);
        RunPattern(shooter, inst, shot, spawn);
        // Speed, distance and lifetime build up from firing to firing: a speed of 20 with 5 per
        // clone gives 2.0, 2.5 and 3.0.
        spawn.m_dSpeed += shot.m_sSpeedPerClone * 0.1;
        // The angle is recomputed from the record, because adding to the last one would pile up
        // its mirroring and random spread. The call also runs after the last clone, so a nonzero
        // spread takes one more draw than there are firings.
        spawn.m_nAngle = VolleyAngle(shot, shot.m_sAngle + shot.m_sAnglePerClone * (i + 1), facing);
        spawn.m_nDistance += shot.m_sRangePerClone;
        spawn.m_nLifetime += shot.m_sLifetimePerClone;
    }
}

void SummonBlock(cCharaBase& shooter, cCommandInst& inst, cEdShot& shot)
{
    if (!SummonEntry(g_CommonPalette.m_vBlockPalette, g_StageLoadBuffer.m_vBlockPalette, shot))
        return;
    // Emptied once per firing, before the pattern runs, so the blocks of one firing share the same
    // set and the next firing starts afresh.
    if (shot.m_cBlockSummonMode == BLOCK_SUMMON_TOGGLE)
        g_pStageScene->m_ToggledCells.clear();
    PlaceSummon(shooter, inst, shot, kSpawnPatternsCell);
}

void SummonChara(cCharaBase& shooter, cCommandInst& inst, cEdShot& shot)
{
    const cEdChara* entry = SummonEntry(g_CommonPalette.m_vCharaPalette, g_StageLoadBuffer.m_vCharaPalette, shot);
    // Only entries whose operation is 1 are summoned; for others the firing ends here without
    // creating anything.
    if (!entry || entry->m_cOperation != 1)
        return;
    PlaceSummon(shooter, inst, shot, kSpawnPatternsCell * Giant(entry->m_cGiant));
}

void SummonItem(cCharaBase& shooter, cCommandInst& inst, cEdShot& shot)
{
    const cEdItem* entry = SummonEntry(g_CommonPalette.m_vItemPalette, g_StageLoadBuffer.m_vItemPalette, shot);
    // The size given to the pattern follows the entry's factor, so a factor of 2 spaces and
    // centres the items as 64-dot objects.
    if (entry)
        PlaceSummon(shooter, inst, shot, kSpawnPatternsCell * Giant(entry->m_cGiant));
}

void ExecShot(cCharaBase& chara, cCommandInst& inst)
{
    // A null covers both a pass between two firings and a command without a shot record; the
    // counter has moved on either way.
    if (cEdShot* shot = StartFiring(chara, inst))
        CreateShot(chara, inst, *shot);
}

void ExecSummonBlock(cCharaBase& chara, cCommandInst& inst)
{
    if (cEdShot* shot = StartFiring(chara, inst))
        SummonBlock(chara, inst, *shot);
}

void ExecSummonChara(cCharaBase& chara, cCommandInst& inst)
{
    if (cEdShot* shot = StartFiring(chara, inst))
        SummonChara(chara, inst, *shot);
}

void ExecSummonItem(cCharaBase& chara, cCommandInst& inst)
{
    if (cEdShot* shot = StartFiring(chara, inst))
        SummonItem(chara, inst, *shot);
}
