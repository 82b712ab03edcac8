// Name tables of the stage settings. Each ends with an empty string; the stored value is the
// position unless said otherwise.
#pragma once

#include "records/NameLookup.h"

extern const char* const ScrollTypeNames[3];
// Stored value = position + 1 (1..19).
extern const char* const HitLevelNames[20];
extern const char* const ShotHitPrecisionNames[7];
extern const char* const HitPositionNames[3];
extern const char* const HitDisplayNames[4];
extern const char* const HitColorNames[9];
extern const char* const WheelDirectionNames[3];
extern const char* const GrowDirectionXNames[3];
extern const char* const GrowDirectionYNames[3];
