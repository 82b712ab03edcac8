// Movement commands: direction resolution, velocities by direction, angle and target point,
// inertia, time / speed / distance completion (with its zero cases), the ledge and carrier turns
// of 地上折り返し移動, circles, charges, the reverse on a turn, the snap of an approach, homing
// delay, screen-edge avoidance and the repeat of a turn.
#include "game/flow/MoveCommands.h"

#include "game/flow/FlowEngine.h"
#include "game/records/GameGlobals.h"
#include "records/EdCommand.h"
#include "records/EdMove.h"
#include "tests/support/DatabaseFixture.h"
#include "tests/support/FlowFixture.h"
#include "tests/support/GameTestHooks.h"
#include "tests/support/StageBuilder.h"

#include <doctest/doctest.h>

#include <cmath>
#include <string>
#include <utility>

namespace {

// Turns degrees into the radians that std::cos and std::sin take.
constexpr double kDeg = 3.14159265358979323846 / 180;

// The two characters stand on one row, six cells or 192 dots apart, with unbroken ground below
// them.
const std::vector<std::string> kMoveCommandsMap = {"..........", ".E.....E..", "##########"};

// A command of `kind` with a movement record; the caller fills the record.
cEdCommand MoveCommand(int kind, int time)
{
    // The command owns the movement record, and an instance only points at the command, so the
    // command has to outlive every instance built from it.
    cEdCommand command = MakeCommand(kind, time);
    command.m_spMove.reset(new cEdMove());
    return command;
}

// Builds the instance as a flow does (speed and time at N = 1), with its kind's set-up.
cCommandInst Build(cCharaBase& chara, cEdCommand& command, int facing = 0)
{
    cCommandInst inst;
    inst.m_pCommand = &command;
    // One tenth of a second is 6 passes, so a time of 10 gives 60. Speeds are kept in tenths of a
    // dot: 20 means 2.0 dots a pass.
    inst.m_nDuration = command.m_sTime * 6;
    const cEdMove* move = command.GetMove();
    inst.m_dSpeed = move->m_sSpeed * 0.1;
    inst.m_nDirection = move->m_cDirection;
    if (move->m_bInertia)
        inst.m_dMaxInertia = move->m_sMaxSpeed * 0.1;
    // The set-up comes last because it may replace the duration and speed filled in above, for
    // example when a distance is given. Kinds without an entry in the table keep them as they are.
    if (CommandSetupTable[command.m_cKind])
        CommandSetupTable[command.m_cKind](inst, chara, facing);
    return inst;
}

// Velocity that one run of the instance hands to the character.
std::pair<double, double> RunOnce(cCharaBase& chara, cCommandInst& inst)
{
    // Clearing first means the pair holds only what this run gave, not a rest from the run before.
    // The instance is not reset here, so repeated calls continue the same movement.
    chara.m_dVX = chara.m_dVY = 0;
    inst.Run(chara);
    return {chara.m_dVX, chara.m_dVY};
}

// Puts a character's body (32 × 32 at offset 0) at stage dot (x, y) and refreshes its cells and
// screen rectangle.
void PutAt(cCharaBase& chara, double x, double y)
{
    // Positions count from the start of the scroll margin, so the margin is added to make x = 0
    // the first map column. The rectangle is refreshed last because it follows from the clamped
    // position.
    chara.m_dX = x + ScrollState::kMarginCells * 32;
    chara.m_dY = y + ScrollState::kMarginCells * 32;
    chara.ClampX(2);
    chara.ClampY(2);
    chara.UpdateScreenRect();
}

}  // namespace

