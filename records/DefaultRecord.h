// New records as copies of one record of their type in its defaults, made once.
#pragma once

#include "records/DataFile.h"

// The tag of the constructor that sets a record's defaults itself (the default constructor copies).
struct SetsDefaults {};

// Records made by the hundred thousand (every cell of a stage's layers, every move and shot read)
// start as copies of one record of their type set to its defaults once: a copy takes the shared
// registry of its fields without looking it up and without clearing them one by one. Copies are
// made while the data version is this system's own, for which that record was made; under any
// other version (old files written in tests) this gives false and the record sets its own
// defaults, so that it holds the registry of that version as before. T has a constructor
// T(SetsDefaults) that sets the defaults itself. Any thread.
template <typename T>
bool CopyDefaultRecord(T& record)
{
    if (g_nDataVersion != kDataVersion)
        return false;
    static const T made{SetsDefaults{}};
    record = made;
    return true;
}
