// Movement commands: direction resolution, velocities by direction, angle and target point,
// inertia, time / speed / distance completion (with its zero cases), homing delay, screen-edge
// avoidance and the repeat of a turn.
#include "game/flow/MoveCommands.h"

#include "game/flow/FlowEngine.h"
#include "game/records/GameGlobals.h"
#include "records/EdCommand.h"
#include "records/EdMove.h"
#include "tests/support/FlowFixture.h"
#include "tests/support/G07Doubles.h"
#include "tests/support/StageBuilder.h"

#include <doctest/doctest.h>

#include <cmath>
#include <string>

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180;

const std::vector<std::string> kMap = {"..........", ".E.....E..", "##########"};

// A command of `kind` with a movement record; the caller fills the record.
cEdCommand MoveCommand(int kind, int time)
{
    cEdCommand command = MakeCommand(kind, time);
    command.m_spMove.reset(new cEdMove());
    return command;
}

// Builds the instance as a flow does (speed and time at N = 1), with its kind's set-up.
cCommandInst Build(cCharaBase& chara, cEdCommand& command, int facing = 0)
{
    cCommandInst inst;
    inst.m_pCommand = &command;
    inst.m_nDuration = command.m_sTime * 6;
    const cEdMove* move = command.GetMove();
    inst.m_dSpeed = move->m_sSpeed * 0.1;
    inst.m_nDirection = move->m_cDirection;
    if (move->m_bInertia)
        inst.m_dMaxInertia = move->m_sMaxSpeed * 0.1;
    if (CommandSetupTable[command.m_cKind])
        CommandSetupTable[command.m_cKind](inst, chara, facing);
    return inst;
}

}  // namespace

TEST_CASE("direction codes resolve by facing, and input diagonals become horizontal for walkers")
{
    cStageFixture stage(kMap);
    cCharaObject& chara = stage.Chara(0);
    struct Case {
        std::string name;
        int right, fly, code, inputSlot, expected;
    };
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
    cStageFixture stage(kMap);
    cCharaObject& chara = stage.Chara(0);
    chara.m_Rec.m_bFixedDirection = 0;
    double vx = 9, vy = 9;
    int facing = 7;
    chara.m_bFly = 0;
    chara.DirectionToVelocity(vx, vy, facing, 2.0, DIR_LEFT_UP);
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
    cStageFixture stage(kMap);
    cCharaObject& chara = stage.Chara(0);
    cEdCommand command = MoveCommand(2, 50);
    cEdMove& move = *command.GetMove();
    move.m_cTargetSpec = 1;
    move.m_cCoordKind = 1;
    move.m_bTargetX = 1;
    move.m_sTargetXDot = 100;
    move.m_bUntilTarget = 1;
    move.m_sSpeed = 30;
    cCommandInst inst = Build(chara, command);
    double moved = 0;
    g_pStageScene->m_pCurChara = &chara;
    inst.Reset();
    int passes = 0;
    for (; passes < 1000;) {
        chara.m_dVX = 0;
        ++passes;
        const int done = inst.Run(chara);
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
    cStageFixture stage(kMap);
    cCharaObject& chara = stage.Chara(0);
    struct Case {
        std::string name;
        int timing, unit, distance, time, speed;  // time in tenths, speed in tenths of a dot
        int duration;
        double passSpeed;
    };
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
        CHECK(std::isfinite(inst.m_dSpeed));
    }
}

TEST_CASE("inertia: the same direction never passes the cap; against it the step is scaled")
{
    cStageFixture stage(kMap);
    cCharaObject& chara = stage.Chara(0);
    cEdMove move;
    move.m_bInertia = 1;
    move.m_dTurnFactor = 0.5;
    cCommandInst inst;
    inst.m_dMaxInertia = 1.5;
    chara.m_dInertiaX = 0;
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
    CHECK(chara.m_dInertiaX == doctest::Approx(1.5 - 30.0 / 60 * 0.5));
    CHECK(chara.m_bBrakeX == 1);
}

TEST_CASE("誘導移動 with delay 30 changes course only every 30 passes")
{
    cStageFixture stage(kMap);
    cCharaObject& chara = stage.Chara(0);
    cCharaObject& target = stage.Chara(1);
    chara.m_bFly = 1;
    chara.m_pTarget = &target;
    cEdCommand command = MoveCommand(6, 100);
    command.GetMove()->m_sRadius = 30;
    command.GetMove()->m_sSpeed = 10;
    cCommandInst inst = Build(chara, command);
    REQUIRE(inst.m_nRadius == 30);
    g_pStageScene->m_pCurChara = &chara;
    inst.Reset();
    std::vector<int> changes;
    double lastVx = 0, lastVy = 0;
    for (int pass = 0; pass < 95; ++pass) {
        target.m_dY = chara.m_dY + pass * 3;  // the target keeps moving down
        target.UpdateScreenRect();
        chara.UpdateScreenRect();
        inst.Run(chara);
        if (inst.m_dVelX != lastVx || inst.m_dVelY != lastVy)
            changes.push_back(pass);
        lastVx = inst.m_dVelX;
        lastVy = inst.m_dVelY;
    }
    for (int pass : changes) {
        CAPTURE(pass);
        CHECK(pass % 30 == 0);
    }
    CHECK(changes.size() >= 2);
}

TEST_CASE("画面外回避移動 左 moves only while the left edge is beyond x 608")
{
    cStageFixture stage(kMap);
    cCharaObject& chara = stage.Chara(0);
    cEdCommand command = MoveCommand(7, 10);
    command.GetMove()->m_cDirection = DIR_LEFT;
    command.GetMove()->m_sSpeed = 20;
    cCommandInst inst = Build(chara, command);
    for (int left : {608, 609}) {
        CAPTURE(left);
        chara.m_nScrLeft = left;
        chara.AvoidScreenEdgeVelocity(inst, *command.GetMove());
        CHECK(inst.m_dVelX == doctest::Approx(left > 608 ? -2.0 : 0.0));
    }
}

TEST_CASE("向き変更 turns only a fixed-facing character and repeats its turn and sound every tenth")
{
    cStageFixture stage(kMap);
    cCharaObject& chara = stage.Chara(0);
    cEdCommand command = MakeCommand(9, 3);
    command.m_sSound = 4;
    command.m_vParams[0] = 1;  // 右を向く
    cCommandInst inst;
    inst.m_pCommand = &command;
    g_DoubleUserSounds.clear();
    chara.m_Rec.m_bFixedDirection = 0;
    chara.m_bRight = 0;
    for (int pass = 0; pass < 18; ++pass)
        ExecTurn(chara, inst);
    CHECK(chara.m_bRight == 0);
    CHECK(g_DoubleUserSounds.empty());
    chara.m_Rec.m_bFixedDirection = 1;
    inst.m_nPassCounter = 0;
    for (int pass = 0; pass < 18; ++pass) {
        ExecTurn(chara, inst);
        chara.m_bRight = 0;
    }
    CHECK(g_DoubleUserSounds == std::vector<int>{4, 4, 4});
}