TEST_CASE("direction codes resolve by facing, and input diagonals become horizontal for walkers")
{
    cStageFixture stage(kMoveCommandsMap);
    cCharaObject& chara = stage.Chara(0);
    struct Case {
        std::string name;
        int right, fly, code, inputSlot, expected;
    };
    // Input slots are numbered as in the key history: 5 is up-left, 8 down-right, 9 left and right
    // together. A walker keeps only the sideways part, so 5 becomes left, while 9 gives no
    // direction at all.
    const Case cases[] = {
        {"前 facing right", 1, 0, DIR_FRONT, 0, DIR_RIGHT},
        {"前 facing left", 0, 0, DIR_FRONT, 0, DIR_LEFT},
        {"後 facing right", 1, 0, DIR_BACK, 0, DIR_LEFT},
        {"前Y facing right is down", 1, 1, DIR_FRONT_Y, 0, DIR_DOWN},
        {"前Y facing left is up", 0, 1, DIR_FRONT_Y, 0, DIR_UP},
        {"後Y facing right is up", 1, 1, DIR_BACK_Y, 0, DIR_UP},
        {"入力方向 without a key is 前", 1, 0, DIR_INPUT, 0, DIR_RIGHT},
        {"入力方向 up-left, flying", 1, 1, DIR_INPUT, 5, DIR_LEFT_UP},
        {"入力方向 up-left, walking", 1, 0, DIR_INPUT, 5, DIR_LEFT},
        {"入力方向 down-right, walking", 0, 0, DIR_INPUT, 8, DIR_RIGHT},
        {"入力方向 left and right together", 1, 1, DIR_INPUT, 9, 0},
        {"右下 stays", 0, 0, DIR_RIGHT_DOWN, 0, DIR_RIGHT_DOWN},
    };
    cFlowInst flow;
    // The pressed direction is stored in the running flow, so the scene must point at this one. It
    // is a local, hence the pointer is cleared at the end.
    stage.Scene().m_pCurFlow = &flow;
    for (const Case& c : cases) {
        INFO(c.name);
        chara.m_bRight = c.right;
        chara.m_bFly = c.fly;
        flow.m_nInputDir = c.inputSlot;
        CHECK(chara.ResolveDirection(c.code) == c.expected);
    }
    stage.Scene().m_pCurFlow = nullptr;
}

TEST_CASE("velocities by direction: walkers keep vy 0, diagonals scale by 1/√2, nothing gives 0")
{
    cStageFixture stage(kMoveCommandsMap);
    cCharaObject& chara = stage.Chara(0);
    chara.m_Rec.m_bFixedDirection = 0;
    // Start values that no call below should produce, so an output that was left unwritten can be
    // told from one set to 0.
    double vx = 9, vy = 9;
    int facing = 7;
    chara.m_bFly = 0;
    chara.DirectionToVelocity(vx, vy, facing, 2.0, DIR_LEFT_UP);
    // The walker loses the vertical part but not the scaling: its speed is 1.41 and not 2. Facing
    // comes back as 1 for left and 2 for right.
    CHECK(vx == doctest::Approx(-2.0 / std::sqrt(2.0)));
    CHECK(vy == 0);
    CHECK(facing == 1);
    chara.m_bFly = 1;
    chara.DirectionToVelocity(vx, vy, facing, 2.0, DIR_RIGHT_DOWN);
    CHECK(vx == doctest::Approx(std::sqrt(2.0)));
    CHECK(vy == doctest::Approx(std::sqrt(2.0)));
    CHECK(facing == 2);
    chara.m_Rec.m_bFixedDirection = 1;
    facing = 7;
    chara.DirectionToVelocity(vx, vy, facing, 2.0, DIR_LEFT);
    CHECK(facing == 7);  // a fixed facing is never written
    chara.m_Rec.m_bFixedDirection = 0;

    // None of these is a direction code. Both functions must still write a velocity of 0, so the
    // 1.41 from the call above cannot live on, and leave the facing alone.
    for (int code : {13, 255, -1}) {
        CAPTURE(code);
        facing = 7;
        chara.DirectionToVelocity(vx, vy, facing, 2.0, code);
        CHECK(vx == 0);
        CHECK(vy == 0);
        chara.DirectionToVelocityAngled(vx, vy, facing, 2.0, code, 10);
        CHECK(vx == 0);
        CHECK(vy == 0);
        CHECK(facing == 7);
    }

    // 0° points left, 90° up: 右上 (135°) turned by 10 moves along 145°, 左上 along 55°.
    chara.DirectionToVelocityAngled(vx, vy, facing, 1.0, DIR_RIGHT_UP, 10);
    // With 0° to the left and y growing downwards, a velocity is (−cos, −sin). At 145° that is
    // about (0.82, −0.57), right and up; at 55° it is (−0.57, −0.82), left and up.
    CHECK(vx == doctest::Approx(-std::cos(145 * kDeg)));
    CHECK(vy == doctest::Approx(-std::sin(145 * kDeg)));
    CHECK(facing == 2);
    chara.DirectionToVelocityAngled(vx, vy, facing, 1.0, DIR_LEFT_UP, 10);
    CHECK(vx == doctest::Approx(-std::cos(55 * kDeg)));
    CHECK(vy == doctest::Approx(-std::sin(55 * kDeg)));
    CHECK(facing == 1);
}

