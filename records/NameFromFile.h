// The "same as the file name" flag of database records that name an outside file.
#pragma once

#include "records/DataFile.h"

#include <cstdint>

// Files before this version may hold a stale flag; it is cleared when they are read.
constexpr uint32_t kNameFromFileValidVersion = 153;

// Upgrade step of every record with the flag, run at the end of its Load.
inline void UpgradeNameFromFile(int32_t& bNameFromFile)
{
    if (g_nFileVersion < kNameFromFileValidVersion)
        bNameFromFile = 0;
}
