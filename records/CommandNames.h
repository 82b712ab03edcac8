// Name tables of commands: the character and item command kinds with their parameter counts and
// the tables their parameters use.
#pragma once

#include "records/NameLookup.h"

#include <cstdint>

// Character command kinds (family 0). Numbers are stored in files.
enum CommandKind {
    CMD_NONE = 0,
    CMD_WAIT = 1,
    CMD_MOVE_STRAIGHT = 2,
    CMD_MOVE_GROUND = 3,
    CMD_MOVE_CIRCLE = 4,
    CMD_MOVE_CHARGE = 5,
    CMD_MOVE_HOMING = 6,
    CMD_MOVE_AVOID = 7,
    CMD_MOVE_DISABLE = 8,
    CMD_FACING = 9,
    CMD_JUMP = 10,
    CMD_SHOT = 11,
    CMD_SWORD = 12,
    CMD_SUMMON_BLOCK = 13,
    CMD_SUMMON_CHARA = 14,
    CMD_SUMMON_ITEM = 15,
    CMD_FLOW_OP = 16,
    CMD_STAGE_CLEAR = 17,
    CMD_GAME_WAIT = 18,
    CMD_MESSAGE = 19,
    CMD_WARP = 20,
    CMD_TARGET = 21,
    CMD_STATUS = 22,
    CMD_STATUS2 = 23,
    CMD_GET_ITEM = 24,
    CMD_GRAPHIC = 25,
    CMD_ANIMESET = 26,
    CMD_ANIME = 27,
    CMD_EFFECT = 28,
    CMD_CHARA_EFFECT = 29,
    CMD_SCR_EFFECT = 30,
    CMD_PICTURE = 31,
    CMD_SCREEN_COLOR = 32,
    CMD_BACKGROUND = 33,
    CMD_SOUND = 34,
    CMD_BGM = 35,
    CMD_CODE = 36,
};

// Item command kind 1 changes the flows of the taker; item kinds 2..21 are character kinds
// 17..36 under other numbers.
constexpr int ITEMCMD_FLOW_CHANGE = 1;
constexpr int kItemKindOffset = 15;

// A command kind's name and the length of its parameter vector.
struct CommandKindEntry {
    const char* name;
    int32_t paramCount;
};

// Index 0 is the empty name with count 0; the last entry (empty name) marks the end.
extern const CommandKindEntry CommandKindNames[38];
extern const CommandKindEntry ItemCommandKindNames[23];
// Entry of a kind of the given family (0 character, other item); a kind outside its table
// gives the name kUnknownName and count 0.
const CommandKindEntry& CommandKindAt(int family, int kind);

extern const char* const StageClearKindNames[4];
extern const char* const MessagePosNames[10];
extern const char* const MessageDurationNames[4];
extern const char* const PictureDurationNames[4];
extern const char* const WarpTargetNames[5];
extern const char* const SearchRangeNames[4];
extern const char* const PicturePosNames[6];
extern const char* const EffectPlayModeNames[4];
extern const char* const ShowHideNames[4];
// Operators of the status operation (parameter 5 of kind 22).
extern const char* const CalcOpNames[8];
extern const char* const FlowChangeOpNames[4];
extern const char* const FlowChangeIdNames[28];