TEST_CASE("直線移動 to a point 100 dots away at speed 3 runs 33 passes and moves right")
{
    cStageFixture stage(kMoveCommandsMap);
    cCharaObject& chara = stage.Chara(0);
    cEdCommand command = MoveCommand(2, 50);
    cEdMove& move = *command.GetMove();
    move.m_cTargetSpec = 1;
    move.m_cCoordKind = 1;
    move.m_bTargetX = 1;
    move.m_sTargetXDot = 100;
    // The way to the target decides the length: 100 dots at 3.0 a pass give 33 whole passes and 99
    // dots. The command's own time of 50 would allow 300 passes.
    move.m_bUntilTarget = 1;
    move.m_sSpeed = 30;
    cCommandInst inst = Build(chara, command);
    double moved = 0;
    g_pStageScene->m_pCurChara = &chara;
    inst.Reset();
    int passes = 0;
    // The limit only keeps a command that never reports its end from hanging the test; the pass
    // count is checked afterwards.
    for (; passes < 1000;) {
        chara.m_dVX = 0;
        ++passes;
        const int done = inst.Run(chara);
        // The test adds up the velocities because nothing here moves the character by them.
        moved += chara.m_dVX;
        if (done)
            break;
    }
    CHECK(passes == 33);
    CHECK(moved == doctest::Approx(99.0));
    CHECK(chara.m_bRight == 1);
}

TEST_CASE("time, speed and distance: conversions, and zero speed or time ends at once without motion")
{
    cStageFixture stage(kMoveCommandsMap);
    cCharaObject& chara = stage.Chara(0);
    struct Case {
        std::string name;
        int timing, unit, distance, time, speed;  // time in tenths, speed in tenths of a dot
        int duration;
        double passSpeed;
    };
    // One hbl is 16 dots: 3 × 16 = 48 dots in 2 × 6 = 12 passes make 4.0 a pass. In dots, 30 over
    // 5 × 6 = 30 passes make 1.0, and 100 dots at 3.0 make 33 passes. In the last two cases a
    // divisor is 0, and duration and speed must both come out as 0.
    const Case cases[] = {
        {"時間と距離 in hbl", 1, 0, 3, 2, 0, 12, 4.0},
        {"時間と距離 in dots", 1, 1, 30, 5, 0, 30, 1.0},
        {"速度と距離", 2, 1, 100, 0, 30, 33, 3.0},
        {"速度と距離 at speed 0", 2, 1, 100, 1, 0, 0, 0.0},
        {"時間と距離 at time 0", 1, 1, 100, 0, 30, 0, 0.0},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        cEdCommand command = MoveCommand(3, c.time);
        cEdMove& move = *command.GetMove();
        move.m_cTiming = static_cast<uint8_t>(c.timing);
        move.m_cLengthUnit = static_cast<uint8_t>(c.unit);
        move.m_sDistance = static_cast<int16_t>(c.distance);
        move.m_sSpeed = static_cast<int16_t>(c.speed);
        cCommandInst inst = Build(chara, command);
        CHECK(inst.m_nDuration == c.duration);
        CHECK(inst.m_dSpeed == doctest::Approx(c.passSpeed));
        // A division by zero would show up here as infinity or NaN and would then spread into the
        // character's position.
        CHECK(std::isfinite(inst.m_dSpeed));
    }
}

TEST_CASE("inertia: the same direction never passes the cap; against it the step is scaled")
{
    cStageFixture stage(kMoveCommandsMap);
    cCharaObject& chara = stage.Chara(0);
    cEdMove move;
    move.m_bInertia = 1;
    move.m_dTurnFactor = 0.5;
    cCommandInst inst;
    inst.m_dMaxInertia = 1.5;
    chara.m_dInertiaX = 0;
    // A push of 30 adds 30 / 60 = 0.5 a pass, so the cap of 1.5 is reached after three passes and
    // the rest show that it holds. The brake flag is set anew each time to see it cleared.
    for (int i = 0; i < 200; ++i) {
        chara.m_bBrakeX = 1;
        chara.MoveCommandStep(30.0, 0, 0, inst, move, 0);
        CHECK(chara.m_dInertiaX <= 1.5);
        CHECK(chara.m_bBrakeX == 0);  // pushing along: no slowing in this pass
    }
    CHECK(chara.m_dInertiaX == 1.5);
    CHECK(chara.m_dVX == 0);  // the character's own velocity is left alone
    chara.m_bBrakeX = 1;
    chara.MoveCommandStep(-30.0, 0, 0, inst, move, 0);
    // Against the motion the step of 0.5 is multiplied by the turn factor 0.5, so 1.5 drops to
    // 1.25. The brake flag stays set in this direction.
    CHECK(chara.m_dInertiaX == doctest::Approx(1.5 - 30.0 / 60 * 0.5));
    CHECK(chara.m_bBrakeX == 1);
}

