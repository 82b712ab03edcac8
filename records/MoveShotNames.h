// Name tables of movement and shots: directions, coordinates, rotation, facing, timing, jumps,
// units, formations and trajectories with their parameter captions, summon modes.
#pragma once

#include "records/EffectParamSpec.h"
#include "records/NameLookup.h"

extern const char* const MoveTargetSpecNames[3];
extern const char* const WarpTargetSpecNames[4];
// MoveDirection: 0 front, 1 back, 2 left, 3 right, 4 front Y, 5 back Y, 6 up, 7 down,
// 8 up-left, 9 down-left, 10 up-right, 11 down-right, 12 the input direction.
extern const char* const MoveDirectionNames[14];
extern const char* const CoordKindNames[5];
extern const char* const WarpCoordKindNames[4];
extern const char* const RotationKindNames[5];
extern const char* const FacingKindNames[7];
extern const char* const MoveTimingNames[4];
extern const char* const CircleTimingNames[3];
extern const char* const JumpHeightModeNames[4];
extern const char* const LengthUnitNames[3];
extern const char* const SpawnPatternNames[7];
extern const char* const ShotTrajectoryNames[11];
extern const char* const BlockSummonModeNames[4];
// Palette choice of summons and item gains: 0 common, 1 stage; and the common palette alone.
extern const char* const PaletteChoiceNames[3];
extern const char* const CommonPaletteOnlyNames[2];
extern const char* const VariationSourceNames[4];

// Captions of the three parameters of each formation and each trajectory (rows by code).
extern const EffectParamSpec SpawnPatternParams[6][3];
extern const EffectParamSpec ShotTrajectoryParams[10][3];
// The three specs of a formation or trajectory; all empty for a code outside the table.
const EffectParamSpec* SpawnPatternParamsAt(int formation);
const EffectParamSpec* ShotTrajectoryParamsAt(int trajectory);

// MoveDirection of an eight-way direction number (1..8: left, right, up, down, up-left,
// down-left, up-right, down-right); 0, or any other number, gives right when facingRight is
// non-zero, else left.
int DirectionToMoveDirection(int direction, int facingRight);
