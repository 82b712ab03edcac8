// Name tables of conditions and status values: condition kinds, comparisons, subjects, operands,
// character and system statuses, state flags, flag conditions and distance axes.
#pragma once

#include "records/NameLookup.h"

#include <cstdint>

// Condition kinds (cEdCond::m_cKind); 0 = none. Numbers are stored in files.
enum CondKind {
    COND_NONE = 0,
    COND_COMMON_VAR = 1,
    COND_STAGE_VAR = 2,
    COND_CHARA_VAR = 3,
    COND_STATUS = 4,
    COND_STATE_FLAG = 5,
    COND_FLAG = 6,
    COND_DISTANCE = 7,
};

// Index 0 is the empty name of kind 0; this table has no end marker.
extern const char* const CondKindNames[8];
// CompareOp: 0 equal, 1 not equal, 2 ≥, 3 ≤, 4 >, 5 < (tested value against the operand).
extern const char* const CompareOpNames[7];
// CondCombine: 0 all must hold, 1 at least one.
extern const char* const CondCombineNames[3];

// Flag conditions (kind 6): 0 the flag holds, 1 it does not.
extern const char* const TruthOpNames[3];

extern const char* const DistanceSubjectNames[3];
extern const char* const DistanceAxisNames[8];
extern const char* const DistanceRangeNames[3];

// Subjects of status conditions and status operations: "自分" where the owner acts, "主人公"
// where it is the hero; the longer tables offer the system as a third subject.
extern const char* const SubjectNames[3];
extern const char* const SubjectSystemNames[4];
extern const char* const HeroSubjectNames[3];
extern const char* const HeroSubjectSystemNames[4];

extern const char* const LeftOperandNames[3];
extern const char* const OperandKindNames[5];
extern const char* const VarScopeNames[3];
extern const char* const CalcModeNames[4];
extern const char* const OnOnlyNames[2];

// One status of CharaStatus or SystemStatus: the numbers the editor lets a user type for it and
// whether "％で指定" is offered in conditions and in operations. Both flags follow what the game
// does with a percentage: a condition compares HP or SP with that percentage of its maximum and
// any other status with 0, so conditions offer it for HP and SP only; an operation takes the
// percentage of the current value (HP and SP through their calculation mode), and the
// status-operation dialog offers it for every status but キャラID, Z座標 and マーク番号.
struct StatusEntry {
    const char* name;
    int32_t valueMin;
    int32_t valueMax;
    int32_t operandMin;
    int32_t operandMax;
    int32_t reserved;
    int32_t percentInCondition;
    int32_t percentInOperation;
};

// Status 0 stands for one of the eight character variables.
extern const StatusEntry CharaStatus[16];
extern const StatusEntry SystemStatus[6];
const StatusEntry& CharaStatusAt(int code);
const StatusEntry& SystemStatusAt(int code);

// One state flag of CharaStateFlag or SystemFlag: its value range and the names of its values
// (value v is shown with name v − valueMin).
struct StateFlagEntry {
    const char* name;
    int32_t valueMin;
    int32_t valueMax;
    const char* const* valueNames;   // ends with an empty string
    int32_t giant;                    // 1 for "巨大化"
};

extern const StateFlagEntry CharaStateFlag[8];
extern const StateFlagEntry SystemFlag[3];
const StateFlagEntry& CharaStateFlagAt(int code);
const StateFlagEntry& SystemFlagAt(int code);
// Name of value `value` of a state flag; kUnknownName outside the flag's range.
const char* StateFlagValueName(const StateFlagEntry& flag, int value);

extern const char* const FlagConditionNames[5];
// Character variables 0..7 as the lists show them.
extern const char* const CharaVarNames[9];