TEST_CASE("誘導移動 with delay 30 changes course only every 30 passes")
{
    cStageFixture stage(kMoveCommandsMap);
    cCharaObject& chara = stage.Chara(0);
    cCharaObject& target = stage.Chara(1);
    chara.m_bFly = 1;
    chara.m_pTarget = &target;
    cEdCommand command = MoveCommand(6, 100);
    // For this kind the radius field carries the delay in passes, which the set-up copies to the
    // instance.
    command.GetMove()->m_sRadius = 30;
    command.GetMove()->m_sSpeed = 10;
    cCommandInst inst = Build(chara, command);
    REQUIRE(inst.m_nRadius == 30);
    g_pStageScene->m_pCurChara = &chara;
    inst.Reset();
    std::vector<int> changes;
    double lastVx = 0, lastVy = 0;
    for (int pass = 0; pass < 95; ++pass) {
        // The target drops 3 dots each pass, so homing without a delay would change course on
        // nearly every pass.
        target.m_dY = chara.m_dY + pass * 3;  // the target keeps moving down
        target.UpdateScreenRect();
        chara.UpdateScreenRect();
        inst.Run(chara);
        // The last velocity starts at 0, so the first course taken at pass 0 counts as a change
        // too. It is a multiple of 30 like the later ones.
        if (inst.m_dVelX != lastVx || inst.m_dVelY != lastVy)
            changes.push_back(pass);
        lastVx = inst.m_dVelX;
        lastVy = inst.m_dVelY;
    }
    for (int pass : changes) {
        CAPTURE(pass);
        CHECK(pass % 30 == 0);
    }
    // Without this the loop above would also pass if the course never changed at all.
    CHECK(changes.size() >= 2);
}

TEST_CASE("画面外回避移動 左 moves only while the left edge is beyond x 608")
{
    cStageFixture stage(kMoveCommandsMap);
    cCharaObject& chara = stage.Chara(0);
    cEdCommand command = MoveCommand(7, 10);
    command.GetMove()->m_cDirection = DIR_LEFT;
    command.GetMove()->m_sSpeed = 20;
    cCommandInst inst = Build(chara, command);
    for (int left : {608, 609}) {
        CAPTURE(left);
        // The screen position is set directly and must not be refreshed before the call. 608
        // itself is still inside, so only 609 gives the −2.0 dots of speed 20.
        chara.m_nScrLeft = left;
        chara.AvoidScreenEdgeVelocity(inst, *command.GetMove());
        CHECK(inst.m_dVelX == doctest::Approx(left > 608 ? -2.0 : 0.0));
    }
}

TEST_CASE("向き変更 turns only a fixed-facing character and repeats its turn and sound every tenth")
{
    cStageFixture stage(kMoveCommandsMap);
    cCharaObject& chara = stage.Chara(0);
    cEdCommand command = MakeCommand(9, 3);
    command.m_sSound = 4;
    command.m_vParams[0] = 1;  // 右を向く
    cCommandInst inst;
    inst.m_pCommand = &command;
    cDatabaseFixture data;
    // The sound list must be long enough for index 4, the command's sound, which is then requested
    // as number 20.
    g_Database.m_vSounds.resize(8);
    cRequestRecorder requests;
    chara.m_Rec.m_bFixedDirection = 0;
    chara.m_bRight = 0;
    // A character whose facing is not fixed gets neither the turn nor the sound, although the
    // command runs its full 3 × 6 = 18 passes.
    for (int pass = 0; pass < 18; ++pass)
        ExecTurn(chara, inst);
    CHECK(chara.m_bRight == 0);
    CHECK(requests.Sounds().empty());
    chara.m_Rec.m_bFixedDirection = 1;
    // The first loop used the same instance, so its pass counter is put back to let the tenths
    // start from 0.
    inst.m_nPassCounter = 0;
    for (int pass = 0; pass < 18; ++pass) {
        ExecTurn(chara, inst);
        // Facing left is restored after every pass, so each repeat has a real turn to make; 18
        // passes hold three of them.
        chara.m_bRight = 0;
    }
    CHECK(requests.Sounds() == std::vector<int>{20, 20, 20});
}

