// The nine movement commands (直線移動 … ジャンプ): their set-up entries and pass handlers, and
// the completion of a command's time, speed and distance. Handlers only set velocities through
// cCharaBase::MoveCommandStep; the character's StepX / StepY move it.
#pragma once

#include <cstdint>

class cCharaBase;
class cCommandInst;
class cEdCommand;

// Direction codes of a move record ("方向").
enum MoveDirectionCode {
    DIR_FRONT = 0, DIR_BACK = 1, DIR_LEFT = 2, DIR_RIGHT = 3, DIR_FRONT_Y = 4, DIR_BACK_Y = 5, DIR_UP = 6,
    DIR_DOWN = 7, DIR_LEFT_UP = 8, DIR_LEFT_DOWN = 9, DIR_RIGHT_UP = 10, DIR_RIGHT_DOWN = 11, DIR_INPUT = 12,
};

// Distance from its base and per-copy step (hbl or dots); "時間と距離を指定" gives the speed,
// "速度と距離を指定" the duration. A zero duration or speed leaves both at 0: the command ends
// without moving instead of dividing by zero.
void ConvertTimeSpeedDistance(cCommandInst& inst, const cEdCommand& command, int16_t copyIndex);

// Set-up entries (facing at build time, 1 = right).
void SetupLinearMove(cCommandInst& inst, cCharaBase& chara, int facing);
void SetupDirectionMove(cCommandInst& inst, cCharaBase& chara, int facing);
void SetupCircleMove(cCommandInst& inst, cCharaBase& chara, int facing);
void SetupChargeMove(cCommandInst& inst, cCharaBase& chara, int facing);
void SetupHomingMove(cCommandInst& inst, cCharaBase& chara, int facing);
void SetupJump(cCommandInst& inst, cCharaBase& chara, int facing);

// Handlers, once per update pass while the command runs.
void ExecLinearMove(cCharaBase& chara, cCommandInst& inst);
void ExecGroundTurnMove(cCharaBase& chara, cCommandInst& inst);
void ExecCircleMove(cCharaBase& chara, cCommandInst& inst);
void ExecChargeMove(cCharaBase& chara, cCommandInst& inst);
void ExecHomingMove(cCharaBase& chara, cCommandInst& inst);
void ExecAvoidScreenEdgeMove(cCharaBase& chara, cCommandInst& inst);
void ExecDisableMove(cCharaBase& chara, cCommandInst& inst);
void ExecTurn(cCharaBase& chara, cCommandInst& inst);
void ExecJump(cCharaBase& chara, cCommandInst& inst);
