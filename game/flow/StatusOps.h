// Status operations and status conditions: the numbers of a character, of the system and the
// variables, read as an operand, compared, and changed by an operator within their ranges.
#pragma once

#include <cstdint>

class cCharaBase;
class cEdCommand;
class cEdCond;

// Operators of a status operation.
enum StatusOperator {
    STATUS_OP_SET = 0,      // "＝"
    STATUS_OP_ADD = 1,      // "＋"
    STATUS_OP_SUB = 2,      // "－"
    STATUS_OP_MUL = 3,      // "×"
    STATUS_OP_DIV = 4,      // "÷"
    STATUS_OP_MOD = 5,      // "％"
    STATUS_OP_PERCENT = 6,  // field × operand × 0.01, rounded
};

// Applies the operator to the field, then clamps it to [min, max]. The operand is first cut to
// the field's width; + and − wrap at that width; × is exact, so an overflow clamps to the end of
// the range its sign points to; ÷ and % by 0 leave the field unchanged.
void ApplyOpInt(int32_t& field, int operand, int op, int min, int max);
void ApplyOpChar(int8_t& field, int operand, int op, int min, int max);
void ApplyOpShort(int16_t& field, int operand, int op, int min, int max);

// The command "ステータスの操作" (and the item effect of that name) on the running character:
// its 18 int parameters name the left side, the operator and the operand.
void ApplyStatusOperation(cCharaBase& chara, const cEdCommand& command);
// The condition "ステータス条件" for the character; a missing target is false.
bool CheckStatusCondition(const cEdCond& condition, cCharaBase& chara);