TEST_CASE("地上折り返し移動 turns at a ledge even with a fixed facing, from the next pass on")
{
    // Ground under columns 0..4 and 7..9 of row 2: a ledge on each side of the gap.
    cStageFixture stage({"..........", ".E........", "#####..###"});
    cCharaObject& chara = stage.Chara(0);
    cEdCommand command = MoveCommand(3, 10);
    command.GetMove()->m_sSpeed = 20;
    cCommandInst inst = Build(chara, command);
    g_pStageScene->m_pCurChara = &chara;
    struct Case {
        std::string name;
        double x;     // stage dots of the body's left edge
        int right;
        int turned;   // facing after the pass
    };
    // The gap covers x 160..223. At 144 the 32-dot body reaches over columns 4 and 5 and faces the
    // hole, at 208 over 6 and 7, and at 176 it has no ground on either side, so there is no side
    // to turn to.
    const Case cases[] = {
        {"solid left, gap right: turns left", 144, 1, 0},
        {"gap left, solid right: turns right", 208, 0, 1},
        {"ground under both columns: keeps", 64, 1, 1},
        {"over the gap: keeps", 176, 0, 0},
    };
    chara.m_Rec.m_bFixedDirection = 1;
    for (const Case& c : cases) {
        INFO(c.name);
        PutAt(chara, c.x, 32);
        chara.m_bRight = c.right;
        inst.Reset();
        // The velocity is taken from the facing before the ledge test changes it, so the turn
        // shows in the facing now and in the motion one pass later.
        CHECK(RunOnce(chara, inst).first == doctest::Approx(c.right ? 2.0 : -2.0));  // still the old facing
        CHECK(chara.m_bRight == c.turned);
        CHECK(RunOnce(chara, inst).first == doctest::Approx(c.turned ? 2.0 : -2.0));
    }
    chara.m_bFly = 1;
    CHECK(RunOnce(chara, inst).first == 0);  // a flyer is not moved
}

TEST_CASE("地上折り返し移動 after leaving a carrier turns back and makes up for the carrier's last move")
{
    cStageFixture stage(kMoveCommandsMap);
    cCharaObject& chara = stage.Chara(0);
    cCharaObject& carrier = stage.Chara(1);
    cEdCommand command = MoveCommand(3, 10);
    command.GetMove()->m_sSpeed = 20;
    cCommandInst inst = Build(chara, command);
    struct Case {
        std::string name;
        int right;
        double carrierMove;
        int carrierId;
        double vx;
    };
    // The turn alone gives 2 dots against the old facing. The carrier's last move is added twice
    // if it went the new way and once if it went the other: −2 − 3 = −5, −2 + 1.5 = −0.5, 2 + 3 =
    // 5. An id that no object has adds nothing.
    const Case cases[] = {
        {"facing right, carrier went left: twice its move", 1, -1.5, carrier.m_nId, -2 - 3.0},
        {"facing right, carrier went right: its move", 1, 1.5, carrier.m_nId, -2 + 1.5},
        {"facing left, carrier went right: twice its move", 0, 1.5, carrier.m_nId, 2 + 3.0},
        {"carrier gone: only the turn", 1, -1.5, 999, -2},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        chara.m_bRight = c.right;
        chara.m_bTurnRequest = 1;
        chara.m_nCarrierId = c.carrierId;
        // The carrier's move is not stored anywhere but found as the difference of its two
        // positions, so the test sets the earlier one.
        chara.m_CarrierPrevX = carrier.m_dX - c.carrierMove;
        chara.GroundTurnVelocity(inst, *command.GetMove());
        CHECK(inst.m_dVelX == doctest::Approx(c.vx));
        CHECK(inst.m_nFacingResult == (c.right ? 1 : 2));
        // The request is used up by the turn; left set, it would turn the character back on the
        // next pass.
        CHECK(chara.m_bTurnRequest == 0);
    }
}

