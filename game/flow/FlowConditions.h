// Flow conditions: the comparison by operator code and the rounded percentage shared with the
// status operations; the character conditions themselves are members of cCharaBase.
#pragma once

// Operator codes of variable, state and status comparisons.
enum CompareOpCode {
    OP_EQUAL = 0,          // "である"
    OP_NOT_EQUAL = 1,      // "でない"
    OP_AT_LEAST = 2,       // "以上"
    OP_AT_MOST = 3,        // "以下"
    OP_GREATER = 4,        // "より上"
    OP_LESS = 5,           // "より下"
};

// 1 when a compared with b by op holds; any other op is false.
int CompareByOp(int a, int b, int op);
// a × b % rounded half away from zero (a × b computed as an int).
int PercentRound(int a, int b);
