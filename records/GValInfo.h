// The list file of the project's common variable names (data\GValInfo.dat).
#pragma once

#include "base/CheckedVector.h"
#include "records/StageRecords.h"

// The version word, a count, then one variable-name record body each. The list changes only
// when the whole file was read: 0, with the list as it was, for a missing or damaged file. A
// file with fewer names than cPlayState::kCommonVarCount (an older project's) loads padded with
// unnamed entries, one per common variable number.
int LoadGValInfo(cCheckedVector<cEdValInfo>& list, const char* path);
// Writes through a temporary file; the previous file stays whole when anything fails (0).
int SaveGValInfo(cCheckedVector<cEdValInfo>& list, const char* path);