TEST_CASE("円移動: a whole turn comes back to its start; the rotation code and the facing choose the side")
{
    cStageFixture stage(kMoveCommandsMap);
    cCharaObject& chara = stage.Chara(0);
    chara.m_bFly = 1;
    g_pStageScene->m_pCurChara = &chara;
    // Radius 1 hbl, 10° a pass from 0° to 360°: 36 passes.
    const auto circle = [](int rotation) {
        // Speed 100 means 10.0° a pass, so 360° take 36 passes whatever the time of 1 given here.
        // One hbl makes a radius of 16 dots.
        cEdCommand command = MoveCommand(4, 1);
        cEdMove& move = *command.GetMove();
        move.m_cDirection = static_cast<uint8_t>(rotation);
        move.m_sRadius = 1;
        move.m_sSpeed = 100;
        move.m_sDistance = 360;
        move.m_cTiming = 1;
        return command;
    };
    struct Case {
        std::string name;
        int rotation, right;
        double dy;  // the vertical move after a quarter turn: 右回り up, 左回り down
    };
    const Case cases[] = {
        {"右回り", 0, 1, -1}, {"左回り", 1, 1, 1},
        {"by facing, right: 左回り", 2, 1, 1}, {"by facing, left: 右回り", 2, 0, -1},
        {"by facing reversed, left: 左回り", 3, 0, 1}, {"by facing reversed, right: 右回り", 3, 1, -1},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        // Rotation codes 2 and 3 look at the facing, so it is set before the instance is built and
        // run.
        chara.m_bRight = c.right;
        cEdCommand command = circle(c.rotation);
        cCommandInst inst = Build(chara, command);
        REQUIRE(inst.m_nDuration == 36);
        inst.Reset();
        double x = 0, y = 0;
        for (int pass = 0; pass < 36; ++pass) {
            const auto v = RunOnce(chara, inst);
            x += v.first;
            y += v.second;
            // Pass 8 is the ninth, at 9 × 10° = 90°. Both rotations set off to the left, and only
            // the vertical side tells them apart.
            if (pass == 8) {  // a quarter turn: 16 dots left and 16 up or down (±2 for the steps)
                CHECK(x == doctest::Approx(-16).epsilon(0.15));
                CHECK(y == doctest::Approx(16 * c.dy).epsilon(0.15));
            }
        }
        // The steps of a closed circle cancel out, and the tolerance only covers rounding. A
        // larger rest would make a circling character drift with every turn.
        CHECK(std::fabs(x) < 1e-9);
        CHECK(std::fabs(y) < 1e-9);
    }
    chara.m_bFly = 0;
    cEdCommand walking = circle(0);
    cCommandInst inst = Build(chara, walking);
    inst.Reset();
    for (int pass = 0; pass < 9; ++pass)
        CHECK(RunOnce(chara, inst).second == 0);  // a walker only swings sideways
    cEdCommand none = circle(0);
    // A circle without a radius has no way to go, so both velocities must be 0.
    none.GetMove()->m_sRadius = 0;
    cCommandInst still = Build(chara, none);
    still.Reset();
    CHECK(RunOnce(chara, still) == std::make_pair(0.0, 0.0));
}

TEST_CASE("突撃移動 fixes its velocity at the first pass toward the target, turned by its angle")
{
    cStageFixture stage(kMoveCommandsMap);
    cCharaObject& chara = stage.Chara(0);
    cCharaObject& target = stage.Chara(1);  // straight to the right
    g_pStageScene->m_pCurChara = &chara;
    chara.m_pTarget = &target;
    struct Case {
        std::string name;
        int fly, angle;
        double vx, vy;
    };
    // For angle 10 the expected values are 2 × cos 190° ≈ −1.97 and −2 × sin 190° ≈ 0.35; y grows
    // downwards, so this is left and slightly down.
    const double c10 = std::cos(190 * kDeg), s10 = std::sin(190 * kDeg);
    const Case cases[] = {
        {"flying, angle 0: right", 1, 0, 2, 0},
        {"flying, angle 180: still right", 1, 180, 2, 0},
        {"flying, angle 10: left and slightly down", 1, 10, 2 * c10, -2 * s10},
        {"walking: right along the ground", 0, 0, 2, 0},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        chara.m_bFly = c.fly;
        cEdCommand command = MoveCommand(5, 10);
        command.GetMove()->m_sSpeed = 20;
        command.GetMove()->m_sAngle = static_cast<int16_t>(c.angle);
        cCommandInst inst = Build(chara, command);
        inst.Reset();
        const auto first = RunOnce(chara, inst);
        CHECK(first.first == doctest::Approx(c.vx));
        CHECK(first.second == doctest::Approx(c.vy).epsilon(1e-9));
        target.m_dY += 100;  // the target moves away: the charge keeps its course
        target.UpdateScreenRect();
        // Exact equality is wanted: the second run must reuse the stored velocity, while a new aim
        // at the moved target would differ for the flyer. The target is then put back for the next
        // case.
        CHECK(RunOnce(chara, inst) == first);
        target.m_dY -= 100;
        target.UpdateScreenRect();
    }
    cEdCommand command = MoveCommand(5, 10);
    command.GetMove()->m_sSpeed = 20;
    cCommandInst inst = Build(chara, command);
    target.m_bDead = 1;
    inst.Reset();
    CHECK(RunOnce(chara, inst) == std::make_pair(0.0, 0.0));  // a dead target: the character stays
    CHECK(RunOnce(chara, inst) == std::make_pair(0.0, 0.0));
    // No target at all has to behave like a dead one, without the pointer being followed.
    chara.m_pTarget = nullptr;
    inst.Reset();
    CHECK(RunOnce(chara, inst) == std::make_pair(0.0, 0.0));
}

TEST_CASE("直線移動 with the reverse option turns its velocity round when a fixed-facing character turns")
{
    cStageFixture stage(kMoveCommandsMap);
    cCharaObject& chara = stage.Chara(0);
    g_pStageScene->m_pCurChara = &chara;
    // Only a fixed-facing character reverses; with 0 the same change of facing leaves the velocity
    // at 2.0.
    for (int fixed : {1, 0}) {
        CAPTURE(fixed);
        chara.m_Rec.m_bFixedDirection = static_cast<uint8_t>(fixed);
        chara.m_bRight = 1;
        cEdCommand command = MoveCommand(2, 10);
        command.GetMove()->m_cDirection = DIR_FRONT;
        command.GetMove()->m_sSpeed = 20;
        command.GetMove()->m_bReverseOnTurn = 1;
        cCommandInst inst = Build(chara, command);
        inst.Reset();
        CHECK(RunOnce(chara, inst).first == doctest::Approx(2.0));
        chara.m_bRight = 0;  // turned by something else
        CHECK(RunOnce(chara, inst).first == doctest::Approx(fixed ? -2.0 : 2.0));
        // The facing has not changed since the last run, so the velocity must stay at −2.0 and not
        // flip back.
        CHECK(RunOnce(chara, inst).first == doctest::Approx(fixed ? -2.0 : 2.0));  // once per turn
    }
}

TEST_CASE("an approach with ブレを防止 puts the character on the point it would pass, on both axes or on one")
{
    cStageFixture stage(kMoveCommandsMap);
    cCharaObject& chara = stage.Chara(0);
    cCharaObject& target = stage.Chara(1);
    chara.m_bFly = 1;
    cEdCommand command = MoveCommand(6, 10);
    command.GetMove()->m_sSpeed = 30;
    cCommandInst inst = Build(chara, command);
    for (int snap : {0, 1}) {
        for (int noVertical : {0, 1}) {
            CAPTURE(snap);
            CAPTURE(noVertical);
            cEdMove& move = *command.GetMove();
            move.m_bNoJitter = static_cast<uint8_t>(snap);
            move.m_bNoVertical = static_cast<uint8_t>(noVertical);
            // The snap moves the character itself, so every combination has to start from the same
            // spot again.
            PutAt(chara, 100, 32);
            const double x0 = chara.m_dX, y0 = chara.m_dY;
            const int dy = noVertical ? 0 : 1;
            // The point lies 2 dots right and 0 or 1 down, at most √5 ≈ 2.24 away, and speed 30
            // covers 3.0 dots, so one pass would overshoot it.
            chara.ApproachVelocity(inst, move, target, chara.CentreX() + 2, chara.CentreY() + dy);
            if (snap) {
                // With the snap the position is written directly and the velocity is 0, otherwise
                // the character would move on past the point in the same pass. Without it only a
                // velocity is set and the position stays.
                CHECK(chara.m_dX == x0 + 2);
                CHECK(chara.m_dY == y0 + dy);
                CHECK(inst.m_dVelX == 0);
                CHECK(inst.m_dVelY == 0);
            } else {
                CHECK(inst.m_dVelX > 0);
                CHECK(chara.m_dX == x0);
            }
        }
    }
}
